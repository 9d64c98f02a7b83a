#pragma once
// Small helpers the front-end tests share, for either GameHarness or WiredGame:
// the player's hands (a key tapped, the mouse moved and pressed over an actor),
// the scene switch under way, and the running scene's script.

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "../game/GameIds.h"
#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Script.h"

namespace tarvex::test {

// Press, one step, release, one step.
template <class Game>
void tap(Game& game, const std::string& control) {
    game.press(control);
    game.step();
    game.release(control);
    game.step();
}

inline void pointAt(double x, double y) { Input::mouseMove(x, y); }
inline void pointAt(const Actor* a) { pointAt(a->getX() + a->getWidth() / 2, a->getY() + a->getHeight() / 2); }

// The pointer comes over the actor, then the button goes down and up, a step each.
template <class Game>
void clickOn(Game& game, const Actor* a) {
    pointAt(a);
    game.step();
    Input::mouseButton(true);
    game.step();
    Input::mouseButton(false);
    game.step();
}

// The scene a switch under way leads to, or -1 when none is leaving.
inline int switchingTo(const Engine& e) {
    return e.transition().phase == Engine::TransitionState::Phase::Leaving ? e.transition().target : -1;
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

// The running scene's own script ("scripts.SceneEvents_<id>").
inline Script* sceneScript(const Engine& e) {
    std::string name = "scripts.SceneEvents_" + std::to_string(e.currentSceneId());
    for (Script* s : e.sceneScripts())
        if (s->className() == name) return s;
    return nullptr;
}

// A folder of its own for a test's saved records, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                ("tarvex-menus-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Whether a line of the log holds `part`.
inline bool logHas(const std::vector<std::string>& log, const std::string& part) {
    for (const auto& line : log)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

inline std::string animationOf(int sceneActorId) {
    Actor* a = Script::getActor(sceneActorId);
    return a ? a->getAnimation() : "<no actor>";
}

}  // namespace tarvex::test
