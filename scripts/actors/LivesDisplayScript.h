#pragma once
// A player's lives display: every step it shows the player's lives (frames 0, 1, 2
// for 1, 2, 3 lives) and, once the player is out, ends the match by switching to
// the main menu with a crossfade. In the endless levels the match ends only when
// both players are out.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/core/Value.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

class LivesDisplayScript : public tarvex::ActorScript {
public:
    // How one display reads its player and the partner.
    struct Rule {
        const char* lives;         // the player's lives
        bool outAtOrBelowZero;     // out at a number <= 0; otherwise only at exactly 0
        const char* partnerLives;  // the other player's lives
        bool partnerOutAtOrBelowZero;
        bool idleOnSelectionScenes;  // the selection screens drive this display themselves
    };

    LivesDisplayScript(tarvex::Actor* a, const Rule& rule) : ActorScript(a), rule_(rule) {}

    void init() override {
        addWhenUpdatedListener(nullptr, [this](double) {
            const std::string& scene = getCurrentSceneName();
            if (rule_.idleOnSelectionScenes && (scene == "SelectionSingle" || scene == "SelectionScreen")) return;
            tarvex::Value lives = tarvex::Engine::getGameAttribute(rule_.lives);
            if (!isOut(lives, rule_.outAtOrBelowZero)) {
                if (actor) actor->setCurrentFrame(tarvex::Std::Int(lives.asNumber() - 1));
                return;
            }
            if (isTransitioning()) return;
            if (isEndless(scene) &&
                !isOut(tarvex::Engine::getGameAttribute(rule_.partnerLives), rule_.partnerOutAtOrBelowZero))
                return;
            tarvex::Scene* menu = tarvex::GameModel::get()->scenes.get(ids::scene::kMenu);
            switchScene(menu ? menu->getID() : ids::scene::kMenu, nullptr, createCrossfadeTransition(1));
        });
    }

private:
    // A value that holds no number never counts as out.
    static bool isOut(const tarvex::Value& lives, bool atOrBelowZero) {
        if (!lives.isNumber()) return false;
        return atOrBelowZero ? lives.asNumber() <= 0 : lives.asNumber() == 0;
    }
    // The endless levels are the scenes named "LevelNendless".
    static bool isEndless(const std::string& scene) { return scene.size() > 6 && scene[6] == 'e'; }

    Rule rule_;
};

}  // namespace scripts
