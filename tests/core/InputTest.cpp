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
    // The letters are added in a fixed order, so a step's entry compares as plain text: "pd" in
    // the step of the press, "d" while held, and "r" alone in the step of the release, when the
    // control no longer counts as down.
    Value c(control);
    std::string s;
    if (Script::isKeyPressed(c)) s += "p";
    if (Script::isKeyDown(c)) s += "d";
    if (Script::isKeyReleased(c)) s += "r";
    // An idle step still leaves an entry, so the position in `seen` gives the step.
    return s.empty() ? "-" : s;
}

// Records one control in two ways: `seen` by asking for its state in each step, `calls` by what
// the key-state listener is told. Tests compare both, since a press could be right in one and lost
// or doubled in the other.
class Keys : public ArenaTest {
protected:
    void SetUp() override {
        // Comes first, because the listeners below are added to the scene script and to actor 1.
        ArenaTest::SetUp();
        // Seen from the actor phase, after the scene listeners that simulate presses.
        sceneScript().addWhenUpdatedListener(actor(1), [this](double) { seen.push_back(seenOf(watched)); });
        // An entry names the edge and the step: "P@1" is a press reported in step 1, "R@3" a
        // release reported in step 3. Steps without an edge add nothing.
        sceneScript().addKeyStateListener(Value("up"), [this](bool p, bool r) {
            calls.push_back(std::string(p ? "P" : "") + (r ? "R" : "") + "@" + std::to_string(now()));
        });
    }
    // Read through `this` in each step rather than copied in SetUp.
    const char* watched = "up";
    Strings seen;
    Strings calls;
};

// The frame lengths fit a step of 10 with the rest carried over: 5 runs none, 5 + 10 runs one and
// leaves 5, and so does the next 10. The press arrives before a frame without a step and must wait
// for the first step that does run.
TEST_F(Keys, APressIsSeenByExactlyOneStepEvenWhenAFrameRanNone) {
    Input::keyDown(38);
    EXPECT_EQ(engine().frame(5), 0);
    EXPECT_EQ(engine().frame(10), 1);
    EXPECT_EQ(engine().frame(10), 1);
    Input::keyUp(38);
    // A frame that runs no step must not use up the release. The 20 after it makes 25 with the
    // rest, so two steps run: the first sees "r", the second "-".
    EXPECT_EQ(engine().frame(0), 0);
    EXPECT_EQ(engine().frame(20), 2);
    EXPECT_EQ(seen, (Strings{"pd", "d", "r", "-"}));
    EXPECT_EQ(calls, (Strings{"P@1", "R@3"}));
}

// A held key arrives as more keyDown calls with no keyUp between them. Only the first is an edge,
// however many come between two steps.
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

// A tap shorter than a step: each key, pad button and the mouse button changes
// at most once in a step, so the press is seen in one step and the release in
// the next, in the order they came; other keys and buttons do not wait.
struct TapCase {
    const char* name;
    // Runs in the test body once gamepads are on and the button is mapped, so a case holds nothing
    // but its events.
    std::function<void()> events;  // what arrives before the first step
    Strings seen;                  // "up" in each of four steps
    Strings calls;
};
// GoogleTest finds this by argument type, so it has to stay in the namespace of TapCase. Without
// it a failure would show the bytes of the struct.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// Keys already brings in the GoogleTest fixture base, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class Taps : public Keys, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, AreSpreadOverStepsOneChangeEach) {
    // Enabling and mapping go before the events, because pad presses that arrive while gamepads
    // are off are dropped.
    Input::enableJoystick();
    // The text names pad and button, the same pair that padButton takes as its first two
    // arguments.
    Input::mapJoystickButton("0, 4", Value("up"));
    GetParam().events();
    // Four steps are just enough for the longest case: two taps are four changes, one for each
    // step.
    steps(4);
    EXPECT_EQ(seen, GetParam().seen);
    EXPECT_EQ(calls, GetParam().calls);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    OneStepApart, Taps,
    ::testing::Values(
        TapCase{"key",
                [] {
                    Input::keyDown(38);
                    Input::keyUp(38);
                },
                {"pd", "r", "-", "-"},
                {"P@1", "R@2"}},
        TapCase{"pad_button",
                [] {
                    Input::padButton(0, 4, true);
                    Input::padButton(0, 4, false);
                },
                {"pd", "r", "-", "-"},
                {"P@1", "R@2"}},
        TapCase{"two_taps_in_order",
                [] {
                    // Down, up, down, up all wait for the same key and are taken one per step, so
                    // the second press shows in step 3 and is not merged with the first.
                    for (int i = 0; i < 2; ++i) {
                        Input::keyDown(38);
                        Input::keyUp(38);
                    }
                },
                {"pd", "r", "pd", "r"},
                {"P@1", "R@2", "P@3", "R@4"}},
        TapCase{"repeats_are_no_change",
                [] {
                    // The second keyDown finds the key already down and takes up no step of its
                    // own; otherwise the release would come in step 3 instead of step 2.
                    Input::keyDown(38);
                    Input::keyDown(38);
                    Input::keyUp(38);
                },
                {"pd", "r", "-", "-"},
                {"P@1", "R@2"}},
        TapCase{"other_keys_do_not_wait",  // "up" held by its key after a tap of another key
                [] {
                    // The tap of key 40 needs steps 1 and 2, yet key 38 is pressed in step 1. With
                    // one queue shared by all keys, "up" would first be seen in step 3.
                    Input::keyDown(40);
                    Input::keyUp(40);
                    Input::keyDown(38);
                },
                {"pd", "d", "d", "d"},
                {"P@1"}},
        TapCase{"key_and_pad_button_each_once",
                [] {
                    // Key and pad button wait separately, so both presses land in step 1 and both
                    // releases in step 2. The control they share reports one press and one
                    // release, not two of each.
                    Input::keyDown(38);
                    Input::padButton(0, 4, true);
                    Input::keyUp(38);
                    Input::padButton(0, 4, false);
                },
                {"pd", "r", "-", "-"},
                {"P@1", "R@2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Control names are matched by case: "up" is down here while "Up" is not. A null name matches no
// control.
TEST_F(Keys, UnknownAndMissingControlNamesAreNeverDown) {
    Input::keyDown(38);
    // "up" is really down during the checks, so a wrong match would show as true.
    engine().step();
    EXPECT_FALSE(Script::isKeyDown(Value("Up")));
    EXPECT_FALSE(Script::isKeyDown(Value()));
    EXPECT_FALSE(Script::isKeyPressed(Value()));
    // Must neither fail nor touch another control; the last check confirms that "up" is still held
    // by its key.
    Script::simulateKeyPress(Value());  // a control name that the data lacks
    Script::simulateKeyRelease(Value());
    EXPECT_TRUE(Script::isKeyDown(Value("up")));
}

// The presses are made inside a step by a scene listener, and the actor listener that fills `seen`
// runs later in the same step. A press made in step 2 is therefore already "pd" in step 2.
TEST_F(Keys, SimulatedPressesDriveTheControlLikeKeys) {
    sceneScript().addWhenUpdatedListener(nullptr, [this](double) {
        if (now() == 2) Script::simulateKeyPress(Value("up"));
        if (now() == 3) Script::simulateKeyPress(Value("up"));  // already down: no new press
        if (now() == 5) Script::simulateKeyRelease(Value("up"));
    });
    // Only `seen` is compared: the key-state listeners of a step have run before its update
    // listeners make these presses.
    steps(6);
    EXPECT_EQ(seen, (Strings{"-", "pd", "d", "d", "r", "-"}));
}

// A simulated release lets the control go even while its key or pad button is
// held, and reports the release; that key or button drives it again only from
// its next press. Done between steps (as a scene's start does), the next step
// sees it. A pad button held while it is mapped anew waits for its next press too.
enum class Act { Step, KeyDown, KeyUp, PadDown, PadUp, SimPress, SimRelease, ReleaseInStep, MapElsewhere, MapToUp };

// A script of acts played in order. Only Step advances the engine, so `seen` has one entry for
// each Step, and the acts between two Steps are all taken in by the second.
struct HeldCase {
    const char* name;
    std::vector<Act> acts;
    Strings seen;  // at each Step
    Strings calls;
};
void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldControls : public Keys, public ::testing::WithParamInterface<HeldCase> {};

// Three things can hold "up" here: its key, a pad button and a simulated press. A simulated
// release ends the hold of them all, and a key or button that is still down must go up and down
// again before it counts.
TEST_P(HeldControls, ComeBackOnlyByAPressAfterTheyWereLetGo) {
    Input::enableJoystick();
    Input::mapJoystickButton("0, 4", Value("up"));
    // Set between steps and acted on by the listener inside the next one, which gives a release
    // made during a step instead of before it.
    bool releaseInStep = false;
    // Captures a local by reference, which holds because the steps that call it all run inside
    // this test body.
    sceneScript().addWhenUpdatedListener(nullptr, [&](double) {
        if (releaseInStep) Script::simulateKeyRelease(Value("up"));
        // Cleared at once, so that one ReleaseInStep releases in one step only.
        releaseInStep = false;
    });
    for (Act a : GetParam().acts) {
        switch (a) {
        case Act::Step: engine().step(); break;
        case Act::KeyDown: Input::keyDown(38); break;
        case Act::KeyUp: Input::keyUp(38); break;
        case Act::PadDown: Input::padButton(0, 4, true); break;
        case Act::PadUp: Input::padButton(0, 4, false); break;
        // Made between steps, so the next step reports it to the key-state listeners too, unlike a
        // press made from an update listener.
        case Act::SimPress: Script::simulateKeyPress(Value("up")); break;
        case Act::SimRelease: Script::simulateKeyRelease(Value("up")); break;
        case Act::ReleaseInStep: releaseInStep = true; break;
        // Taking the button away from "up" while it is held releases "up" in the next step, as if
        // the button had been let go.
        case Act::MapElsewhere: Input::mapJoystickButton("0, 4", Value("Down")); break;
        case Act::MapToUp: Input::mapJoystickButton("0, 4", Value("up")); break;
        }
    }
    EXPECT_EQ(seen, GetParam().seen);
    EXPECT_EQ(calls, GetParam().calls);
}

using A = Act;
// In the first case the key stays physically down after the simulated release, so the keyDown
// before step 4 is only a repeat and gives "-". The keyUp before step 5 arms the key again, and
// the keyDown before step 6 gives "P@6". In "held_key_and_simulated_press" the one release ends
// both holds, so the later keyUp reports no second release.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeldControls,
    ::testing::Values(
        HeldCase{"held_key_until_pressed_again",
                 {A::KeyDown, A::Step, A::SimRelease, A::Step, A::Step, A::KeyDown, A::Step, A::KeyUp, A::Step,
                  A::KeyDown, A::Step},
                 {"pd", "r", "-", "-", "-", "pd"},
                 {"P@1", "R@2", "P@6"}},
        HeldCase{"held_pad_button_until_pressed_again",
                 {A::PadDown, A::Step, A::SimRelease, A::Step, A::PadUp, A::Step, A::PadDown, A::Step},
                 {"pd", "r", "-", "pd"},
                 {"P@1", "R@2", "P@4"}},
        HeldCase{"held_key_and_simulated_press",
                 {A::KeyDown, A::Step, A::SimPress, A::Step, A::SimRelease, A::Step, A::KeyUp, A::Step},
                 {"pd", "d", "r", "-"},
                 {"P@1", "R@3"}},
        HeldCase{"released_in_a_step",
                 {A::KeyDown, A::Step, A::ReleaseInStep, A::Step, A::Step},
                 {"pd", "r", "-"},
                 {"P@1"}},  // the key-state listeners of that step have run already
        HeldCase{"a_simulated_press_holds_after_the_key_goes_up",
                 {A::KeyDown, A::Step, A::SimPress, A::Step, A::KeyUp, A::Step, A::SimRelease, A::Step},
                 {"pd", "d", "d", "r"},
                 {"P@1", "R@4"}},
        HeldCase{"held_pad_button_mapped_anew",
                 {A::PadDown, A::Step, A::MapElsewhere, A::Step, A::MapToUp, A::Step, A::PadUp, A::Step, A::PadDown,
                  A::Step},
                 {"pd", "r", "-", "-", "pd"},
                 {"P@1", "R@2", "P@5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The mapping is made once, before gamepads are enabled, and must survive until then. The early
// press must not: it is dropped, not kept for later.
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
    // Pad 1 is about to press "Down"; the list has to stay empty, since that press has no key
    // behind it.
    sceneScript().addAnyKeyPressedListener([&](const KeyEvent& e) { anyKey.push_back(e.keyCode); });
    Input::enableJoystick();
    Input::mapJoystickButton("1, 4", Value("up"));
    // Mapping the same button again replaces the earlier control rather than adding a second one,
    // so "up" stays idle below.
    Input::mapJoystickButton("1, 4", Value("Down"));
    Input::mapJoystickButton("1, 4", Value("Down"));  // every level start maps again
    Input::padButton(1, 4, true);
    engine().step();
    EXPECT_EQ(seen, Strings{"-"});
    EXPECT_TRUE(Script::isKeyDown(Value("Down")));
    EXPECT_TRUE(Script::isKeyPressed(Value("Down")));
    EXPECT_TRUE(anyKey.empty()) << "any-key listeners hear the keyboard only";
    // The button number is the same as the mapped one and only the pad differs, so a lookup by
    // button alone would be caught.
    Input::padButton(0, 4, true);  // pad 0 has no mapping
    engine().step();
    EXPECT_EQ(seen, (Strings{"-", "-"}));
}

// --- mouse over an actor -----------------------------------------------------------------

enum class Do { Nothing, MoveOver, MoveAway, Press, Release, MoveOverAndPress, MoveAwayHeld, Click, ClickAndMoveAway };

// The action is done first, then one step runs, and `state` is what the listener must be told in
// that step.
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
    // This fixture does not start the scene by itself, so actors and the scene script are
    // available only from here on.
    start();
    Actor* box = actor(2);  // 20 x 10 at (100, 100)
    box->disableActorDrawing();  // a hidden actor still has mouse-over states
    std::vector<MouseState> states;
    sceneScript().addMouseOverActorListener(box, [&](MouseState s) { states.push_back(s); });
    // A known place outside the box, so that a case beginning with Nothing reports Outside.
    Input::mouseMove(5, 5);
    std::vector<MouseState> expected;
    for (const MouseStep& s : GetParam().steps) {
        switch (s.action) {
        case Do::Nothing: break;
        // The middle of the box: 100 + 10 and 100 + 5.
        case Do::MoveOver: Input::mouseMove(110, 105); break;
        case Do::MoveAway:
        case Do::MoveAwayHeld: Input::mouseMove(300, 300); break;
        case Do::Press: Input::mouseButton(true); break;
        case Do::Release: Input::mouseButton(false); break;
        case Do::MoveOverAndPress:
            // The last pixel inside, at 100 + 20 - 1 and 100 + 10 - 1, so the far edges are
            // checked as well.
            Input::mouseMove(119, 109);
            Input::mouseButton(true);
            break;
        case Do::Click:  // a press and a release between two steps, as the platform reports them
        case Do::ClickAndMoveAway:
            Input::mouseMove(110, 105);
            Input::mouseButton(true);
            // A repeated move to the same place between press and release must not disturb the
            // click.
            Input::mouseMove(110, 105);
            Input::mouseButton(false);
            // The pointer is already away when the step runs, yet the press is still reported as
            // over the box. Pressed, Released and Exited then follow in three steps, in the order
            // they happened.
            if (s.action == Do::ClickAndMoveAway) Input::mouseMove(300, 300);
            break;
        }
        engine().step();
        // One state is expected for each step, so the listener must be called once per step, also
        // when nothing changed or the pointer is outside.
        expected.push_back(s.state);
    }
    EXPECT_EQ(states, expected) << GetParam().name;
}

// Where two changes meet, crossing the edge wins: arriving with the button down gives Entered and
// then Held, never Pressed, and leaving with it down gives Exited, after which the release is just
// Outside. The case names hold spaces and commas, which GoogleTest does not accept in test names,
// so the name generator has to replace them.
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
        MouseCase{"a click within one step is pressed, then released",
                  {{Do::MoveOver, MouseState::Entered}, {Do::Click, MouseState::Pressed}, {Do::Nothing, MouseState::Released}, {Do::Nothing, MouseState::Over}}},
        MouseCase{"a click and a move away within one step: released over it, then left",
                  {{Do::MoveOver, MouseState::Entered},
                   {Do::ClickAndMoveAway, MouseState::Pressed},
                   {Do::Nothing, MouseState::Released},
                   {Do::Nothing, MouseState::Exited},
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

TEST_F(MouseTests, AClickWithinOneStepReachesThePressAndReleaseListenersInTurn) {
    start();
    sceneScript().addMousePressedListener([this] { note("pressed@" + std::to_string(now())); });
    sceneScript().addMouseReleasedListener([this] { note("released@" + std::to_string(now())); });
    // Starting the scene leaves entries of its own in the trace; only what follows this point is
    // compared.
    const size_t from = trace().size();
    // Both clicks arrive before the first step: four changes, taken one per step, with the fifth
    // step left empty to show that nothing comes after them.
    for (int i = 0; i < 2; ++i) {
        Input::mouseButton(true);
        Input::mouseButton(false);
    }
    steps(5);
    EXPECT_EQ(traceSince(from), (Strings{"pressed@1", "released@2", "pressed@3", "released@4"}));
}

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
    // 100 + 20 is the first column outside, while 105 is still within the height, so only the
    // right edge decides. The button is still held, which shows that isMouseDown of an actor also
    // needs the pointer over it.
    Input::mouseMove(120, 105);
    engine().step();
    EXPECT_FALSE(box->isMouseOver()) << "x + width is outside";
    EXPECT_FALSE(box->isMouseDown());
    EXPECT_EQ(Script::getMouseX(), 120);
    EXPECT_EQ(Script::getMouseY(), 105);
}

}  // namespace
}  // namespace tarvex::coretest
