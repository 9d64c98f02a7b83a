/*
 * Edits its own copy of the game definition, so the real source's actor types stay unprobed.
 */
#include "tests/support/ProbedData.h"

#include <algorithm>

namespace tarvex::testsupport {

ProbedData::ProbedData(GameDataSource& real, const std::string& probeClass, const std::vector<int>& groups)
    : real_(real), game_(real.game()) {
    BehaviourDef probe;
    // With no dot in the name, npos + 1 is 0 and the whole name stays.
    probe.name = probeClass.substr(probeClass.rfind('.') + 1);
    probe.className = probeClass;
    for (auto& [id, type] : game_.actorTypes)
        if (std::find(groups.begin(), groups.end(), type.groupId) != groups.end())
            type.behaviours.insert(type.behaviours.begin(), probe);
}

}  // namespace tarvex::testsupport
