// The event scripts of the fighter types: they hold the fighter attribute set,
// which the game data may fill, and do nothing with it. The fighter's working
// values are those of its fighter controller, a separate behaviour. One class per
// fighter type, its full name written out below ("ActorEvents_0", registered as
// "scripts.ActorEvents_0") so that a search finds it.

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

#define TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(name)                                  \
    class name final : public FighterAttributeScript {                         \
    public:                                                                    \
        explicit name(Actor* a) : FighterAttributeScript(a) {}                 \
    };                                                                         \
    TARVEX_REGISTER_SCRIPT(name)

TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_0);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_10);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_134);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_136);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_138);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_140);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_144);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_146);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_154);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_156);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_158);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_160);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_162);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_164);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_166);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_168);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_170);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_172);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_174);
TARVEX_FIGHTER_ATTRIBUTE_SCRIPT(ActorEvents_176);

}  // namespace scripts
