// The options screen, scene 11 "OptionsMenu". Four rows: effects volume, music
// volume, the way to the controls screen, and back. The two volumes ("sfx" and
// "volume", steps of 0 to 10) change by "left" and "right" on their rows or by
// pressing and dragging on their sliders, and reach the sound channels every step;
// a keyboard change of the effects volume plays a test sound. Leaving for the main
// menu first saves every game attribute in the record "mySave".

#include <cmath>
#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/menus/MenuSupport.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Listen.h"
#include "scripts/ui/Screen.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_11 : public SceneScript {
public:
    double _selection = 0;
    double _volume = 0;
    double _sfx = 0;

    SceneEvents_11() {
        attribute("selection", "_selection", _selection);
        attribute("volume", "_volume", _volume);
        attribute("sfx", "_sfx", _sfx);
    }

    void init() override {
        setSelection(kBack);
        if (Actor* knob = ui::sceneActor(kEffectsKnob))
            knob->setX(kKnobLeft + 10 * asNumber(Engine::getGameAttribute(ids::attr::kSfx)));
        if (Actor* knob = ui::sceneActor(kMusicKnob))
            knob->setX(kKnobLeft + 10 * asNumber(Engine::getGameAttribute(ids::attr::kVolume)));
        highlight();

        addWhenUpdatedListener(nullptr, [](double) { menus::applyChannelVolumes(); });
        ui::onPress(*this, "left", [this] { stepVolume(-1); });
        ui::onPress(*this, "right", [this] { stepVolume(+1); });
        ui::onPress(*this, "up", [this] { moveRow(true); });
        ui::onPress(*this, "Down", [this] { moveRow(false); });
        ui::onPress(*this, "Space", [this] { chooseRow(); });
        addWhenUpdatedListener(nullptr, [this](double) { mouse(); });
        ui::onPress(*this, "Enter", [this] { chooseRow(); });
        ui::onPress(*this, "Escape", [] { saveAndReturn(); });
    }

private:
    // Rows, by the value of _selection.
    static constexpr int kBack = 1;
    static constexpr int kControls = 2;
    static constexpr int kMusic = 3;
    static constexpr int kEffects = 5;

    // Scene actors.
    static constexpr int kEffectsLabel = 2;
    static constexpr int kMusicLabel = 3;
    static constexpr int kEffectsKnob = 4;
    static constexpr int kMusicKnob = 5;
    static constexpr int kBackButton = 6;
    static constexpr int kControlsButton = 7;

    static constexpr int kTestSound = ids::sound::kWeapon1;

    // Slider geometry in screen pixels: the knob of value v stands at 382 + 10 v;
    // a press counts inside a band, every bound excluded.
    static constexpr double kKnobLeft = 382;
    static constexpr double kBandLeft = 377, kBandRight = 487;
    static constexpr double kEffectsTop = 224, kEffectsBottom = 260;
    static constexpr double kMusicTop = 316, kMusicBottom = 356;

    void setSelection(int row) {
        _selection = row;
        propertyChanged("_selection", _selection);
    }

    // The row that _selection holds shows its highlighted picture, the others their normal one.
    void highlight() {
        animate(kEffectsLabel, _selection == kEffects ? "2" : "1");
        animate(kMusicLabel, _selection == kMusic ? "4" : "3");
        animate(kBackButton, _selection == kBack ? "6" : "5");
        animate(kControlsButton, _selection == kControls ? "s5" : "5");
    }
    void select(int row) {
        setSelection(row);
        highlight();
    }

    static void animate(int actorId, const char* animation) {
        if (Actor* a = ui::sceneActor(actorId)) a->setAnimation(std::string(animation));
    }

    // "left" and "right" on a volume row: one step down or up, the knob 10 pixels
    // from where it stands; an effects change is heard 50 ms later.
    void stepVolume(int by) {
        if (row() != kMusic && row() != kEffects) return;
        bool music = row() == kMusic;
        const char* name = music ? ids::attr::kVolume : ids::attr::kSfx;
        Value v = Engine::getGameAttribute(name);
        if (!v.isNumber()) return;
        if (by < 0 ? !(v.asNumber() > 0) : !(v.asNumber() < 10)) return;
        Engine::setGameAttribute(name, v.asNumber() + by);
        if (Actor* knob = ui::sceneActor(music ? kMusicKnob : kEffectsKnob)) knob->setX(knob->getX() + 10 * by);
        if (!music) runLater(50, [] { playSoundOnChannel(getSound(kTestSound), ids::channel::kPlayer1Shots); });
    }

    // The row that _selection holds, or 0 when it holds none.
    int row() const {
        for (int r : {kBack, kControls, kMusic, kEffects})
            if (_selection == r) return r;
        return 0;
    }

    // "up" and "Down" go round the rows in opposite orders.
    void moveRow(bool up) {
        switch (row()) {
        case kBack: select(up ? kControls : kEffects); break;
        case kControls: select(up ? kMusic : kBack); break;
        case kMusic: select(up ? kEffects : kControls); break;
        case kEffects: select(up ? kBack : kMusic); break;
        default: break;
        }
    }

    void chooseRow() {
        if (row() == kBack) saveAndReturn();
        else if (row() == kControls) ui::goToScene(ids::scene::kControls, 0.2, 0.2);
    }

    // Every step the mouse button is held: the first row actor under the pointer
    // acts, then a slider band under the pointer takes the value of the pointer's x.
    void mouse() {
        if (!isMouseDown()) return;
        if (over(kBackButton)) {
            if (!isTransitioning()) {
                select(kBack);
                saveAndReturn();
            }
        } else if (over(kControlsButton)) {
            select(kControls);
            ui::goToScene(ids::scene::kControls, 0.2, 0.2);
        } else if (over(kEffectsLabel)) {
            select(kEffects);
        } else if (over(kMusicLabel)) {
            select(kMusic);
        }
        double x = getMouseX(), y = getMouseY();
        if (inBand(x, y, kMusicTop, kMusicBottom)) drag(kMusic, kMusicKnob, ids::attr::kVolume, x);
        if (inBand(x, y, kEffectsTop, kEffectsBottom)) drag(kEffects, kEffectsKnob, ids::attr::kSfx, x);
    }

    static bool over(int actorId) {
        Actor* a = getActor(actorId);
        return a && a->isMouseOver();
    }
    static bool inBand(double x, double y, double top, double bottom) {
        return x > kBandLeft && x < kBandRight && y > top && y < bottom;
    }
    void drag(int row, int knobId, const char* name, double x) {
        select(row);
        double v = std::floor((x - kKnobLeft) / 10);
        if (v < 0) v = 0;
        if (Actor* knob = ui::sceneActor(knobId)) knob->setX(kKnobLeft + 10 * v);
        Engine::setGameAttribute(name, v);
    }

    // The record holds every game attribute; the menu follows once it is written,
    // whether or not the write succeeded (the engine reports a failure).
    static void saveAndReturn() {
        saveGame("mySave", [](bool) { ui::goToScene(ids::scene::kMenu, 0.2, 0.2); });
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_11);

}  // namespace scripts
