// The event scripts of the actor types whose actors do nothing of their own: no
// attribute, no listener; a message finds no custom event and is ignored. One
// class per actor type, its full name written out below ("ActorEvents_16",
// registered as "scripts.ActorEvents_16") so that a search finds it.

#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

// Holds the empty overrides once, so that a class made by the macro below needs only a constructor
// and its registration. It is not registered itself.
class EmptyActorScript : public ActorScript {
public:
    explicit EmptyActorScript(Actor* a) : ActorScript(a) {}
    void init() override {}
    // Overriding this drops the message before any lookup of a custom event; the cast only marks
    // the parameter as deliberately unused.
    void forwardMessage(const std::string& message) override { (void)message; }
};

// Defines a class and registers it in one step, so no class in the list can lack its registration.
// The last line has no semicolon because the one after each use supplies it. The name must not
// belong to another class in this namespace, even one in a different source file.
#define TARVEX_EMPTY_ACTOR_SCRIPT(name)                                        \
    class name final : public EmptyActorScript {                               \
    public:                                                                    \
        explicit name(Actor* a) : EmptyActorScript(a) {}                       \
    };                                                                         \
    TARVEX_REGISTER_SCRIPT(name)

// A type that gains behaviour of its own has to leave this list when its class is written
// elsewhere, as both would define the same name.
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_16);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_18);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_20);
// The jump from 20 to 40 passes over types with classes of their own, such as ActorEvents_22 and
// ActorEvents_36.
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_40);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_52);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_55);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_57);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_59);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_72);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_74);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_76);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_78);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_81);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_83);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_85);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_87);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_89);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_97);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_101);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_112);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_114);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_123);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_128);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_130);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_142);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_148);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_178);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_180);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_182);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_184);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_186);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_188);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_191);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_193);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_205);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_207);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_209);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_211);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_213);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_215);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_217);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_221);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_223);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_225);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_227);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_230);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_232);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_234);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_236);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_238);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_240);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_242);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_244);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_246);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_262);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_264);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_266);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_268);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_270);
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_272);
// The list ascends by number, which makes a duplicate easy to spot; a repeated name would not
// compile, being a second definition of its class.
TARVEX_EMPTY_ACTOR_SCRIPT(ActorEvents_279);

}  // namespace scripts
