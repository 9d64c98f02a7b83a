// Player 2's gun. In solo endless there is no player 2, so the gun is not drawn
// (it stays in the scene and its holder keeps moving it).

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameAttributes.h"

namespace scripts {

class ActorEvents_22 final : public tarvex::ActorScript {
public:
    explicit ActorEvents_22(tarvex::Actor* a) : ActorScript(a) {}

    void init() override {
        bool soloEndless = tarvex::Engine::getGameAttribute(ids::attr::kOnePlayer).isTrue() &&
                           tarvex::Engine::getGameAttribute(ids::attr::kVersusMode).isFalse();
        if (soloEndless && actor) actor->disableActorDrawing();
    }
};

TARVEX_REGISTER_SCRIPT(ActorEvents_22);

}  // namespace scripts
