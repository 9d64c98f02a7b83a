// The back button, a scene behaviour: releasing "L" or "F" goes back to the main
// menu.

#include "engine/core/Script.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Listen.h"
#include "scripts/ui/Screen.h"

namespace scripts {

using namespace tarvex;

class Design_154_154_BackButtonBehavior : public SceneScript {
public:
    void init() override {
        for (const char* control : {"L", "F"})
            ui::onRelease(*this, control, [] { ui::goToScene(ids::scene::kMenu, 0.3, 0.1); });
    }
};

TARVEX_REGISTER_SCRIPT(Design_154_154_BackButtonBehavior);

}  // namespace scripts
