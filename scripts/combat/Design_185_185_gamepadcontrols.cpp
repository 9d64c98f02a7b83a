// "gamepadcontrols", on the controls screen: it holds one attribute and does
// nothing with it.

#include <string>

#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

class Design_185_185_gamepadcontrols : public SceneScript {
public:
    std::string _input;

    Design_185_185_gamepadcontrols() { attribute("input", "_input", _input); }
};

TARVEX_REGISTER_SCRIPT(Design_185_185_gamepadcontrols);

}  // namespace scripts
