// The share button: a mouse button that opens a social network's share page for
// an address and a text, "<share page>?url=<address>&text=<text>", both values
// percent-encoded.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "scripts/menus/MouseButton.h"

namespace scripts {

using namespace tarvex;

class Design_37_37_TwitterShareButton : public menus::MouseButton {
public:
    std::string _URL;
    std::string _URLtoShare;
    std::string _Text = "Find the fun:";

    explicit Design_37_37_TwitterShareButton(Actor* a) : MouseButton(a) {
        _URLtoShare = setting("engineURL");
        attribute("Actor", "actor", actor);
        attribute("URL", "_URL", _URL);
        attribute("URL to Share", "_URLtoShare", _URLtoShare);
        attribute("Text", "_Text", _Text);
        attribute("Normal Animation", "_NormalAnimation", _NormalAnimation);
        attribute("Pressed Animation", "_PressedAnimation", _PressedAnimation);
        attribute("Down", "_Down", _Down);
        attribute("Hover Animation", "_HoverAnimation", _HoverAnimation);
        customEvent("_customEvent_Action", &Design_37_37_TwitterShareButton::_customEvent_Action);
    }

    void init() override { listenAsButton(); }

    void _customEvent_Action() override {
        _URL = setting("sharePageURL") + "?url=" + encode(_URLtoShare) + "&text=" + encode(_Text);
        propertyChanged("_URL", _URL);
        openURLInBrowser(_URL);
    }

private:
    static std::string setting(const char* name) {
        if (!Engine::engine) return {};
        const auto& settings = Engine::engine->game().settings;
        auto it = settings.find(name);
        if (it != settings.end()) return it->second;
        Log::once(std::string("Warning: the game data has no setting ") + name);
        return {};
    }

    // A query value: the UTF-8 bytes, with letters, digits, '-', '_' and '.' as they
    // are, a space as %20 and every other byte as %XX in upper case.
    static std::string encode(const std::string& text) {
        static const char* const kHex = "0123456789ABCDEF";
        std::string out;
        out.reserve(text.size());
        for (unsigned char c : text) {
            bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                         c == '_' || c == '.';
            if (plain) {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += kHex[c >> 4];
                out += kHex[c & 0x0F];
            }
        }
        return out;
    }
};

TARVEX_REGISTER_SCRIPT(Design_37_37_TwitterShareButton);

}  // namespace scripts
