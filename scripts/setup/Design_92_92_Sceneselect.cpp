// The selection controller, the scene behaviour "Sceneselect" of both selection
// screens ("SelectionScreen" for two players, "SelectionSingle" for one). It holds
// the match being set up: the level scene, each player's fighter and the lives. A
// row is selected with "up"/"Down" and changed with "left"/"right" or the mouse;
// changing the level or a fighter slides that row's picture out and back in with
// the new value. "Enter"/"Space" on the start row, or a click on the start box,
// stores the lives, switches to the level and queues the chosen fighters and
// portraits for it.
//
// Rows by the value of _select, in the order "Down" walks them: 1 level, 2 player
// 1's fighter, 3 player 2's fighter (the temper row, which the scene script drives,
// on "SelectionSingle"), 5 lives, 4 start.

#include <memory>
#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Drawing.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"
#include "scripts/setup/SetupTables.h"
#include "scripts/ui/Listen.h"

namespace scripts {

using namespace tarvex;

class Design_92_92_Sceneselect : public SceneScript {
public:
    bool _Start = false;
    bool _p1 = false;
    bool _p2 = false;
    double _player1 = 0;
    double _player2 = 0;
    Scene* _nextscene = nullptr;
    Actor* _1playerstart = nullptr;
    Actor* _2playerstart = nullptr;
    const Region* _regionleft = nullptr;
    const Region* _regionright = nullptr;
    Actor* _sceneselector = nullptr;
    double _switcher = 0;
    bool _scenemove = false;
    double _select = 0;
    Actor* _lifeindicator = nullptr;
    double _lives = 0;
    bool _pressed = false;

    Design_92_92_Sceneselect() {
        attribute("Start?", "_Start", _Start);
        attribute("p1", "_p1", _p1);
        attribute("p2", "_p2", _p2);
        attribute("player1", "_player1", _player1);
        attribute("player2", "_player2", _player2);
        attribute("nextscene", "_nextscene", _nextscene);
        attribute("1playerstart", "_1playerstart", _1playerstart);
        attribute("2playerstart", "_2playerstart", _2playerstart);
        attribute("regionleft", "_regionleft", _regionleft);
        attribute("regionright", "_regionright", _regionright);
        attribute("sceneselector", "_sceneselector", _sceneselector);
        attribute("switcher", "_switcher", _switcher);
        attribute("scenemove", "_scenemove", _scenemove);
        attribute("select", "_select", _select);
        attribute("lifeindicator", "_lifeindicator", _lifeindicator);
        attribute("lives", "_lives", _lives);
        attribute("pressed", "_pressed", _pressed);
        customEvent("_customEvent_p1spawn", &Design_92_92_Sceneselect::_customEvent_p1spawn);
        customEvent("_customEvent_p2spawn", &Design_92_92_Sceneselect::_customEvent_p2spawn);
    }

    void init() override {
        // The lives indicator: a lives display that does nothing on the selection screens.
        createRecycledActor(getActorType(ids::type::kLivesCounterP2), 389, 395, FRONT);
        _lifeindicator = getLastCreatedActor();
        propertyChanged("_lifeindicator", _lifeindicator);
        setLives(2);
        setSelect(kStartRow);

        if (_sceneselector) _sceneselector->setAnimation(std::string("1"));
        if (_1playerstart) _1playerstart->setAnimation(std::string("1"));
        setPlayer(1, 1);
        bool versus = !Engine::getGameAttribute(ids::attr::kVersusMode).isFalse();
        if (onTwoPlayerScreen()) {
            if (_2playerstart) _2playerstart->setAnimation(std::string("2"));
            setPlayer(2, 2);
            setNextScene(setup::kLevels[0].scene(versus ? setup::LevelSet::TwoPlayerVersus
                                                        : setup::LevelSet::Endless));
        } else if (!versus) {
            setNextScene(setup::kLevels[0].scene(setup::LevelSet::Endless));
        } else {
            setPlayer(2, randomInt(1, setup::kFighterCount));
            setNextScene(setup::kLevels[0].scene(setup::LevelSet::VersusComputer));
        }

        // Per step: the lives indicator, the start, the fighter arrows, the level regions.
        addWhenUpdatedListener(nullptr, [this](double) { livesIndicatorStep(); });
        addWhenUpdatedListener(nullptr, [this](double) { startStep(); });
        addWhenUpdatedListener(nullptr, [this](double) {
            if (_scenemove || !isMouseDown()) return;
            double x = getMouseX(), y = getMouseY();
            if (y < 310 || y > 390) return;
            if (x >= 94 && x <= 154) {
                setLock(true);
                slide(Row::Player1, false);
            } else if (x >= 184 && x <= 344) {
                setLock(true);
                slide(Row::Player1, true);
            }
        });
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!onTwoPlayerScreen() || _scenemove || !isMouseDown()) return;
            double x = getMouseX(), y = getMouseY();
            if (y < 320 || y > 380) return;
            if (x >= 500 && x <= 550) {
                setLock(true);
                slide(Row::Player2, false);
            } else if (x >= 690 && x <= 740) {
                setLock(true);
                slide(Row::Player2, true);
            }
        });
        addWhenUpdatedListener(nullptr, [this](double) {
            if (onTwoPlayerScreen() || !Engine::getGameAttribute(ids::attr::kVersusMode).isTrue()) return;
            levelRegionStep(setup::LevelSet::VersusComputer);
        });
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!onTwoPlayerScreen() || !Engine::getGameAttribute(ids::attr::kVersusMode).isTrue()) return;
            levelRegionStep(setup::LevelSet::TwoPlayerVersus);
        });
        addWhenUpdatedListener(nullptr, [this](double) {
            if (!Engine::getGameAttribute(ids::attr::kVersusMode).isFalse()) return;
            levelRegionStep(setup::LevelSet::Endless);
        });

        addWhenDrawingListener(nullptr, [this](G& g, double, double) { drawHighlightAndLabel(g); });

        ui::onPress(*this, "left", [this] { changeSelectedRow(false); });
        ui::onPress(*this, "right", [this] { changeSelectedRow(true); });
        ui::onPress(*this, "up", [this] {
            if (int to = rowAfterUp(_select)) setSelect(to);
        });
        ui::onPress(*this, "Down", [this] {
            if (int to = rowAfterDown(_select)) setSelect(to);
        });
    }

    // Queues player 1's fighter and portrait for the level scene.
    void _customEvent_p1spawn() {
        int choice = fighterChoice(_player1);
        if (!choice) return;
        const setup::FighterChoice& c = setup::kFighterChoices[choice - 1];
        const setup::Spot at = setup::fighterSpawn(1, choice), portrait = setup::portraitSpot(1);
        createActorInNextScene(getActorType(c.player1Fighter), at.x, at.y, FRONT);
        createActorInNextScene(getActorType(c.portrait), portrait.x, portrait.y, FRONT);
    }

    // Queues player 2's fighter and portrait for the level scene.
    void _customEvent_p2spawn() {
        int choice = fighterChoice(_player2);
        if (!choice) return;
        const setup::FighterChoice& c = setup::kFighterChoices[choice - 1];
        const setup::Spot at = setup::fighterSpawn(2, choice), portrait = setup::portraitSpot(2);
        createActorInNextScene(getActorType(c.player2Fighter), at.x, at.y, FRONT);
        createActorInNextScene(getActorType(c.portrait), portrait.x, portrait.y, FRONT);
    }

private:
    enum class Row { Level, Player1, Player2 };

    // How a row's picture slides: where it rests, where it leaves to and comes back
    // from for each direction, how long each way takes.
    struct Slide {
        double homeX, homeY;
        double outNext, jumpNext;  // to the next value: out to the right, back from the left
        double outPrev, jumpPrev;  // to the previous value: out to the left, back from the right
        double seconds;
        double delayMs;  // one logic step longer than the tween
        int values;      // the row's values are 1 to this
    };
    static constexpr Slide kLevelSlide{291, 69, 562, 20, 20, 562, 0.25, 260, setup::kLevelCount};
    static constexpr Slide kPlayer1Slide{194, 330, 294, 94, 94, 294, 0.2, 210, setup::kFighterCount};
    static constexpr Slide kPlayer2Slide{600, 330, 700, 500, 500, 700, 0.2, 210, setup::kFighterCount};

    static constexpr int kLevelRow = 1, kPlayer1Row = 2, kPlayer2Row = 3, kStartRow = 4, kLivesRow = 5;

    static bool onTwoPlayerScreen() { return getCurrentSceneName() == "SelectionScreen"; }

    // --- the listeners' work -----------------------------------------------------------

    void livesIndicatorStep() {
        int frame = Std::Int(_lives);
        for (Actor* a : getActorsOfType(getActorType(ids::type::kLivesCounterP2)))
            if (!a->dead && !a->recycled) a->setCurrentFrame(frame);
        if (!_lifeindicator || !_lifeindicator->isMouseDown() || _pressed) return;
        setPressed(true);
        setSelect(kLivesRow);
        stepLives(false);
        runLater(500, [this] { setPressed(false); });
    }

    void startStep() {
        if (isMouseDown()) {
            double x = getMouseX(), y = getMouseY();
            if (x > 350 && x < 475 && y > 450 && y < 520 && !isTransitioning()) startMatch();
            return;
        }
        if (_select == kStartRow && (isKeyPressed(Value("Enter")) || isKeyPressed(Value("Space"))) &&
            !isTransitioning())
            startMatch();
    }

    void levelRegionStep(setup::LevelSet set) {
        if (_scenemove || !isMouseDown()) return;
        double x = getMouseX(), y = getMouseY();
        if (_regionleft && x >= _regionleft->getX() && x <= _regionleft->getX() + _regionleft->getWidth()) {
            if (y >= _regionleft->getY() && y <= _regionleft->getY() + _regionleft->getHeight()) {
                setLock(true);
                slide(Row::Level, false, set);
            }
        } else if (_regionright && _regionright->contains(x, y)) {
            setLock(true);
            slide(Row::Level, true, set);
        }
    }

    void changeSelectedRow(bool next) {
        if (_scenemove) return;
        if (_select == kPlayer1Row) {
            setLock(true);
            slide(Row::Player1, next);
        } else if (_select == kLivesRow) {
            setLock(true);
            stepLives(next);
            runLater(200, [this] { setLock(false); });
        } else if (_select == kPlayer2Row) {
            if (!onTwoPlayerScreen()) return;
            setLock(true);
            slide(Row::Player2, next);
        } else if (_select == kLevelRow) {
            setLock(true);
            slide(Row::Level, next, levelSetOfMode());
        }
    }

    // The level set that the match mode plays.
    static setup::LevelSet levelSetOfMode() {
        if (!Engine::getGameAttribute(ids::attr::kVersusMode).isTrue()) return setup::LevelSet::Endless;
        return Engine::getGameAttribute(ids::attr::kOnePlayer).isTrue() ? setup::LevelSet::VersusComputer
                                                            : setup::LevelSet::TwoPlayerVersus;
    }

    static int rowAfterDown(double row) {
        const int order[5][2] = {{1, 2}, {2, 3}, {3, 5}, {5, 4}, {4, 1}};
        for (const auto& o : order)
            if (row == o[0]) return o[1];
        return 0;
    }
    static int rowAfterUp(double row) {
        const int order[5][2] = {{1, 4}, {2, 1}, {3, 2}, {5, 3}, {4, 5}};
        for (const auto& o : order)
            if (row == o[0]) return o[1];
        return 0;
    }

    // The lives choice 0..2 one step down (2, 1, 0, 2) or up (0, 1, 2, 0); any
    // other value stays.
    void stepLives(bool up) {
        for (int n = 0; n <= 2; ++n) {
            if (_lives != n) continue;
            setLives(up ? (n + 1) % 3 : (n + 2) % 3);
            return;
        }
    }

    // --- slides --------------------------------------------------------------------------

    // Slides the row's picture out, swaps in the next or previous value when it is
    // off its place, slides it home again and then clears the slide lock. The lock
    // is already set; a picture that shows none of the row's values clears it again.
    void slide(Row row, bool next, setup::LevelSet set = setup::LevelSet::Endless) {
        const Slide& s = row == Row::Level ? kLevelSlide : row == Row::Player1 ? kPlayer1Slide : kPlayer2Slide;
        Actor* picture = row == Row::Level ? _sceneselector : row == Row::Player1 ? _1playerstart : _2playerstart;
        int n = picture ? setup::numberNamed(picture->getAnimation(), s.values) : 0;
        if (n == 0) {
            Log::once("Warning: a selection picture shows no value of its row");
            setLock(false);
            return;
        }
        int m = next ? (n == s.values ? 1 : n + 1) : (n == 1 ? s.values : n - 1);
        picture->moveTo(next ? s.outNext : s.outPrev, s.homeY, s.seconds, Linear::easeNone);
        double jump = next ? s.jumpNext : s.jumpPrev;
        int scene = row == Row::Level ? setup::kLevels[m - 1].scene(set) : -1;
        runLater(s.delayMs, [this, row, picture, m, scene, jump, s] {
            picture->setAnimation(std::to_string(m));
            if (row == Row::Level) setNextScene(scene);
            else setPlayer(row == Row::Player1 ? 1 : 2, m);
            picture->setX(jump);
            picture->moveTo(s.homeX, s.homeY, s.seconds, Linear::easeNone);
            runLater(s.delayMs, [this] { setLock(false); });
        });
    }

    // --- the start -------------------------------------------------------------------------

    void startMatch() {
        Engine::setGameAttribute(ids::attr::kLives, _lives + 1);
        if (!_nextscene) {
            Log::once("Warning: the selection screen has no level scene to start");
            return;
        }
        switchScene(_nextscene->getID(), createFadeOut(1.5), createFadeIn(0.5));
        if (Engine::getGameAttribute(ids::attr::kVersusMode).isFalse() && Engine::getGameAttribute(ids::attr::kOnePlayer).isTrue()) {
            _customEvent_p1spawn();
            const setup::Spot portrait = setup::portraitSpot(2);
            createActorInNextScene(getActorType(setup::kSoloPortrait), portrait.x, portrait.y, FRONT);
        } else {
            _customEvent_p1spawn();
            _customEvent_p2spawn();
        }
    }

    // The fighter choice 1..10 that `value` holds, or 0.
    static int fighterChoice(double value) {
        for (int n = 1; n <= setup::kFighterCount; ++n)
            if (value == n) return n;
        return 0;
    }

    // --- drawing -------------------------------------------------------------------------------

    void drawHighlightAndLabel(G& g) {
        g.strokeColor = 0x99FFFF;
        g.alpha = 0.5;
        g.strokeSize = 5;
        if (_select == kLevelRow) {
            g.drawRect(280, 55, 273, 200);
        } else if (_select == kPlayer1Row) {
            g.drawRect(154, 303, 120, 90);
        } else if (_select == kPlayer2Row) {
            g.drawRect(557, 303, 120, 90);
        } else if (_select == kStartRow) {
            g.beginDrawPolygon();
            g.addPointToPolygon(350, 480);
            g.addPointToPolygon(410, 435);
            g.addPointToPolygon(470, 480);
            g.addPointToPolygon(410, 520);
            g.endDrawingPolygon();
        } else if (_select == kLivesRow) {
            g.drawRect(381, 390, 58, 30);
        }
        std::shared_ptr<BitmapFont> font = getFont(ids::font::kTitle);
        if (!font) return;
        g.setFont(font);
        g.drawString("lives", 384, 405);
    }

    // --- attribute writes ------------------------------------------------------------------

    void setLock(bool on) {
        _scenemove = on;
        propertyChanged("_scenemove", _scenemove);
    }
    void setPressed(bool on) {
        _pressed = on;
        propertyChanged("_pressed", _pressed);
    }
    void setSelect(double row) {
        _select = row;
        propertyChanged("_select", _select);
    }
    void setLives(double lives) {
        _lives = lives;
        propertyChanged("_lives", _lives);
    }
    void setPlayer(int player, double choice) {
        if (player == 1) {
            _player1 = choice;
            propertyChanged("_player1", _player1);
        } else {
            _player2 = choice;
            propertyChanged("_player2", _player2);
        }
    }
    void setNextScene(int id) {
        _nextscene = GameModel::get()->scenes.get(id);
        propertyChanged("_nextscene", _nextscene);
    }
};

TARVEX_REGISTER_SCRIPT(Design_92_92_Sceneselect);

}  // namespace scripts
