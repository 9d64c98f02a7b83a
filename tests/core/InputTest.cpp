// Key edges (each press seen by exactly one step), simulated presses, gamepad
// buttons mapped onto controls, and the mouse-over states of an actor.

#include <ostream>

#include "Fixture.h"
#include "tests/TestNames.h"

namespace tarvex {
// How a failure shows a mouse-over state: by its number.
void PrintTo(MouseState s, std::ostream* os) { *os << "MouseState " << static_cast<int>(s); }
}  // namespace tarvex

namespace tarvex::coretest {
namespace {

using Strings = std::vector<std::string>;

// What one step saw of a control: p pressed, d down, r released.
std::string seenOf(const char* control) {
    Value c(control);
    std::string s;
    if (Script::isKeyPressed(c)) s += "p";
    if (Script::isKeyDown(c)) s += "d";
    if (Script::isKeyReleased(c)) s += "r";
    return s.empty() ? "-" : s;
}

class Keys : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        start();
        // Seen from the actor phase, after the scene listeners that simulate presses.
        sceneScript().addWhenUpdatedListener(actor(1), [this](double) { seen.push_back(seenOf(watched)); });
        sceneScript().addKeyStateListener(Value("up"), [this](bool p, bool r) {
            calls.push_back(std::string(p ? "P" : "") + (r ? "R" : "") + "@" + std::to_string(now()));
        });
    }
    const char* watched = "up";
    Strings seen;
    Strings calls;
};

TEST_F(Keys, APressIsSeenByExactlyOneStepEvenWhenAFrameRanNone) {
    Input::keyDown(38);
    EXPECT_EQ(engine().frame(5), 0);
    EXPECT_EQ(engine().frame(10), 1);
    EXPECT_EQ(engine().frame(10), 1);
    Input::keyUp(38);
    EXPECT_EQ(engine().frame(0), 0);
    EXPECT_EQ(engine().frame(20), 2);
    EXPECT_EQ(seen, (Strings{"pd", "d", "r", "-"}));
    EXPECT_EQ(calls, (Strings{"P@1", "R@3"}));
}

TEST_F(Keys, KeyRepeatMakesNoNewPress) {
    Input::keyDown(38);
    engine().step();
    Input::keyDown(38);
    Input::keyDown(38);
    engine().step();
    Input::keyDown(38);
    engine().step();
    EXPECT_EQ(seen, (Strings{"pd", "d", "d"}));
    EXPECT_EQ(calls, Strings{"P@1"});
}

TEST_F(Keys, PressAndReleaseBeforeOneStepAreBothSeenInIt) {
    Input::keyDown(38);
    Input::keyUp(38);
    steps(2);
    EXPECT_EQ(seen, (Strings{"pr", "-"}));
    EXPECT_EQ(calls, Strings{"PR@1"});
}

TEST_F(Keys, UnknownAndMissingControlNamesAreNeverDown) {
    Input::keyDown(38);
    engine().step();
    EXPECT_FALSE(Script::isKeyDown(Value("Up")));
    EXPECT_FALSE(Script::isKeyDown(Value()));
    EXPECT_FALSE(Script::isKeyPressed(Value()));
    Script::simulateKeyPress(Value());  // a control name that the data lacks
    Script::simulateKeyRelease(Value());
    EXPECT_TRUE(Script::isKeyDown(Value("up")));
}

TEST_F(Keys, SimulatedPressesDriveTheControlLikeKeys) {
    sceneScript().addWhenUpdatedListener(nullptr, [this](double) {
        if (now() == 2) Script::simulateKeyPress(Value("up"));
        if (now() == 3) Script::simulateKeyPress(Value("up"));  // already down: no new press
        if (now() == 5) Script::simulateKeyRelease(Value("up"));
    });
    steps(6);
    EXPECT_EQ(seen, (Strings{"-", "pd", "d", "d", "r", "-"}));
}

TEST_F(Keys, AKeyAndASimulatedPressHoldTheControlTogether) {
    Input::keyDown(38);
    engine().step();
    Script::simulateKeyPress(Value("up"));
    engine().step();
    Script::simulateKeyRelease(Value("up"));  // the key still holds it
    engine().step();
    Input::keyUp(38);
    engine().step();
    EXPECT_EQ(seen, (Strings{"pd", "d", "d", "r"}));
}

TEST_F(Keys, GamepadButtonsAreOffUntilEnabledThenDriveTheirControl) {
    Input::mapJoystickButton("0, 4", Value("up"));
    Input::padButton(0, 4, true);
    engine().step();
    Input::padButton(0, 4, false);
    engine().step();
    EXPECT_EQ(seen, (Strings{"-", "-"})) << "gamepads are off before enableJoystick";

    Input::enableJoystick();
    Input::enableJoystick();  // later calls change nothing
    Input::padButton(0, 4, true);
    engine().step();
    engine().step();
    Input::padButton(0, 4, false);
    engine().step();
    EXPECT_EQ(seen, (Strings{"-", "-", "pd", "d", "r"}));
    EXPECT_EQ(calls, (Strings{"P@3", "R@5"}));
}

TEST_F(Keys, AButtonDrivesTheControlItWasMappedToLast) {
    std::vector<int> anyKey;
    sceneScript().addAnyKeyPressedListener([&](const KeyEvent& e) { anyKey.push_back(e.keyCode); });
    Input::enableJoystick();
    Input::mapJoystickButton("1, 4", Value("up"));
    Input::mapJoystickButton("1, 4", Value("Down"));
    Input::mapJoystickButton("1, 4", Value("Down"));  // every level start maps again
    Input::padButton(1, 4, true);
    engine().step();
    EXPECT_EQ(seen, Strings{"-"});
    EXPECT_TRUE(Script::isKeyDown(Value("Down")));
    EXPECT_TRUE(Script::isKeyPressed(Value("Down")));
    EXPECT_TRUE(anyKey.empty()) << "any-key listeners hear the keyboard only";
    Input::padButton(0, 4, true);  // pad 0 has no mapping
    engine().step();
    EXPECT_EQ(seen, (Strings{"-", "-"}));
}

// --- mouse over an actor -----------------------------------------------------------------

enum class Do { Nothing, MoveOver, MoveAway, Press, Release, MoveOverAndPress, MoveAwayHeld };

struct MouseStep {
    Do action;
    MouseState state;
};

struct MouseCase {
    const char* name;
    std::vector<MouseStep> steps;
};

std::ostream& operator<<(std::ostream& os, const MouseCase& c) { return os << c.name; }

class MouseOver : public CoreTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MouseOver, StatesStepByStep) {
    start();
    Actor* box = actor(2);  // 20 x 10 at (100, 100)
    box->disableActorDrawing();  // a hidden actor still has mouse-over states
    std::vector<MouseState> states;
    sceneScript().addMouseOverActorListener(box, [&](MouseState s) { states.push_back(s); });
    Input::mouseMove(5, 5);
    std::vector<MouseState> expected;
    for (const MouseStep& s : GetParam().steps) {
        switch (s.action) {
        case Do::Nothing: break;
        case Do::MoveOver: Input::mouseMove(110, 105); break;
        case Do::MoveAway:
        case Do::MoveAwayHeld: Input::mouseMove(300, 300); break;
        case Do::Press: Input::mouseButton(true); break;
        case Do::Release: Input::mouseButton(false); break;
        case Do::MoveOverAndPress:
            Input::mouseMove(119, 109);
            Input::mouseButton(true);
            break;
        }
        engine().step();
        expected.push_back(s.state);
    }
    EXPECT_EQ(states, expected) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, MouseOver,
    ::testing::Values(
        MouseCase{"over, click, away",
                  {{Do::Nothing, MouseState::Outside},
                   {Do::MoveOver, MouseState::Entered},
                   {Do::Nothing, MouseState::Over},
                   {Do::Press, MouseState::Pressed},
                   {Do::Nothing, MouseState::Held},
                   {Do::Release, MouseState::Released},
                   {Do::Nothing, MouseState::Over},
                   {Do::MoveAway, MouseState::Exited},
                   {Do::Nothing, MouseState::Outside}}},
        MouseCase{"a press in the step of arrival gives Entered",
                  {{Do::MoveOverAndPress, MouseState::Entered},
                   {Do::Nothing, MouseState::Held},
                   {Do::Release, MouseState::Released}}},
        MouseCase{"pressed elsewhere, moved on held",
                  {{Do::Press, MouseState::Outside},
                   {Do::MoveOver, MouseState::Entered},
                   {Do::Nothing, MouseState::Held},
                   {Do::Release, MouseState::Released}}},
        MouseCase{"pressed over, released elsewhere",
                  {{Do::MoveOver, MouseState::Entered},
                   {Do::Press, MouseState::Pressed},
                   {Do::MoveAwayHeld, MouseState::Exited},
                   {Do::Release, MouseState::Outside},
                   {Do::Nothing, MouseState::Outside}}},
        MouseCase{"off and back on while held",
                  {{Do::MoveOver, MouseState::Entered},
                   {Do::Press, MouseState::Pressed},
                   {Do::MoveAwayHeld, MouseState::Exited},
                   {Do::MoveOver, MouseState::Entered},
                   {Do::Nothing, MouseState::Held},
                   {Do::Release, MouseState::Released}}}),
    testnames::ByName());

class MouseTests : public CoreTest {};

TEST_F(MouseTests, OverAndDownOnAnActor) {
    start();
    Actor* box = actor(2);
    Input::mouseMove(100, 100);
    engine().step();
    EXPECT_TRUE(box->isMouseOver()) << "the top-left pixel is inside";
    EXPECT_FALSE(box->isMouseDown());
    Input::mouseButton(true);
    engine().step();
    EXPECT_TRUE(box->isMouseDown());
    EXPECT_TRUE(Script::isMouseDown());
    Input::mouseMove(120, 105);
    engine().step();
    EXPECT_FALSE(box->isMouseOver()) << "x + width is outside";
    EXPECT_FALSE(box->isMouseDown());
    EXPECT_EQ(Script::getMouseX(), 120);
    EXPECT_EQ(Script::getMouseY(), 105);
}

}  // namespace
}  // namespace tarvex::coretest
