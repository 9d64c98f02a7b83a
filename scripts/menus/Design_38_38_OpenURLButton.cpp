// The link button: a mouse button that opens a web page in the browser.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/menus/MouseButton.h"

namespace scripts {

using namespace tarvex;

class Design_38_38_OpenURLButton : public menus::MouseButton {
public:
    std::string _URL;

    explicit Design_38_38_OpenURLButton(Actor* a) : MouseButton(a) {
        _URL = engineAddress();
        attribute("Actor", "actor", actor);
        attribute("URL", "_URL", _URL);
        attribute("Pressed Animation", "_PressedAnimation", _PressedAnimation);
        attribute("Down", "_Down", _Down);
        attribute("Normal Animation", "_NormalAnimation", _NormalAnimation);
        attribute("Hover Animation", "_HoverAnimation", _HoverAnimation);
        customEvent("_customEvent_Action", &Design_38_38_OpenURLButton::_customEvent_Action);
    }

    void init() override { listenAsButton(); }

    // The engine opens http and https addresses only.
    void _customEvent_Action() override { openURLInBrowser(_URL); }

private:
    // The engine's own web page, from the game's settings.
    static std::string engineAddress() {
        if (!Engine::engine) return {};
        const auto& settings = Engine::engine->game().settings;
        auto it = settings.find("engineURL");
        return it == settings.end() ? std::string() : it->second;
    }
};

TARVEX_REGISTER_SCRIPT(Design_38_38_OpenURLButton);

}  // namespace scripts
