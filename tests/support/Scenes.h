#pragma once
// For tests of the game's scenes, on any harness with step(): readers of the
// running scene (its own script, a scene actor's animation, the switch under way)
// and the player's mouse (the pointer over a place or an actor, a click).

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Script.h"

namespace tarvex::testsupport {

// The running scene's own script ("scripts.SceneEvents_<id>"), or nothing.
inline Script* sceneScript(const Engine& e) {
    const std::string name = "scripts.SceneEvents_" + std::to_string(e.currentSceneId());
    for (Script* s : e.sceneScripts())
        if (s->className() == name) return s;
    return nullptr;
}

// The animation of scene actor `sceneActorId`, or "<no actor>".
inline std::string animationOf(int sceneActorId) {
    Actor* a = Script::getActor(sceneActorId);
    return a ? a->getAnimation() : "<no actor>";
}

// The scene a switch under way leads to, or -1 when none is leaving.
inline int switchingTo(const Engine& e) {
    return e.transition().phase == Engine::TransitionState::Phase::Leaving ? e.transition().target : -1;
}

inline void pointAt(double x, double y) { Input::mouseMove(x, y); }
inline void pointAt(const Actor* a) { pointAt(a->getX() + a->getWidth() / 2, a->getY() + a->getHeight() / 2); }

// The button goes down for one step and comes up for the next, wherever the pointer is.
template <class Game>
void pressAndRelease(Game& game) {
    Input::mouseButton(true);
    game.step();
    Input::mouseButton(false);
    game.step();
}

// A click as a player makes it: the pointer comes over (x, y), the button goes
// down, then up, a step each.
template <class Game>
void clickAt(Game& game, double x, double y) {
    pointAt(x, y);
    game.step();
    pressAndRelease(game);
}

// The same over the middle of the actor.
template <class Game>
void clickOn(Game& game, const Actor* a) {
    clickAt(game, a->getX() + a->getWidth() / 2, a->getY() + a->getHeight() / 2);
}

}  // namespace tarvex::testsupport
