// The fast monster walks at 7. Its script also declares the attributes the data
// gives it beside the walking ones; nothing reads them.

#include <memory>

#include "engine/core/Types.h"
#include "scripts/actors/WalkingMonsterScript.h"

namespace scripts {

class ActorEvents_197 final : public WalkingMonsterScript {
public:
    bool _hit = false;
    bool _dead = false;
    std::shared_ptr<tarvex::BitmapData> _image;
    std::shared_ptr<tarvex::BitmapData> _instance;

    explicit ActorEvents_197(tarvex::Actor* a) : WalkingMonsterScript(a, 7) {
        attribute("hit", "_hit", _hit);
        attribute("dead", "_dead", _dead);
        attribute("image", "_image", _image);
        attribute("instance", "_instance", _instance);
    }
};

TARVEX_REGISTER_SCRIPT(ActorEvents_197);

}  // namespace scripts
