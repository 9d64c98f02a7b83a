// The start screen, scene 1 "Start". Releasing any keyboard key or the mouse button,
// wherever the pointer is, goes to the main menu; a release during a fade counts
// for nothing, so the switch is asked for once.

#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "scripts/menus/MenuSupport.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_1 : public SceneScript {
public:
    void init() override {
        addAnyKeyReleasedListener([this](const KeyEvent&) { toMenu(); });
        addMouseReleasedListener([this] { toMenu(); });
    }

private:
    void toMenu() {
        if (!enabled() || isTransitioning()) return;
        menus::goToScene(ids::scene::kMenu, 0.2, 0.2);
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_1);

}  // namespace scripts
