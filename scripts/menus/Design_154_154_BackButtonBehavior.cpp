// The back button, a scene behaviour: releasing "L" or "F" goes back to the main
// menu.

#include "engine/core/Script.h"
#include "scripts/menus/MenuSupport.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

class Design_154_154_BackButtonBehavior : public SceneScript {
public:
    void init() override {
        auto back = [this](bool, bool released) {
            if (!enabled() || !released) return;
            menus::goToScene(ids::scene::kMenu, 0.3, 0.1);
        };
        addKeyStateListener(Value("L"), back);
        addKeyStateListener(Value("F"), back);
    }
};

TARVEX_REGISTER_SCRIPT(Design_154_154_BackButtonBehavior);

}  // namespace scripts
