// The one-player selection screen, scene 21 "SelectionSingle": draws the title,
// the chosen level's name and the computer opponent's temper, goes back to the
// main menu on "Escape", and owns the temper ("player2AI": 1 "Timid", 2 "Split",
// 3 "Agro"). Each start of the scene seeds the temper from the match mode; in
// versus computer the temper row's two arrow boxes and, while the selection
// controller has that row selected, "left" and "right" step it round, at most once
// per half second. Without a computer opponent the row is greyed.

#include <memory>
#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Drawing.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/core/Value.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"
#include "scripts/setup/SelectionSceneScript.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_21 : public setup::SelectionSceneScript {
public:
    bool _click = false;
    double _select = 0;
    double _lives = 0;
    bool _pressed = false;

    SceneEvents_21() {
        attribute("click", "_click", _click);
        attribute("select", "_select", _select);
        attribute("lives", "_lives", _lives);
        attribute("pressed", "_pressed", _pressed);
    }

    void init() override {
        if (versusComputer()) {
            Engine::setGameAttribute(ids::attr::kPlayer2AI, 2);
        } else {
            Engine::setGameAttribute(ids::attr::kPlayer2AI, 1);
            for (Actor* a : getActorsOfType(getActorType(ids::type::kTemperSelector)))
                if (!a->dead && !a->recycled) a->setFilter({createTintFilter(0x666666, 0.95)});
        }

        addWhenDrawingListener(nullptr, [](G& g, double, double) {
            std::shared_ptr<BitmapFont> font = drawTitleAndLevel(g);
            if (const char* name = temperName(); font && name) drawCentred(g, *font, name, 618, 340);
        });
        leaveOnEscape();
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!versusComputer() || _click || !isMouseDown()) return;
            double y = getMouseY();
            if (y < 320 || y > 380) return;
            double x = getMouseX();
            if (x >= 500 && x <= 550) stepTemper(false);
            else if (x >= 690 && x <= 740) stepTemper(true);
        });
        addWhenUpdatedListener(nullptr, [this](double) {
            Value row = getValueForScene("Sceneselect", "_select");
            if (!row.isNumber() || row.asNumber() != kTemperRow || !versusComputer() || _click) return;
            if (isKeyPressed(Value("left"))) stepTemper(false);
            else if (isKeyPressed(Value("right"))) stepTemper(true);
        });
    }

private:
    static constexpr int kTemperRow = 3;

    static bool versusComputer() { return Engine::getGameAttribute(ids::attr::kVersusMode).isTrue(); }

    static bool temperIs(double n) {
        Value t = Engine::getGameAttribute(ids::attr::kPlayer2AI);
        return t.isNumber() && t.asNumber() == n;
    }

    static const char* temperName() {
        if (temperIs(2)) return "Split";
        if (temperIs(1)) return "Timid";
        if (temperIs(3)) return "Agro";
        return nullptr;
    }

    // Back: 1 to 3, 2 to 1, anything else to 2. Forward: 1 to 2, 2 to 3, anything
    // else to 1. The lock holds further steps off for 500 ms.
    void stepTemper(bool forward) {
        setClick(true);
        int next = forward ? (temperIs(1) ? 2 : temperIs(2) ? 3 : 1) : (temperIs(1) ? 3 : temperIs(2) ? 1 : 2);
        Engine::setGameAttribute(ids::attr::kPlayer2AI, next);
        runLater(500, [this] { setClick(false); });
    }

    void setClick(bool on) {
        _click = on;
        propertyChanged("_click", _click);
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_21);

}  // namespace scripts
