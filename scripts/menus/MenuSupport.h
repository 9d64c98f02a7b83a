#pragma once
// What the front-end screens share: the scene switch with black fades, the
// channel volumes from the two volume settings, and the placing of centred text.

#include <memory>
#include <string>

#include "engine/core/Drawing.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameIds.h"

namespace scripts::menus {

using namespace tarvex;

// Switches to scene `number` of the scene table with a black fade out and a black
// fade in of the given lengths in seconds. A request made while a transition runs
// is dropped by the engine.
inline void goToScene(int number, double fadeOutSeconds, double fadeInSeconds) {
    Scene* scene = GameModel::get()->scenes.get(number);
    if (!scene) {
        Log::once("Warning: no scene " + std::to_string(number) + " in the scene table");
        return;
    }
    Script::switchScene(scene->getID(), Script::createFadeOut(fadeOutSeconds, 0x000000),
                        Script::createFadeIn(fadeInSeconds, 0x000000));
}

// The music channel from "volume", the effects channels (both players' shots and
// the grenades) from "sfx", each setting being steps of 0 to 10; a missing value or
// one that is not a number gives 0.
inline void applyChannelVolumes() {
    Script::setVolumeForChannel(Script::asNumber(Engine::getGameAttribute("volume")) * 10 / 100, ids::channel::kMusic);
    for (int channel : ids::channel::kEffects)
        Script::setVolumeForChannel(Script::asNumber(Engine::getGameAttribute("sfx")) * 10 / 100, channel);
}

// Width of `text` in `font`, in screen pixels.
inline double textWidth(const BitmapFont& font, const std::string& text) {
    return font.getTextWidth(text) / Engine::SCALE;
}

// The left edge at which `text` is centred on `centre`.
inline double centredX(const BitmapFont& font, const std::string& text, double centre) {
    return centre - textWidth(font, text) * 0.5;
}

// A scene actor the screen needs; a missing one is reported once per scene.
inline Actor* sceneActor(int id) {
    Actor* a = Script::getActor(id);
    if (!a) Log::once("Warning: scene " + Script::getCurrentSceneName() + " has no actor " + std::to_string(id));
    return a;
}

}  // namespace scripts::menus
