#pragma once
// SelectionGame: the real game headless on the selection screen of one match mode,
// entered with "1player" and "Versusmode" set as the main menu sets them, with
// the player's hands (keys tapped, the mouse held) and readers for the selection
// controller "Sceneselect" and what is drawn. Clicks and the readers of the
// pictures and of the scene are the shared ones (tests/support/Scenes.h).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "../game/GameHarness.h"
#include "../game/GameIds.h"
#include "engine/core/Actor.h"
#include "engine/core/Drawing.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Script.h"
#include "tests/support/Scenes.h"

namespace tarvex::test {

using testsupport::animationOf;
using testsupport::clickOn;
using testsupport::sceneScript;
using testsupport::switchingTo;

enum class Mode { VersusComputer, SoloEndless, TwoPlayerVersus, TwoPlayerEndless };

struct ModeFlags {
    const char* name;
    bool onePlayer;
    bool versus;
    int scene;  // its selection screen
};

inline ModeFlags flagsOf(Mode m) {
    switch (m) {
    case Mode::VersusComputer: return {"versus computer", true, true, scene::kOnePlayerSelection};
    case Mode::SoloEndless: return {"solo endless", true, false, scene::kOnePlayerSelection};
    case Mode::TwoPlayerVersus: return {"two-player versus", false, true, scene::kTwoPlayerSelection};
    case Mode::TwoPlayerEndless: return {"two-player endless", false, false, scene::kTwoPlayerSelection};
    }
    return {"?", false, false, -1};
}

constexpr Mode kAllModes[] = {Mode::VersusComputer, Mode::SoloEndless, Mode::TwoPlayerVersus,
                              Mode::TwoPlayerEndless};

// Scene actors of both selection screens.
namespace pic {
constexpr int kLevel = 9;
constexpr int kPlayer1 = 1;
constexpr int kPlayer2 = 2;  // on "SelectionScreen" only
}  // namespace pic

struct Text {
    std::string text;
    double x, y;
    int font;
    double alpha;
};

class SelectionGame : public GameHarness {
public:
    explicit SelectionGame(Mode mode, std::uint32_t seed = 20240229) : GameHarness(seed), mode_(mode) {
        ModeFlags f = flagsOf(mode);
        setAttr("1player", f.onePlayer);
        setAttr("Versusmode", f.versus);
        startScene(f.scene);
    }

    Mode mode() const { return mode_; }

    // --- the controller ---------------------------------------------------------------
    Script* controller() const { return engine().sceneBehaviour("Sceneselect"); }
    Value get(const std::string& attribute) const {
        Script* c = controller();
        return c ? c->getAttribute(attribute) : Value();
    }
    double number(const std::string& attribute) const { return get(attribute).asNumber(); }
    bool locked() const { return get("_scenemove").isTrue(); }
    // The id of the level scene the match would start in, or -1.
    int nextScene() const {
        Scene* s = get("_nextscene").asScene();
        return s ? s->getID() : -1;
    }

    // --- hands ------------------------------------------------------------------------------
    // The control goes down for one step; it comes up with the next step.
    void tap(const std::string& control) {
        press(control);
        step();
        release(control);
    }
    // Taps with half a second between them, so that no lock is left set.
    void taps(const std::vector<std::string>& controls) {
        for (const auto& c : controls) {
            tap(c);
            run(600);
        }
    }
    // The pointer goes to (x, y) and the button down, in one step.
    void holdMouseAt(double x, double y) {
        Input::mouseMove(x, y);
        Input::mouseButton(true);
        step();
    }
    // The button comes up with the next step.
    static void letGoOfMouse() { Input::mouseButton(false); }
    // --- what is drawn ----------------------------------------------------------------------
    std::vector<DrawCommand> drawing() const {
        G g;
        engine().runDrawingListeners(g);
        return g.commands();
    }
    std::vector<Text> texts() const {
        std::vector<Text> out;
        for (const auto& c : drawing())
            if (c.kind == DrawCommand::Kind::Text) out.push_back({c.text, c.x, c.y, c.font ? c.font->id : -1, c.alpha});
        return out;
    }
    // Width of a text in the title font, in screen pixels.
    double widthOf(const std::string& text) const {
        auto font = engine().font(font::kTitle);
        return font ? font->getTextWidth(text) / Engine::SCALE : -1;
    }

private:
    Mode mode_;
};

}  // namespace tarvex::test
