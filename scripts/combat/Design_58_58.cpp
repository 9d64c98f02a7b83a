// "PlatformAttributes", on the spare plank that no scene places: it holds a
// platform's attributes and does nothing with them.

#include "engine/core/Actor.h"
#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

// Keeps a set of platform and jump values as members and binds each to an attribute name in the
// constructor. There is no init override and no listener, so the class itself does not read or
// change them after construction.
class Design_58_58 : public ActorScript {
public:
    ActorType* _PlayerActorType = nullptr;
    Actor* _PlayerActor = nullptr;
    double _PlayerFeetPosition = 0;
    Value _PlatformSolidAnimation;
    Value _PlatformPassThroughAnimation;
    bool _Colliding = false;
    bool _Collided = false;
    bool _OnGround = false;
    double _JumpForce = 25;
    Value _Up;
    double _JumpSpeed = 0;
    bool _dropping = false;

    // The second string of each call repeats the member's name, the form in which scripts here
    // read each other's values, as in getValue("monsterhit", "_dead"). The first is a separate
    // label and may differ, as "Colliding?" does from _Colliding, so renaming a member means
    // changing the second string too.
    explicit Design_58_58(Actor* a) : ActorScript(a) {
        attribute("Actor", "actor", actor);
        attribute("Player Actor Type", "_PlayerActorType", _PlayerActorType);
        attribute("Player Actor", "_PlayerActor", _PlayerActor);
        attribute("Player Feet Position", "_PlayerFeetPosition", _PlayerFeetPosition);
        attribute("Platform Solid Animation", "_PlatformSolidAnimation", _PlatformSolidAnimation);
        attribute("Platform Pass Through Animation", "_PlatformPassThroughAnimation", _PlatformPassThroughAnimation);
        attribute("Colliding?", "_Colliding", _Colliding);
        attribute("Collided?", "_Collided", _Collided);
        attribute("OnGround", "_OnGround", _OnGround);
        attribute("Jump Force", "_JumpForce", _JumpForce);
        attribute("Up", "_Up", _Up);
        attribute("JumpSpeed", "_JumpSpeed", _JumpSpeed);
        attribute("dropping", "_dropping", _dropping);
    }
};

TARVEX_REGISTER_SCRIPT(Design_58_58);

}  // namespace scripts
