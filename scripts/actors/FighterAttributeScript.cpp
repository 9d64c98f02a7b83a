// The event scripts of the fighter types: they hold the fighter attribute set,
// which the game data may fill, and do nothing with it. The fighter's working
// values are those of its fighter controller, a separate behaviour. One class per
// fighter type, registered as "scripts.ActorEvents_<id>".

#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

class FighterAttributeScript : public ActorScript {
public:
    double _Speed = 0;
    double _JumpSpeed = 0;
    bool _OnGround = false;
    bool _FacingRight = false;
    bool _CanShoot = false;
    double _BulletSpeed = 0;
    double _Counter = 0;
    double _Time = 0;

    explicit FighterAttributeScript(Actor* a) : ActorScript(a) {
        attribute("Speed", "_Speed", _Speed);
        attribute("JumpSpeed", "_JumpSpeed", _JumpSpeed);
        attribute("OnGround", "_OnGround", _OnGround);
        attribute("FacingRight", "_FacingRight", _FacingRight);
        attribute("CanShoot", "_CanShoot", _CanShoot);
        attribute("BulletSpeed", "_BulletSpeed", _BulletSpeed);
        attribute("Counter", "_Counter", _Counter);
        attribute("Time", "_Time", _Time);
    }
    void init() override {}
    void forwardMessage(const std::string& message) override { (void)message; }
};

#define TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(id)                                     \
    class ActorEvents_##id final : public FighterAttributeScript {              \
    public:                                                                     \
        explicit ActorEvents_##id(Actor* a) : FighterAttributeScript(a) {}      \
    };                                                                          \
    TARVEX_REGISTER_SCRIPT(ActorEvents_##id)

TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(0);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(10);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(134);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(136);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(138);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(140);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(144);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(146);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(154);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(156);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(158);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(160);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(162);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(164);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(166);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(168);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(170);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(172);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(174);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(176);

}  // namespace scripts
