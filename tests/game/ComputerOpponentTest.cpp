// The computer opponent on the versus-computer levels: what it looks at, which of
// player 2's controls it presses and for how long, its tempers, and what it does
// when a fighter is missing. Every case runs real steps: the rules run in the
// scene phase, before the physics, so the positions a case puts the fighters at
// are exactly the ones the rules read in the first step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "GameIds.h"
#include "tests/TestNames.h"

namespace tarvex::test {
namespace {

// Player 2's controls, as the fighters' data names them: jump, fire, left, right,
// grenade, drop.
const char* const kP2Controls[] = {"W", "F", "A", "D", "C", "S"};

// The P2 controls that are down, in the order above ("W D").
std::string p2Down() {
    std::string out;
    for (const char* c : kP2Controls)
        if (Input::isDown(c)) out += (out.empty() ? "" : " ") + std::string(c);
    return out;
}

// What the engine logged after the first `from` lines. A class that the data
// names but that this build lacks is reported where it is first made ("no
// script class"); those lines belong to other parts of the game and are left out.
std::vector<std::string> logSince(const GameHarness& game, std::size_t from) {
    std::vector<std::string> out;
    for (std::size_t i = from; i < game.log().size(); ++i)
        if (game.log()[i].rfind("Warning: no script class ", 0) != 0) out.push_back(game.log()[i]);
    return out;
}

// The intervals in which each P2 control was down, as "D 2-102, W 1-26": down
// after step `from`, up again after step `to` ("open" while still down).
class Timeline {
public:
    void sample(int step) {
        for (const char* c : kP2Controls) {
            bool down = Input::isDown(c);
            int& o = open_.try_emplace(c, -1).first->second;
            if (down && o < 0) o = step;
            if (!down && o >= 0) {
                holds_.push_back({o, c, std::to_string(step)});
                o = -1;
            }
        }
    }
    std::string str() const {
        auto all = holds_;
        for (const char* c : kP2Controls) {
            auto it = open_.find(c);
            if (it != open_.end() && it->second >= 0) all.push_back({it->second, c, "open"});
        }
        std::sort(all.begin(), all.end(), [](const Hold& a, const Hold& b) {
            return a.from != b.from ? a.from < b.from : a.control < b.control;
        });
        std::string out;
        for (const auto& h : all)
            out += (out.empty() ? "" : ", ") + h.control + " " + std::to_string(h.from) + "-" + h.to;
        return out;
    }

private:
    struct Hold {
        int from;
        std::string control;
        std::string to;
    };
    std::map<std::string, int> open_;
    std::vector<Hold> holds_;
};

// A versus-computer match of the fighters of choice 1. The AI is made quiet
// before the first step: no playing rule on, no crates and no jump points; a case
// turns on what it is about.
class ComputerMatch {
public:
    explicit ComputerMatch(int sceneId = scene::kLevel1Single, Value temper = 1, Value onePlayer = true,
                           int p1Choice = 1, int p2Choice = 1) {
        GameHarness::setAttr("1player", onePlayer);
        GameHarness::setAttr("Versusmode", true);
        GameHarness::setAttr("player2AI", temper);
        GameHarness::setAttr("Lives", 3);
        game.startMatch(sceneId, p1Choice, p2Choice);
    }

    Script* ai() const { return game.engine().sceneBehaviour("AI"); }
    Value flag(const char* name) const { return ai()->getAttribute(name); }
    void setFlag(const char* name, const Value& v) const { ai()->setAttribute(name, v); }
    Actor* p1() const { return game.fighter(1); }
    Actor* p2() const { return game.fighter(2); }

    // The run request standing: "right", "left" or "".
    std::string request() const {
        if (flag("_runningright").isTrue()) return "right";
        if (flag("_runningleft").isTrue()) return "left";
        return "";
    }

    // No playing rule and nothing to go for or flee from; the locks as they are.
    void quiet() {
        setFlag("_run", false);
        setFlag("_agro", false);
        for (int t : {type::kCrate, type::kAIJumpPoint, type::kHealthBox, type::kGrenadeP1, type::kGrenadeP2,
                      type::kExplosion, type::kSlowMonster, type::kPistolBulletP1})
            game.removeAll(t);
    }

    static void put(Actor* a, double x, double y) {
        a->setXY(x, y);
        a->setXVelocity(0);
        a->setYVelocity(0);
    }
    static void face(Actor* fighter, const Value& right) {
        if (!right.isNull()) GameHarness::setValue(fighter, "Control", "_FacingRight", right);
    }
    // An actor of the type with its centre at (xc, yc), at rest.
    static Actor* make(int typeId, double xc, double yc) {
        Actor* a = Script::createRecycledActor(Script::getActorType(typeId), 0, 0, Script::MIDDLE);
        put(a, xc - a->getWidth() / 2, yc - a->getHeight() / 2);
        return a;
    }

    GameHarness game;
};

// --- playing: the timid and the aggressive rules -------------------------------------------------

struct PlayCase {
    const char* name;
    bool run, agro;
    double aiX, aiY, pX, pY;  // top-left corners
    Value aiFacing, pFacing;  // "_FacingRight"; nothing keeps the fighter's own
    const char* gun;          // the animation player 2's gun shows; "" keeps it
    Value grenades;           // "GAmmo2"
    const char* request;      // after one step
    const char* down;         // P2 controls down after one step
};
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class Playing : public ::testing::TestWithParam<PlayCase> {};

TEST_P(Playing, OneStepAsksPressesAndLocks) {
    const PlayCase& c = GetParam();
    ComputerMatch m;
    m.quiet();
    m.setFlag("_run", c.run);
    m.setFlag("_agro", c.agro);
    ComputerMatch::put(m.p2(), c.aiX, c.aiY);
    ComputerMatch::put(m.p1(), c.pX, c.pY);
    ComputerMatch::face(m.p2(), c.aiFacing);
    ComputerMatch::face(m.p1(), c.pFacing);
    if (*c.gun) m.game.gun(2)->setAnimation(std::string(c.gun));
    GameHarness::setAttr("GAmmo2", c.grenades);

    m.game.step();
    EXPECT_EQ(m.request(), c.request);
    const std::string down = p2Down();
    EXPECT_EQ(down, c.down);
    EXPECT_EQ(m.flag("_fire"), Value(down.find('F') != std::string::npos)) << "the fire lock goes with the press";
    EXPECT_EQ(m.flag("_grenade"), Value(down.find('C') != std::string::npos));
    EXPECT_EQ(m.flag("_command"), Value(false)) << "playing sets no busy lock";
}

// On Level1single (832 px wide, so the left half ends at 416). P2 starts facing
// left, P1 right.
INSTANTIATE_TEST_SUITE_P(
    Rules, Playing,
    ::testing::Values(
        // Timid, player on the left half.
        PlayCase{"timid_player_left_of_it_flees_right", true, false, 300, 300, 100, 300, {}, {}, "", 3, "right", ""},
        PlayCase{"timid_back_shot_turns_first", true, false, 100, 300, 300, 300, false, true, "", 3, "", "D"},
        PlayCase{"timid_back_shot_facing_fires", true, false, 100, 300, 300, 300, true, true, "", 3, "", "F"},
        PlayCase{"timid_player_facing_it_flees_left", true, false, 100, 300, 300, 300, true, false, "", 3, "left", ""},
        PlayCase{"timid_level_in_x_facing_away_no_shot", true, false, 200, 300, 200, 300, true, true, "", 3, "", ""},
        PlayCase{"timid_level_in_x_facing_it_flees_left", true, false, 200, 300, 200, 300, true, false, "", 3, "left",
                 ""},
        PlayCase{"timid_height_39_acts", true, false, 300, 339, 100, 300, {}, {}, "", 3, "right", ""},
        PlayCase{"timid_height_40_nothing", true, false, 300, 340, 100, 300, {}, {}, "", 3, "", ""},
        // Timid, player on the right half.
        PlayCase{"timid_right_half_flees_left", true, false, 500, 300, 600, 300, {}, {}, "", 3, "left", ""},
        PlayCase{"timid_right_half_back_shot_turns", true, false, 700, 300, 500, 300, true, false, "", 3, "", "A"},
        PlayCase{"timid_right_half_back_shot_fires", true, false, 700, 300, 500, 300, false, false, "", 3, "", "F"},
        PlayCase{"timid_right_half_player_facing_it", true, false, 700, 300, 500, 300, {}, true, "", 3, "right", ""},
        PlayCase{"timid_right_half_level_in_x_no_shot", true, false, 600, 300, 600, 300, false, false, "", 3, "", ""},
        // Timid from afar: a corner distance of exactly 500 is far.
        PlayCase{"timid_far_500_weapon_1_left_nothing", true, false, 600, 300, 100, 300, false, {}, "1", 3, "", ""},
        PlayCase{"timid_far_500_weapon_1_right_nothing", true, false, 600, 300, 100, 300, false, {}, "5", 3, "", ""},
        PlayCase{"timid_far_500_facing_away_steps_right", true, false, 600, 300, 100, 300, true, {}, "0", 3, "", "D"},
        PlayCase{"timid_far_500_facing_it_fires", true, false, 600, 300, 100, 300, false, {}, "0", 3, "", "F"},
        PlayCase{"timid_near_499_flees", true, false, 599, 300, 100, 300, false, {}, "0", 3, "right", ""},
        PlayCase{"timid_far_right_half_steps_left", true, false, 100, 300, 700, 300, false, {}, "4", 3, "", "A"},
        PlayCase{"timid_far_right_half_fires", true, false, 100, 300, 700, 300, true, {}, "4", 3, "", "F"},
        PlayCase{"timid_far_height_40_nothing", true, false, 600, 340, 100, 300, false, {}, "0", 3, "", ""},
        // Aggressive, same height: a corner distance above 300 runs at the player.
        PlayCase{"agro_301_runs_and_fires_facing", false, true, 100, 300, 401, 300, true, {}, "4", 3, "right", "F"},
        PlayCase{"agro_301_facing_away_no_shot", false, true, 100, 300, 401, 300, false, {}, "0", 3, "right", ""},
        PlayCase{"agro_301_left_fires_facing", false, true, 401, 300, 100, 300, false, {}, "0", 3, "left", "F"},
        PlayCase{"agro_301_facing_not_a_boolean", false, true, 100, 300, 401, 300, "yes", {}, "4", 3, "right", ""},
        PlayCase{"agro_301_weapon_1_no_shot", false, true, 100, 300, 401, 300, true, {}, "5", 3, "right", ""},
        // At 300 or closer it fights in place.
        PlayCase{"agro_300_fires_and_throws", false, true, 100, 300, 400, 300, true, {}, "4", 3, "", "F C"},
        PlayCase{"agro_300_turns_first", false, true, 100, 300, 400, 300, false, {}, "0", 3, "", "D"},
        PlayCase{"agro_300_left_turns_first", false, true, 400, 300, 100, 300, true, {}, "4", 3, "", "A"},
        PlayCase{"agro_300_left_fires_and_throws", false, true, 400, 300, 100, 300, false, {}, "0", 3, "", "F C"},
        PlayCase{"agro_300_no_grenades_left", false, true, 100, 300, 400, 300, true, {}, "4", 0, "", "F"},
        PlayCase{"agro_300_grenades_not_a_number", false, true, 100, 300, 400, 300, true, {}, "4", "3", "", "F"},
        PlayCase{"agro_level_in_x_counts_as_right", false, true, 200, 300, 200, 300, false, {}, "0", 3, "", "D"},
        PlayCase{"agro_height_39_fights", false, true, 100, 339, 300, 300, true, {}, "4", 3, "", "F C"},
        // Aggressive, 40 px or more apart in height.
        PlayCase{"agro_player_40_higher_runs_under", false, true, 100, 340, 300, 300, true, {}, "4", 3, "right", ""},
        PlayCase{"agro_player_40_lower_drops", false, true, 300, 300, 100, 340, true, {}, "4", 3, "left", "S"},
        // Both tempers at once: the timid rule first, then the aggressive one.
        PlayCase{"both_back_shot_then_run_at_it", true, true, 100, 300, 401, 300, true, true, "4", 3, "right", "F"}),
    testnames::ByName());

// --- seeing: shots, jump points, grenades, explosions, pick-ups, monsters -------------------------------

struct Thing {
    int type;
    double dx, dy;  // its centre less the opponent's
};

struct SeeCase {
    const char* name;
    bool run, agro;
    std::vector<Thing> things;  // made in this order
    double pDx, pDy;            // the player's corner less the opponent's
    Value aiFacing;
    Value ammo;  // "Ammo2"
    std::vector<std::pair<const char*, bool>> preset;
    const char* request;
    const char* down;
    bool command, jump;  // after one step
};
void PrintTo(const SeeCase& c, std::ostream* os) { *os << c.name; }

class Seeing : public ::testing::TestWithParam<SeeCase> {};

TEST_P(Seeing, OneStepAsksPressesAndLocks) {
    const SeeCase& c = GetParam();
    ComputerMatch m;
    m.quiet();
    m.setFlag("_run", c.run);
    m.setFlag("_agro", c.agro);
    for (const auto& [name, on] : c.preset) m.setFlag(name, on);
    constexpr double kX = 300, kY = 300;  // the opponent's corner; its centre is 16 and 20 px in
    ComputerMatch::put(m.p2(), kX, kY);
    ComputerMatch::put(m.p1(), kX + c.pDx, kY + c.pDy);
    ComputerMatch::face(m.p2(), c.aiFacing);
    GameHarness::setAttr("Ammo2", c.ammo);
    for (const Thing& t : c.things) ComputerMatch::make(t.type, m.p2()->getXCenter() + t.dx, m.p2()->getYCenter() + t.dy);

    m.game.step();
    EXPECT_EQ(m.request(), c.request);
    EXPECT_EQ(p2Down(), c.down);
    EXPECT_EQ(m.flag("_command"), Value(c.command));
    EXPECT_EQ(m.flag("_jump"), Value(c.jump));
}

// The player stands 100 px above the opponent unless a case says otherwise, so
// the timid rule keeps still.
INSTANTIATE_TEST_SUITE_P(
    Rules, Seeing,
    ::testing::Values(
        // Rule 1: a shot of player 1 closer than 100 px and less than 20 px off in height.
        SeeCase{"shot_99_jumped", true, false, {{type::kPistolBulletP1, 99, 0}}, 0, -100, {}, 30, {}, "", "W", false, true},
        SeeCase{"shot_100_not", true, false, {{type::kPistolBulletP1, 100, 0}}, 0, -100, {}, 30, {}, "", "", false, false},
        SeeCase{"shot_19_below_jumped", true, false, {{type::kPistolBulletP1, 60, 19}}, 0, -100, {}, 30, {}, "", "W", false, true},
        SeeCase{"shot_19_above_jumped", true, false, {{type::kPistolBulletP1, 60, -19}}, 0, -100, {}, 30, {}, "", "W", false, true},
        SeeCase{"shot_20_below_not", true, false, {{type::kPistolBulletP1, 60, 20}}, 0, -100, {}, 30, {}, "", "", false, false},
        SeeCase{"shot_while_jumping_not", true, false, {{type::kPistolBulletP1, 60, 0}}, 0, -100, {}, 30, {{"_jump", true}}, "", "", false, true},
        // Rule 3: jump points. Its request is carried out by rules 4 and 5 in the same step.
        SeeCase{"point_99_timid_jumps_towards", true, false, {{type::kAIJumpPoint, 99, 0}}, 0, -100, {}, 30, {}, "", "W D", false, true},
        SeeCase{"point_100_timid_not", true, false, {{type::kAIJumpPoint, 100, 0}}, 0, -100, {}, 30, {}, "", "", false, false},
        SeeCase{"point_left_timid", true, false, {{type::kAIJumpPoint, -60, 30}}, 0, -100, {}, 30, {}, "", "W A", false, true},
        SeeCase{"point_agro_player_40_higher", false, true, {{type::kAIJumpPoint, 50, 0}}, 0, -40, {}, 30, {}, "", "W D", true, true},
        SeeCase{"point_agro_player_39_higher_fights", false, true, {{type::kAIJumpPoint, 50, 0}}, 0, -39, false, 30, {}, "", "D", false, false},
        SeeCase{"point_busy_not", true, false, {{type::kAIJumpPoint, 50, 0}}, 0, -100, {}, 30, {{"_command", true}}, "", "", true, false},
        // Rules 8 to 10: grenades within 100 px and explosions within 150 px, whatever the locks.
        SeeCase{"grenade_p1_60_right_flees_left", true, false, {{type::kGrenadeP1, 60, 0}}, 0, -100, {}, 30, {}, "left", "W A", true, true},
        SeeCase{"grenade_p2_60_left_flees_right", true, false, {{type::kGrenadeP2, -60, 0}}, 0, -100, {}, 30, {}, "right", "W D", true, true},
        SeeCase{"grenade_100_not", true, false, {{type::kGrenadeP2, 100, 0}}, 0, -100, {}, 30, {}, "", "", false, false},
        SeeCase{"grenade_despite_locks", true, false, {{type::kGrenadeP2, 60, 0}}, 0, -100, {}, 30, {{"_command", true}, {"_jump", true}}, "left", "W A", true, true},
        SeeCase{"explosion_140_flees", true, false, {{type::kExplosion, 140, 0}}, 0, -100, {}, 30, {}, "left", "W A", true, true},
        SeeCase{"explosion_150_not", true, false, {{type::kExplosion, 150, 0}}, 0, -100, {}, 30, {}, "", "", false, false},
        // Rules 11 to 13: pick-ups.
        SeeCase{"health_box_40_goes_right", true, false, {{type::kHealthBox, 40, 0}}, 0, -100, {}, 30, {}, "right", "", true, false},
        SeeCase{"health_box_50_not", true, false, {{type::kHealthBox, 50, 0}}, 0, -100, {}, 30, {}, "", "", false, false},
        SeeCase{"crate_40_goes_left", true, false, {{type::kCrate, -40, 0}}, 0, -100, {}, 30, {}, "left", "", true, false},
        SeeCase{"health_box_before_crates", true, false, {{type::kHealthBox, 40, 0}, {type::kCrate, -40, 0}}, 0, -100, {}, 0, {}, "right", "", true, false},
        SeeCase{"health_box_busy_not", true, false, {{type::kHealthBox, 40, 0}}, 0, -100, {}, 30, {{"_command", true}}, "", "", true, false},
        SeeCase{"no_ammo_last_crate_far_runs_away", true, false, {{type::kCrate, 200, 0}, {type::kCrate, 500, 0}}, 0, -100, {}, 0, {}, "left", "", true, false},
        SeeCase{"no_ammo_last_crate_near_goes_to_it", true, false, {{type::kCrate, 500, 0}, {type::kCrate, 200, 0}}, 0, -100, {}, 0, {}, "right", "", true, false},
        SeeCase{"no_ammo_crate_499_left_goes_to_it", true, false, {{type::kCrate, -499, 0}}, 0, -100, {}, 0, {}, "left", "", true, false},
        SeeCase{"ammo_not_a_number_not", true, false, {{type::kCrate, 200, 0}}, 0, -100, {}, "0", {}, "", "", false, false},
        SeeCase{"ammo_left_not", true, false, {{type::kCrate, 200, 0}}, 0, -100, {}, 1, {}, "", "", false, false},
        // Rule 15: monsters.
        SeeCase{"monster_150_right_turns", true, false, {{type::kSlowMonster, 150, 0}}, 0, -100, false, 30, {}, "", "D", false, false},
        SeeCase{"monster_150_right_fires", true, false, {{type::kSlowMonster, 150, 0}}, 0, -100, true, 30, {}, "", "F", false, false},
        SeeCase{"monster_150_left_turns", true, false, {{type::kSlowMonster, -150, 0}}, 0, -100, true, 30, {}, "", "A", false, false},
        SeeCase{"monster_150_left_fires", true, false, {{type::kSlowMonster, -150, 0}}, 0, -100, false, 30, {}, "", "F", false, false},
        SeeCase{"monster_80_flees", true, false, {{type::kSlowMonster, 80, 0}}, 0, -100, {}, 30, {}, "left", "W A", true, true},
        SeeCase{"monster_200_not", true, false, {{type::kSlowMonster, 200, 0}}, 0, -100, true, 30, {}, "", "", false, false},
        SeeCase{"monster_busy_not", true, false, {{type::kSlowMonster, 150, 0}}, 0, -100, true, 30, {{"_command", true}}, "", "", true, false}),
    testnames::ByName());

// --- how long each press lasts ---------------------------------------------------------------------

struct HoldCase {
    const char* name;
    std::function<void(ComputerMatch&)> setUp;  // what the first step sees
    const char* holds;  // the P2 controls' intervals over 120 steps (see Timeline)
};
void PrintTo(const HoldCase& c, std::ostream* os) { *os << c.name; }

class Holding : public ::testing::TestWithParam<HoldCase> {};

// After the first step the opponent is made quiet, so what follows is what the
// first step started.
TEST_P(Holding, EachPressIsLetGoByItsOwnTimer) {
    const HoldCase& c = GetParam();
    ComputerMatch m;
    m.quiet();
    c.setUp(m);
    Timeline timeline;
    for (int s = 1; s <= 120; ++s) {
        m.game.step();
        if (s == 1) m.quiet();
        timeline.sample(s);
    }
    EXPECT_EQ(timeline.str(), c.holds);
    EXPECT_EQ(m.flag("_fire"), Value(false));
    EXPECT_EQ(m.flag("_jump"), Value(false));
    EXPECT_EQ(m.flag("_command"), Value(false));
}

void timid(ComputerMatch& m, double aiX, double pX, Value aiFacing, Value pFacing) {
    m.setFlag("_run", true);
    ComputerMatch::put(m.p2(), aiX, 408);
    ComputerMatch::put(m.p1(), pX, 408);
    ComputerMatch::face(m.p2(), aiFacing);
    ComputerMatch::face(m.p1(), pFacing);
}
void agro(ComputerMatch& m, double aiX, double aiY, double pX, double pY, Value aiFacing) {
    m.setFlag("_agro", true);
    ComputerMatch::put(m.p2(), aiX, aiY);
    ComputerMatch::put(m.p1(), pX, pY);
    ComputerMatch::face(m.p2(), aiFacing);
}
void near(ComputerMatch& m, int typeId, double dx, Value aiFacing = {}) {
    m.setFlag("_run", true);
    ComputerMatch::put(m.p2(), 300, 408);
    ComputerMatch::put(m.p1(), 300, 120);
    ComputerMatch::face(m.p2(), aiFacing);
    ComputerMatch::make(typeId, m.p2()->getXCenter() + dx, m.p2()->getYCenter());
}

INSTANTIATE_TEST_SUITE_P(
    Presses, Holding,
    ::testing::Values(
        // The run request of step 1 is carried out in step 2 and held 1000 ms.
        HoldCase{"run_request_1000ms", [](ComputerMatch& m) { timid(m, 300, 100, {}, {}); }, "D 2-102"},
        // A 50 ms turn, then the shot, held 100 ms.
        HoldCase{"turn_then_shot", [](ComputerMatch& m) { timid(m, 100, 300, false, true); }, "D 1-6, F 6-16"},
        // From afar: 100 ms away, 50 ms back, then the shot.
        HoldCase{"step_away_turn_and_shoot", [](ComputerMatch& m) { timid(m, 600, 100, true, {}); },
                 "D 1-11, A 11-16, F 16-26"},
        // Fire 100 ms, grenade 50 ms.
        HoldCase{"shot_and_grenade", [](ComputerMatch& m) { agro(m, 100, 408, 350, 408, true); }, "C 1-6, F 1-11"},
        // Drop 50 ms, with the run request towards the player below.
        HoldCase{"drop_through", [](ComputerMatch& m) { agro(m, 300, 312, 100, 408, true); }, "S 1-6, A 2-102"},
        // A jump with a request: up 250 ms, the direction 1000 ms; the request,
        // pressed again by rule 4 (in step 2 after a flight, in step 1 after a jump
        // point), ends with the first release.
        HoldCase{"flee_jump", [](ComputerMatch& m) { near(m, type::kGrenadeP2, 60); }, "A 1-101, W 1-26"},
        HoldCase{"jump_point", [](ComputerMatch& m) { near(m, type::kAIJumpPoint, -60); }, "A 1-101, W 1-26"},
        HoldCase{"dodge_without_request", [](ComputerMatch& m) { near(m, type::kPistolBulletP1, 60); }, "W 1-26"},
        // Monsters: fire held 200 ms, after a 50 ms turn when needed.
        HoldCase{"monster_fire_200ms", [](ComputerMatch& m) { near(m, type::kSlowMonster, 150, true); }, "F 1-21"},
        HoldCase{"monster_turn_then_fire", [](ComputerMatch& m) { near(m, type::kSlowMonster, 150, false); },
                 "D 1-6, F 6-26"}),
    testnames::ByName());

// --- the gate and the tempers ---------------------------------------------------------------------

struct GateCase {
    const char* name;
    Value onePlayer;
};
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

class Gate : public ::testing::TestWithParam<GateCase> {};

TEST_P(Gate, WithoutOnePlayerTrueNothingIsPressed) {
    ComputerMatch m(scene::kLevel1Single, 3, GetParam().onePlayer);
    EXPECT_EQ(m.flag("_AIplayer"), Value()) << "no fighter is looked up";
    EXPECT_EQ(m.flag("_run"), Value(false));
    const double x = m.p2()->getXExact();
    for (int s = 1; s <= 1000; ++s) {
        m.game.step();
        ASSERT_EQ(p2Down(), "") << "step " << s;
    }
    EXPECT_NEAR(m.p2()->getXExact(), x, 0.01) << "player 2 stays where it was put";
    EXPECT_TRUE(m.game.created(type::kPistolBulletP2).empty());
}

INSTANTIATE_TEST_SUITE_P(Modes, Gate,
                         ::testing::Values(GateCase{"two_players", false}, GateCase{"missing", Value()},
                                           GateCase{"text", "true"}, GateCase{"number", 1}),
                         testnames::ByName());

struct TemperCase {
    const char* name;
    Value temper;
    // The mode flags over the first, second and third 5 s: timid, aggressive.
    std::pair<bool, bool> flags[3];
};
void PrintTo(const TemperCase& c, std::ostream* os) { *os << c.name; }

class Tempers : public ::testing::TestWithParam<TemperCase> {};

TEST_P(Tempers, ChooseTheModeFlagsForEachFiveSeconds) {
    const TemperCase& c = GetParam();
    ComputerMatch m(scene::kLevel1Single, c.temper);
    ASSERT_EQ(m.game.now(), 0u);
    for (int s = 1; s <= 1100; ++s) {
        // Both fighters kept in view, whatever the opponent does.
        ComputerMatch::put(m.p1(), 100, 300);
        ComputerMatch::put(m.p2(), 600, 300);
        m.game.step();
        const auto& [run, agro] = c.flags[s < 500 ? 0 : s < 1000 ? 1 : 2];
        ASSERT_EQ(m.flag("_run"), Value(run)) << "step " << s;
        ASSERT_EQ(m.flag("_agro"), Value(agro)) << "step " << s;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Temper, Tempers,
    ::testing::Values(TemperCase{"timid", 1, {{true, false}, {true, false}, {true, false}}},
                      TemperCase{"split", 2, {{true, false}, {false, true}, {true, false}}},
                      TemperCase{"agro", 3, {{true, true}, {true, true}, {true, true}}},
                      TemperCase{"other_number_is_timid", 7, {{true, false}, {true, false}, {true, false}}},
                      TemperCase{"text_is_timid", "3", {{true, false}, {true, false}, {true, false}}}),
    testnames::ByName());

// --- the locks over time ----------------------------------------------------------------------------------

// Aggressive play in place: player 1 300 px to the right at the same height,
// the opponent facing it; both put back at rest before every step.
class InPlace : public ::testing::Test {
protected:
    void SetUp() override {
        m.quiet();
        m.setFlag("_agro", true);
    }
    void stepInPlace(double grenades) {
        ComputerMatch::put(m.p2(), 100, 408);
        ComputerMatch::put(m.p1(), 400, 408);
        ComputerMatch::face(m.p2(), true);
        GameHarness::setAttr("GAmmo2", grenades);
        GameHarness::setAttr("Health", 20);
        for (int t : {type::kGrenadeP2, type::kExplosion}) m.game.removeAll(t);
        m.game.step();
    }
    ComputerMatch m;
};

TEST_F(InPlace, FirePressedAtMostOncePer100ms) {
    std::vector<int> presses;
    for (int s = 1; s <= 100; ++s) {
        stepInPlace(0);
        if (Input::isPressed("F")) presses.push_back(s);
    }
    EXPECT_EQ(presses, (std::vector<int>{1, 11, 21, 31, 41, 51, 61, 71, 81, 91}));
    EXPECT_FALSE(m.game.created(type::kPistolBulletP2).empty()) << "the fighter fires";
}

TEST_F(InPlace, OneGrenadeUntilTheFirst20sTimerClearsTheLock) {
    std::vector<int> throws;
    for (int s = 1; s <= 2001; ++s) {
        stepInPlace(3);
        if (Input::isPressed("C")) throws.push_back(s);
        if (s < 2001) {
            ASSERT_EQ(m.flag("_grenade"), Value(true)) << "step " << s;
        }
        if (s == 1000) {
            EXPECT_GE(m.game.engine().pendingTimers(), 1000u) << "one 20 s timer per close-range step";
        }
    }
    EXPECT_EQ(throws, (std::vector<int>{1, 2001}));
}

// --- real play on two levels -------------------------------------------------------------------------------

struct Arena {
    const char* name;
    int scene;
    double floorY;                // a fighter's y standing on the floor
    double shooterX, targetX;     // on the floor, with room above the target to jump
    double backX;                 // on the floor; 100 px to its right is still the left half
    double highX, highY;          // on a ledge far above the floor
    double pointXc, pointYc;      // a jump point of the level, and a place on the floor near it
    double nearPointX;
    double crateFromX, crateX;    // a crate on the floor within reach
};
void PrintTo(const Arena& a, std::ostream* os) { *os << a.name; }

const Arena kArenas[] = {
    {"Level1single", scene::kLevel1Single, 408, 250, 600, 100, 620, 120, 112, 432, 140, 400, 200},
    {"Level4single", scene::kLevel4Single, 472, 400, 700, 20, 440, 184, 144, 496, 100, 700, 790},
};

class RealPlay : public ::testing::TestWithParam<Arena> {
protected:
    void SetUp() override {
        m = std::make_unique<ComputerMatch>(GetParam().scene);
        m->quiet();
        startLog = m->game.log().size();
    }
    // Both fighters at rest at those places, settled.
    void place(double p1x, double p1y, double p2x, double p2y) {
        ComputerMatch::put(m->p1(), p1x, p1y);
        ComputerMatch::put(m->p2(), p2x, p2y);
        m->game.step(20);
    }
    std::vector<std::string> newLog() const { return logSince(m->game, startLog); }
    std::unique_ptr<ComputerMatch> m;
    std::size_t startLog = 0;
};

TEST_P(RealPlay, JumpsOverAShotAtItsHeight) {
    const Arena& a = GetParam();
    place(a.shooterX, a.floorY, a.targetX, a.floorY);
    ComputerMatch::face(m->p1(), true);
    const std::uint64_t since = m->game.now();
    m->game.press("L");
    m->game.step();
    m->game.release("L");
    ASSERT_EQ(m->game.created(type::kPistolBulletP1, since).size(), 1u);
    double highest = m->p2()->getY();
    for (int s = 0; s < 150; ++s) {
        m->game.step();
        highest = std::min(highest, m->p2()->getY());
    }
    EXPECT_LT(highest, a.floorY - 40) << "player 2 jumped";
    EXPECT_EQ(GameHarness::attr("Health2"), Value(20)) << "the shot missed";
}

TEST_P(RealPlay, JumpsAtAJumpPoint) {
    const Arena& a = GetParam();
    m->setFlag("_run", true);
    ComputerMatch::make(type::kAIJumpPoint, a.pointXc, a.pointYc);
    place(a.highX, a.highY, a.nearPointX, a.floorY);
    double highest = m->p2()->getY();
    for (int s = 0; s < 60; ++s) {
        m->game.step();
        highest = std::min(highest, m->p2()->getY());
    }
    EXPECT_LT(highest, a.floorY - 20) << "player 2 left the floor";
}

TEST_P(RealPlay, OutOfAmmunitionFetchesACrate) {
    const Arena& a = GetParam();
    place(a.highX, a.highY, a.crateFromX, a.floorY);
    ComputerMatch::make(type::kCrate, a.crateX + 12, a.floorY + 28);
    GameHarness::setAttr("Ammo2", 0);
    int s = 0;
    while (s < 600 && GameHarness::attr("Ammo2") != Value(30)) {
        m->game.step();
        ++s;
    }
    EXPECT_EQ(GameHarness::attr("Ammo2"), Value(30)) << "player 2 reached the crate";
    EXPECT_TRUE(newLog().empty());
}

TEST_P(RealPlay, TimidShootsAtThePlayersBack) {
    const Arena& a = GetParam();
    place(a.backX + 100, a.floorY, a.backX, a.floorY);
    m->setFlag("_run", true);
    ComputerMatch::face(m->p1(), true);
    ComputerMatch::face(m->p2(), false);
    const std::uint64_t since = m->game.now();
    int s = 0;
    while (s < 200 && GameHarness::attr("Health") == Value(20)) {
        ComputerMatch::face(m->p1(), true);  // player 1 keeps its back to it
        m->game.step();
        ++s;
    }
    auto shots = m->game.created(type::kPistolBulletP2, since);
    ASSERT_FALSE(shots.empty());
    EXPECT_GT(shots.front().vx, 0) << "it turned to the right first";
    EXPECT_LT(GameHarness::attr("Health").asNumber(), 20) << "and hit player 1";
}

INSTANTIATE_TEST_SUITE_P(Levels, RealPlay, ::testing::ValuesIn(kArenas), testnames::ByName());

// --- with the arena's planks, health boxes and respawns --------------------------------------------

// Level1single's plank A is at x 64-160 with its top at y 352: a fighter stands
// on it at y 312, and on the floor below at y 408.
TEST(ComputerOpponent, AggressiveDropsThroughItsPlankToAPlayerBelow) {
    ComputerMatch m;
    m.quiet();
    ComputerMatch::put(m.p2(), 64, 300);
    ComputerMatch::put(m.p1(), 700, 120);
    m.game.step(60);
    ASSERT_NEAR(m.p2()->getY(), 312, 1) << "player 2 stands on its plank";
    ComputerMatch::put(m.p1(), 64, 408);
    m.setFlag("_agro", true);
    int s = 0;
    while (s < 50 && m.p2()->getY() < 330) {
        m.game.step();
        ++s;
    }
    EXPECT_GE(m.p2()->getY(), 330) << "player 2 dropped within 0.5 s";
    EXPECT_LT(m.p2()->getX(), 128) << "through the plank, not off its end";
}

TEST(ComputerOpponent, GoesForAHealthBoxThatFellNearIt) {
    ComputerMatch m;
    m.quiet();
    ComputerMatch::put(m.p1(), 700, 120);
    ComputerMatch::put(m.p2(), 20, 408);
    m.game.step(1600);  // the first box falls 15 s after the start and lands
    auto boxes = m.game.live(type::kHealthBox);
    ASSERT_EQ(boxes.size(), 1u);
    Actor* box = boxes.front();
    // Beside the box on what it lies on, centres 41 px apart.
    ComputerMatch::put(m.p2(), box->getX() - 45, box->getY() - 16);
    GameHarness::setAttr("Health2", 10);
    int s = 0;
    while (s < 100 && GameHarness::attr("Health2") == Value(10)) {
        m.game.step();
        ++s;
    }
    EXPECT_EQ(GameHarness::attr("Health2"), Value(15)) << "player 2 took the box";
    EXPECT_TRUE(m.game.live(type::kHealthBox).empty());
}

TEST(ComputerOpponent, PlaysOnAfterARespawn) {
    ComputerMatch m(scene::kLevel1Single, 3);
    const std::size_t startLog = m.game.log().size();
    m.game.step(100);
    Actor* p2 = m.p2();
    GameHarness::setAttr("Lives2", 3);
    GameHarness::setAttr("Health2", 0);
    m.game.step();
    ASSERT_EQ(GameHarness::attr("Lives2"), Value(2)) << "player 2 died";
    ASSERT_EQ(m.p2(), p2) << "and came back as the same fighter";
    EXPECT_EQ(m.flag("_AIplayer"), Value(p2));
    const double x = p2->getX();
    bool pressed = false, moved = false;
    for (int s = 0; s < 300; ++s) {
        m.game.step();
        pressed = pressed || !p2Down().empty();
        moved = moved || std::abs(p2->getX() - x) > 20;
    }
    EXPECT_TRUE(pressed && moved) << "the opponent goes on playing from the spawn spot";
    std::vector<std::string> log = logSince(m.game, startLog);
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST(ComputerOpponent, LosingItsLastLifeEndsTheMatchWithNothingHeld) {
    ComputerMatch m(scene::kLevel1Single, 3);
    const std::size_t startLog = m.game.log().size();
    m.game.step(100);
    GameHarness::setAttr("Lives2", 1);
    GameHarness::setAttr("Health2", 0);
    for (int s = 0; s < 300 && m.game.engine().currentSceneId() != scene::kMenu; ++s) m.game.step();
    ASSERT_EQ(m.game.engine().currentSceneId(), scene::kMenu);
    m.game.step(120);
    EXPECT_EQ(p2Down(), "");
    std::vector<std::string> log = logSince(m.game, startLog);
    EXPECT_TRUE(log.empty()) << log.front();
}

// --- missing fighters and leaving the match ---------------------------------------------------------------

struct MissingCase {
    const char* name;
    int p1Choice, p2Choice;
    std::function<void(ComputerMatch&)> setUp;  // before the first step
    std::function<void(ComputerMatch&)> after3;  // after step 3
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }

class Missing : public ::testing::TestWithParam<MissingCase> {};

// A grenade next to the opponent: it holds "W" and "A" at once.
void fleeSetUp(ComputerMatch& m) { near(m, type::kGrenadeP2, 60); }

TEST_P(Missing, NoFailureNoLogAndNothingLeftHeld) {
    const MissingCase& c = GetParam();
    ComputerMatch m(scene::kLevel1Single, 3, true, c.p1Choice, c.p2Choice);
    const std::size_t startLog = m.game.log().size();
    if (c.setUp) c.setUp(m);
    m.game.step(3);
    if (c.after3) c.after3(m);
    int lastDown = 0;
    for (int s = 4; s <= 600; ++s) {
        if (s % 50 == 0) m.game.press(s % 100 ? "left" : "right");
        m.game.step();
        if (!p2Down().empty()) lastDown = s;
    }
    EXPECT_LE(lastDown, 101) << "every press was let go within its time";
    EXPECT_EQ(p2Down(), "");
    std::vector<std::string> log = logSince(m.game, startLog);
    EXPECT_TRUE(log.empty()) << log.front();
}

INSTANTIATE_TEST_SUITE_P(
    Fighters, Missing,
    ::testing::Values(
        MissingCase{"no_player_2", 1, 0, nullptr, nullptr},
        MissingCase{"no_player_1", 0, 1, nullptr, nullptr},
        MissingCase{"player_2_recycled_holding_keys", 1, 1, fleeSetUp,
                    [](ComputerMatch& m) { Script::recycleActor(m.p2()); }},
        MissingCase{"player_1_recycled_holding_keys", 1, 1, fleeSetUp,
                    [](ComputerMatch& m) { Script::recycleActor(m.p1()); }}),
    testnames::ByName());

TEST(ComputerOpponent, AGunThatIsGoneShowsNoWeapon) {
    ComputerMatch m;
    m.quiet();
    m.setFlag("_run", true);
    const std::size_t startLog = m.game.log().size();
    Script::recycleActor(m.game.gun(2));
    ComputerMatch::put(m.p2(), 600, 300);
    ComputerMatch::put(m.p1(), 100, 300);
    ComputerMatch::face(m.p2(), false);
    m.game.step();
    EXPECT_EQ(p2Down(), "F") << "the far shot is taken, as with any weapon but 1";
    m.game.step(100);
    EXPECT_TRUE(logSince(m.game, startLog).empty());
}

TEST(ComputerOpponent, EscapeWhileHoldingKeysLeavesNothingHeldInTheMenu) {
    ComputerMatch m;
    m.quiet();
    fleeSetUp(m);
    m.game.step(3);
    ASSERT_EQ(p2Down(), "W A");
    m.game.press("Escape");
    for (int s = 0; s < 300 && m.game.engine().currentSceneId() != scene::kMenu; ++s) m.game.step();
    ASSERT_EQ(m.game.engine().currentSceneId(), scene::kMenu);
    EXPECT_EQ(p2Down(), "");
    EXPECT_EQ(m.game.engine().pendingTimers(), 0u);
    m.game.step(120);
    EXPECT_EQ(p2Down(), "");
}

// --- a minute of play ---------------------------------------------------------------------------------

struct SoakCase {
    const char* name;
    int scene;
    int temper;
};
void PrintTo(const SoakCase& c, std::ostream* os) { *os << c.name; }

class Soak : public ::testing::TestWithParam<SoakCase> {};

// Player 1 as a plain chaser: every second it runs 0.6 s towards player 2,
// hops when player 2 is higher, and then fires for 0.15 s.
void playerOne(GameHarness& game, int step) {
    Actor* p1 = game.fighter(1);
    Actor* p2 = game.fighter(2);
    const int t = step % 100;
    if (t == 0 && p1 && p2) game.press(p2->getX() > p1->getX() ? "right" : "left");
    if (t == 30 && p1 && p2 && p2->getY() < p1->getY() - 40) game.press("up");
    if (t == 31) game.release("up");
    if (t == 60) {
        game.release("right");
        game.release("left");
    }
    if (t == 70) game.press("L");
    if (t == 85) game.release("L");
}

// Both players' health is topped up when it runs low, so the minute is played out.
TEST_P(Soak, AMinuteOfPlayLogsNothingAndTheOpponentMovesFiresAndHits) {
    const SoakCase& c = GetParam();
    ComputerMatch m(c.scene, c.temper);
    const std::size_t startLog = m.game.log().size();
    m.game.step(50);
    ASSERT_NE(m.p2(), nullptr);
    const double startX = m.p2()->getX();
    double farthest = 0;
    bool p1Hurt = false;
    for (int s = 0; s < 6000; ++s) {
        playerOne(m.game, s);
        m.game.step();
        ASSERT_EQ(m.game.engine().currentSceneId(), c.scene) << "step " << s;
        if (GameHarness::attr("Health").asNumber() < 20) p1Hurt = true;
        for (const char* h : {"Health", "Health2"}) {
            if (GameHarness::attr(h).asNumber() < 5) GameHarness::setAttr(h, 20);
        }
        if (Actor* p2 = m.p2()) farthest = std::max(farthest, std::abs(p2->getX() - startX));
    }
    std::vector<std::string> log = logSince(m.game, startLog);
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_GT(farthest, 50) << "player 2 left its start";
    std::size_t shots = 0;
    for (int t : {type::kPistolBulletP2, type::kShotgunPelletP2, type::kRifleBulletP2, type::kMachineGunBulletP2})
        shots += m.game.created(t).size();
    EXPECT_GT(shots, 0u) << "player 2 fired";
    EXPECT_TRUE(p1Hurt) << "and hit player 1";
}

INSTANTIATE_TEST_SUITE_P(Matches, Soak,
                         ::testing::Values(SoakCase{"Level1single_timid", scene::kLevel1Single, 1},
                                           SoakCase{"Level1single_split", scene::kLevel1Single, 2},
                                           SoakCase{"Level1single_agro", scene::kLevel1Single, 3},
                                           SoakCase{"Level4single_timid", scene::kLevel4Single, 1},
                                           SoakCase{"Level4single_split", scene::kLevel4Single, 2},
                                           SoakCase{"Level4single_agro", scene::kLevel4Single, 3}),
                         testnames::ByName());

}  // namespace
}  // namespace tarvex::test
