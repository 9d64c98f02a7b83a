// The start screen, scene 1 "Start". Releasing any keyboard key or the mouse button,
// wherever the pointer is, goes to the main menu; a release during a fade counts
// for nothing, so the switch is asked for once.

#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Screen.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_1 : public SceneScript {
public:
    void init() override {
        addAnyKeyReleasedListener([](const KeyEvent&) { toMenu(); });
        addMouseReleasedListener([] { toMenu(); });
    }

private:
    static void toMenu() {
        if (isTransitioning()) return;
        ui::goToScene(ids::scene::kMenu, 0.2, 0.2);
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_1);

}  // namespace scripts
