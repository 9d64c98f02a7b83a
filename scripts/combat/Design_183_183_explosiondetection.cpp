// The explosion detector, on the explosion: every monster the blast touches is
// removed and credited to the player whose explosion it is (player 1's shows its
// first animation, "1"; any other is player 2's). It asks for no replacement and
// leaves the explosion as it is. A monster already dying was credited when it
// died, and one already removed in this step by another blast is not there any
// more: neither counts again.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

class Design_183_183_explosiondetection : public ActorScript {
public:
    bool _player1 = false;

    explicit Design_183_183_explosiondetection(Actor* a) : ActorScript(a) {
        attribute("Actor", "actor", actor);
        attribute("player1", "_player1", _player1);
    }

    void init() override {
        if (!actor) return;
        addCollisionListener(actor, [this](const Collision& e) {
            Actor* monster = e.otherActor;
            if (!monster || monster->recycled) return;
            if (!sameAsAny(getActorGroup(ids::group::kMonsters), monster->getType(), monster->getGroup())) return;
            const bool dying = monster->getValue("monsterhit", "_dead").isTrue();
            recycleActor(monster);
            if (dying) return;
            const char* count = actor->getAnimation() == "1" ? ids::attr::kHordecount1 : ids::attr::kHordecount2;
            Engine::setGameAttribute(count, Engine::getGameAttribute(count).asNumber() + 1);
        });
    }
};

TARVEX_REGISTER_SCRIPT(Design_183_183_explosiondetection);

}  // namespace scripts
