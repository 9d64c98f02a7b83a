#pragma once
// What the front-end screens (the menus, the information screens and the match
// setup screens) share: the scene switch with black fades, the scene actors they
// drive, and the placing of centred text.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Drawing.h"

namespace scripts::ui {

// Switches to scene `number` of the scene table with a black fade out and a black
// fade in of the given lengths in seconds. A request made while a transition runs
// is dropped by the engine.
void goToScene(int number, double fadeOutSeconds, double fadeInSeconds);

// A scene actor the screen needs; a missing one is reported once per scene.
tarvex::Actor* sceneActor(int id);

// Width of `text` in `font`, in screen pixels.
double textWidth(const tarvex::BitmapFont& font, const std::string& text);

// The left edge at which `text` is centred on `centre`.
double centredX(const tarvex::BitmapFont& font, const std::string& text, double centre);

}  // namespace scripts::ui
