// The main menu, scene 8 "Menu". A ring of six entries (one player, two players,
// options, credits, scores, Exit); each of the first two opens a sub-menu of two
// match modes shown in place of the main list. Driven by "up", "Down", "Enter",
// "Space" and "Escape" (also from gamepad 0, whose buttons it binds here), and by
// mouse presses on the entries. Each start restarts the menu music, applies the
// saved volumes, and clears the match mode and the last match's counters.

#include <string>
#include <utility>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Script.h"
#include "scripts/menus/MenuSupport.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Listen.h"
#include "scripts/ui/Screen.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_8 : public SceneScript {
public:
    double _select = 0;
    bool _Clicked = false;
    Value _Up;
    Value _Right;
    Value _Sdown;
    Value _Left;
    Value _Down;
    Value _Grenade;

    SceneEvents_8() {
        attribute("select", "_select", _select);
        attribute("Clicked", "_Clicked", _Clicked);
        attribute("Up", "_Up", _Up);
        attribute("Right", "_Right", _Right);
        attribute("Sdown", "_Sdown", _Sdown);
        attribute("Left", "_Left", _Left);
        attribute("Down", "_Down", _Down);
        attribute("Grenade", "_Grenade", _Grenade);
    }

    void init() override {
        stopAllSounds();
        loopSoundOnChannel(getSound(ids::sound::kMenuMusic), ids::channel::kMusic);
        Input::enableJoystick();

        Engine::setGameAttribute(ids::attr::kOnePlayer, false);
        Engine::setGameAttribute(ids::attr::kVersusMode, false);
        Engine::setGameAttribute(ids::attr::kHordecount1, 0);
        Engine::setGameAttribute(ids::attr::kHordecount2, 0);
        Engine::setGameAttribute(ids::attr::kPlayer1Score, 0);
        Engine::setGameAttribute(ids::attr::kPlayer2Score, 0);
        menus::applyChannelVolumes();

        setSelect(1);
        setClicked(false);

        animate(10, "Exit");
        animate(3, "s1");
        animate(4, "2");
        animate(5, "3");
        animate(6, "4");
        animate(7, "8");
        animate(8, "6");
        animate(9, "7");
        show(8, false);
        show(9, false);

        Input::mapJoystickButton("0, 4", Value("up"));
        Input::mapJoystickButton("0, 5", Value("right"));
        Input::mapJoystickButton("0, 6", Value("Down"));
        Input::mapJoystickButton("0, 7", Value("left"));
        Input::mapJoystickButton("0, 13", Value("Escape"));
        Input::mapJoystickButton("0, 14", Value("Enter"));

        ui::onPress(*this, "Down", [this] { move(downFrom(entry())); });
        ui::onPress(*this, "up", [this] { move(upFrom(entry())); });
        ui::onPress(*this, "Escape", [this] { backToMainList(); });
        ui::onPress(*this, "Enter", [this] { choose(entry()); });
        ui::onPress(*this, "Space", [this] { choose(entry()); });

        onMousePress(3, [this] {
            if (_Clicked || _select >= 6) return;
            setClicked(true);
            openSubMenu(kOnePlayerFirst);
            clickResetLater();
        });
        onMousePress(4, [this] {
            if (_Clicked || _select >= 6) return;
            setClicked(true);
            openSubMenu(kTwoPlayerFirst);
            clickResetLater();
        });
        onMousePress(8, [this] {
            if (_Clicked || !firstOfSubMenu()) return;
            setClicked(true);
            chooseMode(entry());
            clickResetLater();
        });
        onMousePress(9, [this] {
            if (_Clicked || !firstOfSubMenu()) return;
            setClicked(true);
            chooseMode(entry() + 1);
            clickResetLater();
        });
        // The three screens leave the menu, so their presses take the click lock for
        // good; a press while the menu is still fading in is not taken at all.
        onMousePress(5, [this] {
            if (_Clicked || _select >= 6 || isTransitioning()) return;
            setClicked(true);
            mainListWithHighlight(5);
            ui::goToScene(ids::scene::kOptions, 0.2, 0.2);
        });
        onMousePress(6, [this] {
            if (_Clicked || _select >= 6 || isTransitioning()) return;
            setClicked(true);
            mainListWithHighlight(6);
            ui::goToScene(ids::scene::kCredits, 0.2, 0.2);
        });
        onMousePress(7, [this] {
            if (_Clicked || _select >= 6 || isTransitioning()) return;
            setClicked(true);
            mainListWithHighlight(7);
            ui::goToScene(ids::scene::kScores, 0.2, 0.2);
        });
        onMousePress(10, [] { exitGame(); });
    }

private:
    static constexpr int kNone = -1;
    static constexpr int kOnePlayerFirst = 8;
    static constexpr int kTwoPlayerFirst = 6;

    struct Entry {
        int actor;
        const char* normal;
        const char* highlighted;
    };
    // By the value of _select: 0 Exit, 1 to 5 the main list, 6 and 7 the two-player
    // sub-menu, 8 and 9 the one-player sub-menu.
    static constexpr Entry kEntries[10] = {
        {10, "Exit", "Exits"}, {3, "1", "s1"}, {4, "2", "s2"}, {5, "3", "s3"}, {6, "4", "s4"},
        {7, "8", "s8"},        {8, "6", "s6"}, {9, "7", "s7"}, {8, "1", "s1"}, {9, "7", "s7"},
    };

    // The highlighted entry, or kNone when _select holds no entry.
    int entry() const {
        for (int e = 0; e < 10; ++e)
            if (_select == e) return e;
        return kNone;
    }
    bool firstOfSubMenu() const { return _select == kTwoPlayerFirst || _select == kOnePlayerFirst; }

    static int downFrom(int e) {
        switch (e) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 4;
        case 4: return 5;
        case 5: return 0;
        case 0: return 1;
        case 6: return 7;
        case 8: return 9;
        default: return kNone;
        }
    }
    static int upFrom(int e) {
        switch (e) {
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        case 4: return 3;
        case 5: return 4;
        case 0: return 5;
        case 7: return 6;
        case 9: return 8;
        default: return kNone;
        }
    }

    void setSelect(double v) {
        _select = v;
        propertyChanged("_select", _select);
    }
    void setClicked(bool v) {
        _Clicked = v;
        propertyChanged("_Clicked", _Clicked);
    }

    static void animate(int actorId, const char* animation) {
        if (Actor* a = ui::sceneActor(actorId)) a->setAnimation(std::string(animation));
    }
    static void show(int actorId, bool on) {
        if (Actor* a = ui::sceneActor(actorId)) {
            if (on) a->enableActorDrawing();
            else a->disableActorDrawing();
        }
    }

    // Moves the highlight from the current entry to `to`; nothing when there is no move.
    void move(int to) {
        int from = entry();
        if (from == kNone || to == kNone) return;
        setSelect(to);
        animate(kEntries[from].actor, kEntries[from].normal);
        animate(kEntries[to].actor, kEntries[to].highlighted);
    }

    void choose(int e) {
        switch (e) {
        case 1: openSubMenu(kOnePlayerFirst); break;
        case 2: openSubMenu(kTwoPlayerFirst); break;
        case 3: ui::goToScene(ids::scene::kOptions, 0.2, 0.2); break;
        case 4: ui::goToScene(ids::scene::kCredits, 0.2, 0.2); break;
        case 5: ui::goToScene(ids::scene::kScores, 0.2, 0.2); break;
        case 0: exitGame(); break;
        case 6: case 7: case 8: case 9: chooseMode(e); break;
        default: break;
        }
    }

    void openSubMenu(int first) {
        for (int id = 3; id <= 7; ++id) show(id, false);
        show(8, true);
        show(9, true);
        setSelect(first);
        animate(8, kEntries[first].highlighted);
        animate(9, "7");
    }

    // Entries 6 to 9: the match mode, then the selection scene of that mode.
    void chooseMode(int e) {
        bool onePlayer = e == 8 || e == 9;
        bool versus = e == 7 || e == 9;
        Engine::setGameAttribute(ids::attr::kVersusMode, versus);
        Engine::setGameAttribute(ids::attr::kOnePlayer, onePlayer);
        int first = onePlayer ? kOnePlayerFirst : kTwoPlayerFirst;
        bool firstChosen = e == first;
        animate(8, firstChosen ? kEntries[first].highlighted : kEntries[first].normal);
        animate(9, firstChosen ? "7" : "s7");
        ui::goToScene(onePlayer ? ids::scene::kOnePlayerSelection : ids::scene::kTwoPlayerSelection, 0.5, 0.5);
    }

    void backToMainList() {
        setSelect(1);
        for (int id = 3; id <= 7; ++id) show(id, true);
        show(8, false);
        show(9, false);
        animate(3, "s1");
        animate(4, "2");
        animate(5, "3");
        animate(6, "4");
        animate(7, "8");
        animate(8, "6");
        animate(9, "7");
        animate(10, "Exit");
    }

    // The main list's actors 3 to 7 with only the given one highlighted.
    static void mainListWithHighlight(int actorId) {
        animate(3, actorId == 3 ? "s1" : "1");
        animate(4, actorId == 4 ? "s2" : "2");
        animate(5, actorId == 5 ? "s3" : "3");
        animate(6, actorId == 6 ? "s4" : "4");
        animate(7, actorId == 7 ? "s8" : "8");
    }

    void clickResetLater() {
        runLater(500, [this] { setClicked(false); });
    }

    // A mouse press on scene actor `actorId`.
    template <class F>
    void onMousePress(int actorId, F body) {
        ui::onMouse(*this, ui::sceneActor(actorId), MouseState::Pressed, std::move(body));
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_8);

}  // namespace scripts
