/*
 * Looks up scenes and actors by number for the front-end screens, logging a failed lookup, and
 * measures text so that it can be centred.
 */
#include "scripts/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"

namespace scripts::ui {

using namespace tarvex;

void goToScene(int number, double fadeOutSeconds, double fadeInSeconds) {
    Scene* scene = GameModel::get()->scenes.get(number);
    if (!scene) {
        Log::once("Warning: no scene " + std::to_string(number) + " in the scene table");
        return;
    }
    Script::switchScene(scene->getID(), Script::createFadeOut(fadeOutSeconds, 0x000000),
                        Script::createFadeIn(fadeInSeconds, 0x000000));
}

// May return null, which the caller has to check; the scene name in the message makes each scene's
// report distinct.
Actor* sceneActor(int id) {
    Actor* a = Script::getActor(id);
    if (!a) Log::once("Warning: scene " + Script::getCurrentSceneName() + " has no actor " + std::to_string(id));
    return a;
}

double textWidth(const BitmapFont& font, const std::string& text) { return font.getTextWidth(text) / Engine::SCALE; }

// A text 80 wide centred on 416 starts at 376.
double centredX(const BitmapFont& font, const std::string& text, double centre) {
    return centre - textWidth(font, text) * 0.5;
}

}  // namespace scripts::ui
