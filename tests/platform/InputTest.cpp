// Keyboard, mouse and game controllers: SDL events pumped by the platform reach
// the game's key codes, mouse pixels and pad buttons. Pads are SDL's virtual
// game controllers, so hot-plugging runs through SDL's own device events.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace tarvex::testing {
namespace {

// Feeds made-up SDL events and virtual controllers to an SdlPlatform and checks what the game's
// Input then reports. An event waits in SDL's queue until pumpEvents hands it on, and beginStep
// must follow before a test reads pressed, released or held state. Input is reached through static
// calls and so is shared by the tests, which is why set-up resets it first. The pad tests build on
// the keyboard fixture and name each pad button as an action, so a whole pad state compares as one
// list. The last test runs its own platform and also reads the drawn screen back.
void pushKey(SDL_Keycode sym, SDL_Scancode scancode, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    SDL_PushEvent(&e);
}

class InputTest : public ::testing::Test {
protected:
    // The reset comes before the platform exists, and one pump and step are spent at the end, so
    // start-up events cannot show up in a test's first frame.
    void SetUp() override {
        Input::reset();
        platform = std::make_unique<SdlPlatform>(SdlPlatform::Options{true, false});
        ASSERT_TRUE(platform->createWindow(WindowRequest{}));
        platform->pumpEvents();  // whatever SDL reported at start-up
        Input::beginStep();
    }
    // Pumps the platform and starts a logic step, as a frame does.
    void frame() {
        // A failed ASSERT leaves only this helper: beginStep is then skipped, but the calling test
        // runs on with the failure recorded. A test that expects a quit has to call pumpEvents
        // itself.
        ASSERT_TRUE(platform->pumpEvents());
        Input::beginStep();
    }
    // Made anew for each test, because gtest builds a fresh fixture object every time. It still
    // lives while TearDown runs, so pads are detached under a working platform.
    std::unique_ptr<SdlPlatform> platform;
};

// Press and release go through separate frames, so each list must hold exactly one code; an extra
// or doubled code fails the comparison as well as a wrong one.
TEST_F(InputTest, KeysReachTheGameAsItsKeyCodes) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int code;
    };
    // Letters use the capital's code: SDLK_a is 97 but the game gets 65. Keys that come in pairs
    // share one code, such as 16 for both shifts and 13 for both Enter keys.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 65},          {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_l, SDL_SCANCODE_L, 76},          {SDLK_0, SDL_SCANCODE_0, 48},
        {SDLK_9, SDL_SCANCODE_9, 57},          {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},
        {SDLK_UP, SDL_SCANCODE_UP, 38},        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, 40},    {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13}, {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32},  {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 16}, {SDLK_LCTRL, SDL_SCANCODE_LCTRL, 17},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, 17},  {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 192}, {SDLK_MINUS, SDL_SCANCODE_MINUS, 189},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, 187}, {SDLK_COMMA, SDL_SCANCODE_COMMA, 188},
        {SDLK_PERIOD, SDL_SCANCODE_PERIOD, 190}, {SDLK_SLASH, SDL_SCANCODE_SLASH, 191},
        // A layout whose top row gives other characters still gives the digits.
        {SDLK_AMPERSAND, SDL_SCANCODE_1, 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        pushKey(c.sym, c.scancode, true);
        frame();
        EXPECT_EQ(Input::keysPressed(), std::vector<int>{c.code});
        pushKey(c.sym, c.scancode, false);
        frame();
        EXPECT_EQ(Input::keysReleased(), std::vector<int>{c.code});
    }
    // Keys the game has no code for are not passed on.
    pushKey(SDLK_F5, SDL_SCANCODE_F5, true);
    // F5 is never released here. That does no harm to later tests, since their set-up resets
    // Input.
    frame();
    EXPECT_TRUE(Input::keysPressed().empty());
}

// Tries a repeat in two places: with the key never pressed, and in the same frame right after its
// release. In neither may the repeat put "jump" down.
TEST_F(InputTest, KeyRepeatIsNoPress) {
    Input::define("jump", {32});
    pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true, /*repeat=*/true);
    frame();
    EXPECT_FALSE(Input::isDown("jump"));
    EXPECT_TRUE(Input::keysPressed().empty());

    pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true);
    frame();
    EXPECT_TRUE(Input::isPressed("jump"));
    // Release and late repeat are queued together, so one pump handles both in order. If the
    // repeat counted as a press, it would undo the release and leave the key stuck down.
    pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, false);
    pushKey(SDLK_SPACE, SDL_SCANCODE_SPACE, true, /*repeat=*/true);
    frame();
    EXPECT_FALSE(Input::isDown("jump"));
}

// Calls pumpEvents directly, because false is the wanted answer here and frame() would report it
// as a failure.
TEST_F(InputTest, WindowCloseEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(platform->pumpEvents());
}

// Game controllers -----------------------------------------------------------------------------------

class PadTest : public InputTest {
protected:
    // Names an action for each of 17 buttons on two pads, 34 in all: the mapping "0, 14" becomes
    // "p0b14". Without controller support the skip returns before the mapping, and gtest then
    // leaves out the test body but still runs TearDown.
    void SetUp() override {
        InputTest::SetUp();
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) GTEST_SKIP() << "no game controller support";
        Input::enableJoystick();
        for (int pad = 0; pad < 2; ++pad)
            for (int b = 0; b < 17; ++b)
                Input::mapJoystickButton(std::to_string(pad) + ", " + std::to_string(b),
                                         Value("p" + std::to_string(pad) + "b" + std::to_string(b)));
    }
    void TearDown() override {
        // A null handle was already closed by unplug, and a second close would act on a dead
        // pointer. Handles are closed before their devices are detached, and detaching index 0
        // repeatedly works because the remaining devices move down.
        for (auto& [index, joy] : attached)
            if (joy) SDL_JoystickClose(joy);
        while (SDL_NumJoysticks() > 0) SDL_JoystickDetachVirtual(0);
        InputTest::TearDown();
    }
    // Plugs in a virtual controller (buttons and axes in SDL's controller order).
    SDL_Joystick* plug() {
        // Buttons and axes are created with SDL's own controller counts, so the SDL_CONTROLLER_
        // constants can serve directly as indexes when a test sets virtual buttons and axes.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        // EXPECT rather than ASSERT, since a gtest ASSERT cannot be used in a function that
        // returns a value.
        EXPECT_GE(index, 0) << SDL_GetError();
        // Pumping inside plug means each pad is taken up before the next one is attached, which
        // fixes the connection order the numbering test relies on.
        frame();  // the platform opens it
        // The test needs a handle of its own to set virtual buttons and axes. SDL counts the opens
        // of a joystick, so closing this one later does not close the platform's.
        SDL_Joystick* joy = SDL_JoystickOpen(index);
        attached.emplace_back(SDL_JoystickInstanceID(joy), joy);
        return joy;
    }
    // Finds the device by instance id, because device indexes shift when pads come and go while
    // the id stays the same. The id is read first, as the handle is closed before the detach.
    void unplug(SDL_Joystick* joy) {
        SDL_JoystickID id = SDL_JoystickInstanceID(joy);
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) {
                SDL_JoystickClose(joy);
                // Clears the entry but keeps it in the list, so TearDown knows there is nothing
                // left to close.
                for (auto& [ii, j] : attached)
                    if (j == joy) j = nullptr;
                // Detaching renumbers the devices behind this one, so the loop must stop here and
                // not go on with old indexes.
                SDL_JoystickDetachVirtual(i);
                break;
            }
        // Runs the removal through the platform at once, so the caller can check releases straight
        // after unplug without another frame.
        frame();
    }
    // The controls held now.
    std::vector<std::string> held() {
        // Filled by pad and then by button number, so expected lists must be in that order:
        // "p0b14" stands before "p1b13". It reads isDown, so a control held over many frames stays
        // listed.
        std::vector<std::string> out;
        for (int pad = 0; pad < 2; ++pad)
            for (int b = 0; b < 17; ++b) {
                std::string name = "p" + std::to_string(pad) + "b" + std::to_string(b);
                if (Input::isDown(name)) out.push_back(name);
            }
        return out;
    }
    // Instance id and the test's own handle for each plugged pad; the handle is null once unplug
    // has closed it.
    std::vector<std::pair<SDL_JoystickID, SDL_Joystick*>> attached;
};

// Comparing the complete held list also shows that no second button is set by the same press.
// Numbers 8 and 9 are missing from the table because the triggers supply them, in the next test.
TEST_F(PadTest, ButtonsArriveInTheClassicLayout) {
    SDL_Joystick* joy = plug();
    struct Case {
        SDL_GameControllerButton button;
        int classic;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_BACK, 0},         {SDL_CONTROLLER_BUTTON_LEFTSTICK, 1},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 2},   {SDL_CONTROLLER_BUTTON_START, 3},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 4},      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 5},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 6},    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 10}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 11},
        {SDL_CONTROLLER_BUTTON_Y, 12},           {SDL_CONTROLLER_BUTTON_B, 13},
        {SDL_CONTROLLER_BUTTON_A, 14},           {SDL_CONTROLLER_BUTTON_X, 15},
        {SDL_CONTROLLER_BUTTON_GUIDE, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        // This changes only the virtual device's state; the game sees it once frame() has pumped
        // SDL.
        SDL_JoystickSetVirtualButton(joy, c.button, SDL_PRESSED);
        frame();
        EXPECT_EQ(held(), std::vector<std::string>{"p0b" + std::to_string(c.classic)});
        EXPECT_TRUE(Input::isPressed("p0b" + std::to_string(c.classic)));
        SDL_JoystickSetVirtualButton(joy, c.button, SDL_RELEASED);
        frame();
        if (c.button == SDL_CONTROLLER_BUTTON_GUIDE) {  // SDL holds a quick guide press down a little longer
            // The wait has to outlast SDL's delay for the guide button, and the second frame is
            // what then collects the late release.
            SDL_Delay(300);
            frame();
        }
        EXPECT_TRUE(held().empty());
    }
}

TEST_F(PadTest, TriggersAndTheLeftStickActAsButtonsPastHalfTravel) {
    SDL_Joystick* joy = plug();
    // A trigger's raw axis runs from -32768 (let go) to 32767 (fully in).
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        std::vector<std::string> held;
    };
    // The rows run in order on one pad and each axis keeps its last value, so a row that lets go
    // is needed before another control is tested alone. Left trigger 8000 is (8000 + 32768) /
    // 65535, about 62% in, and counts; -20000 is about 19% and does not. A stick rests at 0, so
    // 3000 is only 9% of its travel. The step of LEFTY from -30000 to 30000 must drop button 4 as
    // it sets button 6.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8000, {"p0b8"}},    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -20000, {}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000, {"p0b9"}}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768, {}},
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, {"p0b4"}},       {SDL_CONTROLLER_AXIS_LEFTY, 30000, {"p0b6"}},
        {SDL_CONTROLLER_AXIS_LEFTY, 3000, {}},               {SDL_CONTROLLER_AXIS_LEFTX, 30000, {"p0b5"}},
        {SDL_CONTROLLER_AXIS_LEFTX, -30000, {"p0b7"}},       {SDL_CONTROLLER_AXIS_LEFTX, -5000, {}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SDL_GameControllerGetStringForAxis(c.axis)) + " " + std::to_string(c.value));
        SDL_JoystickSetVirtualAxis(joy, c.axis, c.value);
        frame();
        EXPECT_EQ(held(), c.held);
    }
    // The stick and the d-pad hold "up" together: it stays down until both let go.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -30000);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    frame();
    // Only one of the two sources lets go here. Taking the stick's return as the release of button
    // 4 itself would lose the d-pad press that is still held.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, 0);
    frame();
    EXPECT_EQ(held(), std::vector<std::string>{"p0b4"});
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_RELEASED);
    frame();
    EXPECT_TRUE(held().empty());
}

// Different buttons are held on the two pads, so the names show both which pad spoke and which
// number it was given.
TEST_F(PadTest, PadsAreNumberedInConnectionOrderAndLetGoWhenUnplugged) {
    SDL_Joystick* first = plug();
    SDL_Joystick* second = plug();
    SDL_JoystickSetVirtualButton(first, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    frame();
    EXPECT_EQ(held(), (std::vector<std::string>{"p0b14", "p1b13"}));

    unplug(first);
    // The second pad must keep number 1 and its held button; closing the gap would turn this into
    // "p0b13".
    EXPECT_EQ(held(), std::vector<std::string>{"p1b13"});
    EXPECT_TRUE(Input::isReleased("p0b14"));

    // A new pad takes the free number 0; the second pad keeps 1.
    SDL_Joystick* third = plug();
    // START is button 3, so a pad number other than 0 would show at once in the name. The second
    // pad's B has been held since the start.
    SDL_JoystickSetVirtualButton(third, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    frame();
    EXPECT_EQ(held(), (std::vector<std::string>{"p0b3", "p1b13"}));
}

// The mouse and the stretched picture in full screen ---------------------------------------------------

TEST(WindowTest, FullScreenStretchesThePictureAndMapsTheMouseBack) {
    // Declared first and so destroyed last: the pictures are found by paths relative to this
    // folder, which has to outlast the platform and the engine.
    TempWorkDir folder;
    writeSmallGameArt();
    auto data = smallGame();
    Input::reset();
    SdlPlatform platform(SdlPlatform::Options{false, false});
    WindowRequest request;
    request.title = "Tarvex test";
    ASSERT_TRUE(platform.createWindow(request));
    ASSERT_NE(platform.window(), nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(platform.window()), "Tarvex test");
    int ww = 0, wh = 0;
    SDL_GetWindowSize(platform.window(), &ww, &wh);
    EXPECT_EQ(ww, 832);
    EXPECT_EQ(wh, 576);

    platform.setFullScreen(true);
    platform.pumpEvents();
    SDL_GetWindowSize(platform.window(), &ww, &wh);
    // At equal sizes the scale is 1, and a missing conversion would pass unseen.
    if (ww == 832 && wh == 576) GTEST_SKIP() << "this display is the game's size; nothing to stretch";

    struct Case {
        int wx, wy, gx, gy;
    };
    // Screen positions scale by 832 / ww and 576 / wh and round down. On a 1024 x 768 screen, x
    // 1023 gives 831.2 and so 831, the last game pixel, and the centre 512 gives exactly 416.
    const Case cases[] = {{0, 0, 0, 0}, {ww - 1, wh - 1, 831, 575}, {ww / 2, wh / 2, 416, 288}};
    for (const auto& c : cases) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = c.wx;
        e.motion.y = c.wy;
        SDL_PushEvent(&e);
        ASSERT_TRUE(platform.pumpEvents());
        Input::beginStep();
        EXPECT_EQ(Input::mouseX(), c.gx) << c.wx;
        EXPECT_EQ(Input::mouseY(), c.gy) << c.wy;
    }
    // Only the left button is the game's mouse button.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&e);
    platform.pumpEvents();
    Input::beginStep();
    EXPECT_FALSE(Input::mouseDown());
    // Reuses the event with the other button. No motion is sent to this corner, and the last one
    // was at the centre, so 831 can only come from the click's own position.
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = ww - 1;
    e.button.y = 0;
    SDL_PushEvent(&e);
    platform.pumpEvents();
    Input::beginStep();
    EXPECT_TRUE(Input::mousePressed());
    EXPECT_EQ(Input::mouseX(), 831);

    // The picture covers the whole screen: the block at 100..107 lands at 100 x ww / 832.
    EngineDevices devices;
    devices.images = platform.images();
    Engine engine(*data, devices);
    engine.start(0);
    platform.drawFrame(engine);
    std::vector<std::uint32_t> screen(static_cast<size_t>(ww) * wh);
    SDL_Renderer* r = SDL_GetRenderer(platform.window());
    ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, screen.data(), ww * 4), 0) << SDL_GetError();
    // Turns a game position into a screen pixel; the added .5 aims at the middle of a game pixel,
    // away from its scaled edges. On 1024 x 768, 104.5 becomes column 128 and row 139. Alpha is
    // forced to full so that only colour is compared.
    auto px = [&](double gx, double gy) {
        int x = static_cast<int>(gx * ww / 832.0), y = static_cast<int>(gy * wh / 576.0);
        return screen[static_cast<size_t>(y) * ww + x] | 0xFF000000u;
    };
    // Samples the middle of the block, as its top-left pixel is see-through and would show the
    // background.
    EXPECT_EQ(px(104.5, 104.5), kRed);
    EXPECT_EQ(px(831.5, 575.5), kGrey);  // no bars at the far corner
    EXPECT_EQ(px(64.5, 320.5), kBlue);
}

}  // namespace
}  // namespace tarvex::testing
