// The controls screen, scene 12 "ControlsMenu". It shows the key bindings (scene
// data) and goes back to the options on a press on its back button (scene actor 1),
// on "Escape" or on "Enter".

#include "engine/core/Script.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Listen.h"
#include "scripts/ui/Screen.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_12 : public SceneScript {
public:
    void init() override {
        auto back = [] { ui::goToScene(ids::scene::kOptions, 0.2, 0.2); };
        ui::onMouse(*this, ui::sceneActor(kBackButton), MouseState::Pressed, back);
        ui::onPress(*this, "Escape", back);
        ui::onPress(*this, "Enter", back);
    }

private:
    static constexpr int kBackButton = 1;
};

TARVEX_REGISTER_SCRIPT(SceneEvents_12);

}  // namespace scripts
