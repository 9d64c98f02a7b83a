// The pass-through platform ("throughplt"), on the drop planks. A plank follows
// one fighter: player 1's planks (Drop Platform P1 A and B) the fighter of P1
// Fighters, with the drop control named by "Down"; player 2's (Drop Platform P2 A
// and B) the fighter of P2 Fighters, with the drop control "S". The plank is solid
// or not by the animation it shows (the pass-through animation has no shape):
// solid while its fighter is above it or standing on it, passable while the
// fighter is below it (so it jumps up through it) and while the drop control is
// held (so it falls through it). A plank of another type does nothing.

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

class Design_56_56_throughplt : public ActorScript {
public:
    Group* _playergroup = nullptr;
    Actor* _PlayerActor = nullptr;
    double _PlayerFeetPosition = 0;
    Value _PlatformSolidAnimation;
    Value _PlatformPassThroughAnimation;
    bool _Colliding = false;
    bool _Collided = false;
    Value _Down;
    Value _Down2;
    bool _player2 = false;

    explicit Design_56_56_throughplt(Actor* a) : ActorScript(a) {
        attribute("playergroup", "_playergroup", _playergroup);
        attribute("Actor", "actor", actor);
        attribute("Player Actor", "_PlayerActor", _PlayerActor);
        attribute("Player Feet Position", "_PlayerFeetPosition", _PlayerFeetPosition);
        attribute("Platform Solid Animation", "_PlatformSolidAnimation", _PlatformSolidAnimation);
        attribute("Platform Pass Through Animation", "_PlatformPassThroughAnimation", _PlatformPassThroughAnimation);
        attribute("Colliding?", "_Colliding", _Colliding);
        attribute("Collided?", "_Collided", _Collided);
        attribute("Down", "_Down", _Down);
        attribute("Down2", "_Down2", _Down2);
        attribute("player2", "_player2", _player2);
    }

    void init() override {
        if (!actor) return;
        if (const Follows* f = follows()) {
            if (Group* fighters = getActorGroup(f->fighters)) {
                for (Actor* a : fighters->list) {
                    if (!a->isAlive()) continue;
                    _PlayerActor = a;
                    propertyChanged("_PlayerActor", _PlayerActor);
                }
            }
            // So that the fighter cannot tunnel through the plank.
            makeActorNotPassThroughTerrain(_PlayerActor);
        }
        addCollisionListener(actor, [this](const Collision& e) {
            const Follows* f = follows();
            if (!f || isKeyDown(dropControl(*f)) || !e.thisFromTop) return;
            setFlag(_Collided, "_Collided", true);
        });
        addWhenUpdatedListener(nullptr, [this](double) {
            const Follows* f = follows();
            if (!f) return;
            if (isKeyDown(dropControl(*f))) {
                actor->setAnimation(_PlatformPassThroughAnimation);
                return;
            }
            setFlag(_Colliding, "_Colliding", _Collided);
            setFlag(_Collided, "_Collided", false);
            // No fighter to follow (player 2's planks in solo endless, or a fighter
            // that is out): the plank keeps what it shows.
            if (!_PlayerActor || !_PlayerActor->isAlive()) return;
            _PlayerFeetPosition = _PlayerActor->getY() + _PlayerActor->getHeight();
            propertyChanged("_PlayerFeetPosition", _PlayerFeetPosition);
            if (actor->getY() >= _PlayerFeetPosition || _Colliding) actor->setAnimation(_PlatformSolidAnimation);
            else actor->setAnimation(_PlatformPassThroughAnimation);
        });
    }

private:
    // Whose plank this is.
    struct Follows {
        int fighters;  // the group of the fighter it follows
        bool ownDropControl;  // the drop control is "Down"; otherwise it is "S"
    };

    // What the plank's own type makes it, or nothing for a type that is no drop plank.
    const Follows* follows() const {
        static constexpr Follows kPlayer1{ids::group::kP1Fighters, true};
        static constexpr Follows kPlayer2{ids::group::kP2Fighters, false};
        ActorType* t = actor->getType();
        if (!t) return nullptr;
        if (t == getActorType(ids::type::kDropPlatformP1B) || t == getActorType(ids::type::kDropPlatformP1A))
            return &kPlayer1;
        if (t == getActorType(ids::type::kDropPlatformP2B) || t == getActorType(ids::type::kDropPlatformP2A))
            return &kPlayer2;
        return nullptr;
    }

    Value dropControl(const Follows& f) const { return f.ownDropControl ? _Down : Value("S"); }

    void setFlag(bool& member, const char* name, bool value) {
        member = value;
        propertyChanged(name, member);
    }
};

TARVEX_REGISTER_SCRIPT(Design_56_56_throughplt);

}  // namespace scripts
