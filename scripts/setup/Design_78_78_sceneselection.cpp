// "sceneselection": an actor behaviour that only holds a choice of scene, its
// three scene pictures and whether it is selected. Nothing reads or writes them,
// and its two events do nothing.

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"

namespace scripts {

using namespace tarvex;

class Design_78_78_sceneselection : public ActorScript {
public:
    bool _selected = false;
    Actor* _scene1 = nullptr;
    Actor* _scene2 = nullptr;
    Actor* _scene3 = nullptr;
    Scene* _nextscene = nullptr;

    explicit Design_78_78_sceneselection(Actor* a) : ActorScript(a) {
        attribute("selected", "_selected", _selected);
        attribute("scene1", "_scene1", _scene1);
        attribute("scene2", "_scene2", _scene2);
        attribute("scene3", "_scene3", _scene3);
        attribute("nextscene", "_nextscene", _nextscene);
        customEvent("_customEvent_selected", &Design_78_78_sceneselection::_customEvent_selected);
        customEvent("_customEvent_deselected", &Design_78_78_sceneselection::_customEvent_deselected);
    }

    void init() override {}
    void _customEvent_selected() {}
    void _customEvent_deselected() {}
};

TARVEX_REGISTER_SCRIPT(Design_78_78_sceneselection);

}  // namespace scripts
