// "changekeys", on the controls screen: it holds one attribute and does nothing
// with it.

#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

class Design_159_159_changekeys : public SceneScript {
public:
    Value _Y;

    Design_159_159_changekeys() { attribute("Y", "_Y", _Y); }
};

TARVEX_REGISTER_SCRIPT(Design_159_159_changekeys);

}  // namespace scripts
