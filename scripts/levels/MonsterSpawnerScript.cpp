/*
 * Runs a self-renewing drop cycle and a periodic recount that meet only in _count: the recount
 * rebuilds it from the scene's actors, and the cycle reads it without adding its own drops.
 */
#include "scripts/levels/MonsterSpawnerScript.h"

#include <vector>

#include "engine/core/Actor.h"
#include "engine/core/Types.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

MonsterSpawnerScript::MonsterSpawnerScript(const SpawnerLayout& layout) : layout_(layout) {
    attribute("count", "_count", _count);
    customEvent("_customEvent_spawn", &MonsterSpawnerScript::_customEvent_spawn);
}

void MonsterSpawnerScript::init() {
    _count = 0;
    propertyChanged("_count", _count);
    // The first turn runs at once, on the zero just set; with OnlyAtTheCap the test 0 >= 20 fails
    // here, so no further turn is booked.
    _customEvent_spawn();
    runPeriodically(kRecountEveryMs, [this] { recount(); });
}

void MonsterSpawnerScript::_customEvent_spawn() {
    using Drop = SpawnerLayout::Drop;
    switch (layout_.drop) {
    case Drop::Nothing:
        return;
    case Drop::OnlyAtTheCap:
        if (_count >= kMonsterCap) scheduleNextTurn();
        return;
    case Drop::InRange:
    case Drop::TwoSided:
        if (_count < kMonsterCap) {
            arena::DropRange range = layout_.drops[0];
            if (layout_.drop == Drop::TwoSided && randomInt(1, 2) != 1) range = layout_.drops[1];
            const int x = randomInt(range.from, range.to);
            createRecycledActor(getActorType(ids::type::kSlowMonster), x, arena::kDropY, layout_.layer);
        }
        // Booked even at the cap, so that drops resume once a recount finds fewer than 20.
        scheduleNextTurn();
        return;
    }
}

void MonsterSpawnerScript::scheduleNextTurn() {
    runLater(kDropEveryMs, [this] { _customEvent_spawn(); });
}

void MonsterSpawnerScript::recount() {
    _count = 0;
    propertyChanged("_count", _count);
    const std::vector<Actor*>& slow = getActorsOfType(getActorType(ids::type::kSlowMonster));
    for (size_t i = 0; i < slow.size(); ++i) {
        Actor* m = slow[i];
        // Dead or recycled entries would otherwise take up room under the cap.
        if (!m || m->dead || m->recycled) continue;
        _count += 1;
        // Each step is reported: three live monsters give 0, 1, 2, 3.
        propertyChanged("_count", _count);
    }
}

}  // namespace scripts
