#pragma once
// Small helpers the front-end tests share, for either GameHarness or WiredGame:
// a key tapped, and steps until the scene switch ends or a scene runs; beside the
// shared readers of the running scene, the player's mouse, temporary folders and
// the log.

#include <string>

#include "../game/GameIds.h"
#include "engine/core/Engine.h"
#include "tests/support/Files.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Scenes.h"
#include "tests/support/TempDir.h"

namespace tarvex::test {

using testsupport::animationOf;
using testsupport::clickOn;
using testsupport::logHas;
using testsupport::pointAt;
using testsupport::pressAndRelease;
using testsupport::sceneScript;
using testsupport::switchingTo;
using testsupport::TempDir;
using testsupport::writeText;

// Press, one step, release, one step.
template <class Game>
void tap(Game& game, const std::string& control) {
    game.press(control);
    game.step();
    game.release(control);
    game.step();
}

// Steps until no transition runs (at most 5 s of game time).
template <class Game>
void settle(Game& game) {
    for (int i = 0; i < 500 && game.engine().isTransitioning(); ++i) game.step();
}

// Steps until scene `id` runs (at most 5 s of game time).
template <class Game>
void untilScene(Game& game, int id) {
    for (int i = 0; i < 500 && game.engine().currentSceneId() != id; ++i) game.step();
}

}  // namespace tarvex::test
