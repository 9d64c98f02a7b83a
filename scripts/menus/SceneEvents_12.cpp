// The controls screen, scene 12 "ControlsMenu". It shows the key bindings (scene
// data) and goes back to the options on a press on its back button (scene actor 1),
// on "Escape" or on "Enter".

#include "engine/core/Script.h"
#include "scripts/menus/MenuSupport.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_12 : public SceneScript {
public:
    void init() override {
        addMouseOverActorListener(menus::sceneActor(kBackButton), [this](MouseState mouseState) {
            if (!enabled() || mouseState != MouseState::Pressed) return;
            menus::goToScene(ids::scene::kOptions, 0.2, 0.2);
        });
        addKeyStateListener(Value("Escape"), [this](bool pressed, bool) {
            if (!enabled() || !pressed) return;
            menus::goToScene(ids::scene::kOptions, 0.2, 0.2);
        });
        addKeyStateListener(Value("Enter"), [this](bool pressed, bool) {
            if (!enabled() || !pressed) return;
            menus::goToScene(ids::scene::kOptions, 0.2, 0.2);
        });
    }

private:
    static constexpr int kBackButton = 1;
};

TARVEX_REGISTER_SCRIPT(SceneEvents_12);

}  // namespace scripts
