/*
 * Translates SDL key symbols and controller events into the game's own numbers and passes pad
 * button changes to Input. PadSet::handle routes the events: additions and removals change the
 * list of pads, while buttons and axis movement both end in set, which keeps a mask of holders for
 * each button. Input hears of a button only when its mask turns from empty to non-empty or back,
 * and only for a pad with a number.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Input.h"
#include "engine/core/Log.h"

namespace tarvex {
namespace {

// Symbols may share a code, and sdlKeyFor returns the first match, so table order decides: 13
// gives SDLK_RETURN, not SDLK_KP_ENTER.
struct KeyPair {
    SDL_Keycode sym;
    int code;
};

// Keys other than letters and digits.
constexpr KeyPair kKeys[] = {
    {SDLK_LEFT, 37},      {SDLK_UP, 38},        {SDLK_RIGHT, 39},     {SDLK_DOWN, 40},
    {SDLK_RETURN, 13},    {SDLK_KP_ENTER, 13},  {SDLK_ESCAPE, 27},    {SDLK_SPACE, 32},
    {SDLK_LSHIFT, 16},    {SDLK_RSHIFT, 16},    {SDLK_LCTRL, 17},     {SDLK_RCTRL, 17},
    {SDLK_BACKSPACE, 8},  {SDLK_BACKQUOTE, 192}, {SDLK_MINUS, 189},   {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},    {SDLK_PERIOD, 190},   {SDLK_SLASH, 191},
};

// Controller buttons in the classic layout.
constexpr std::pair<SDL_GameControllerButton, int> kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_BACK, pad::Back},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, pad::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, pad::RightStick},
    {SDL_CONTROLLER_BUTTON_START, pad::Start},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, pad::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad::Right},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad::Left},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad::RightShoulder},
    {SDL_CONTROLLER_BUTTON_Y, pad::Top},
    {SDL_CONTROLLER_BUTTON_B, pad::RightFace},
    {SDL_CONTROLLER_BUTTON_A, pad::Bottom},
    {SDL_CONTROLLER_BUTTON_X, pad::LeftFace},
    {SDL_CONTROLLER_BUTTON_GUIDE, pad::Guide},
};

// Axis travel (of 32767) past which the left stick or a trigger holds its
// button, and below which it lets go again; the gap keeps a stick resting near
// the edge from chattering.
constexpr int kAxisOn = 16384;
constexpr int kAxisOff = 12000;

}  // namespace

// The symbol is tried before the position, so a key follows the active layout: SDLK_c gives 'A' +
// 2 = 67 wherever it sits.
int gameKeyCode(SDL_Keycode sym, SDL_Scancode scancode) {
    if (sym >= SDLK_a && sym <= SDLK_z) return 'A' + (sym - SDLK_a);
    if (sym >= SDLK_0 && sym <= SDLK_9) return '0' + (sym - SDLK_0);
    for (const auto& k : kKeys)
        if (k.sym == sym) return k.code;
    // Layouts whose keys give other characters still reach the letters and digits by position.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    // SDL's scancodes put 0 after 9, so zero cannot join this range and has its own test.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0) return '0';
    return -1;
}

SDL_Keycode sdlKeyFor(int gameCode) {
    if (gameCode >= 'A' && gameCode <= 'Z') return SDLK_a + (gameCode - 'A');
    if (gameCode >= '0' && gameCode <= '9') return SDLK_0 + (gameCode - '0');
    for (const auto& k : kKeys)
        if (k.code == gameCode) return k.sym;
    return SDLK_UNKNOWN;
}

int classicPadButton(SDL_GameControllerButton button) {
    for (const auto& [b, n] : kPadButtons)
        if (b == button) return n;
    return -1;
}

// SdlPlatform's destructor runs closeAll before it quits SDL's controller support, so by then this
// loop finds an empty list.
PadSet::~PadSet() {
    for (auto& p : pads_)
        if (p.controller) SDL_GameControllerClose(p.controller);
}

// The pointer leads into pads_ and holds only until a pad is added or erased.
PadSet::Pad* PadSet::find(SDL_JoystickID instance) {
    for (auto& p : pads_)
        if (p.instance == instance) return &p;
    return nullptr;
}

// A connected pad still waiting for a number also gives -1.
int PadSet::slotOf(SDL_JoystickID instance) const {
    for (const auto& p : pads_)
        if (p.instance == instance) return p.slot;
    return -1;
}

bool PadSet::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        open(e.cdevice.which);  // a device index
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        remove(e.cdevice.which);  // an instance id
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* p = find(e.cbutton.which);
        int b = classicPadButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
        // Testing b keeps the -1 of an unlisted button from becoming an index into held.
        if (p && b >= 0) set(*p, b, FromButton, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* p = find(e.caxis.which)) axis(*p, static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
        return true;
    default:
        return false;
    }
}

void PadSet::open(int deviceIndex) {
    SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || find(instance)) return;  // already open (SDL reports pads present at start-up too)
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::warn(std::string("A game controller could not be opened: ") + SDL_GetError());
        return;
    }
    Pad p;
    p.controller = gc;
    p.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    // Takes the lowest number no pad holds: with only 1 in use, the new pad gets 0. With both in
    // use, slot stays -1 and the pad waits.
    for (int slot = 0; slot < kSlots && p.slot < 0; ++slot)
        if (std::none_of(pads_.begin(), pads_.end(), [&](const Pad& q) { return q.slot == slot; })) p.slot = slot;
    pads_.push_back(p);
}

void PadSet::remove(SDL_JoystickID instance) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance == instance; });
    if (it == pads_.end()) return;
    // Must come before the erase, while slot and held still exist, or Input would keep these
    // buttons down.
    releaseAll(*it);
    int freed = it->slot;
    if (it->controller) SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    if (freed < 0) return;
    // The longest-waiting pad takes the number; what it already holds counts from now.
    for (auto& p : pads_) {
        if (p.slot >= 0) continue;
        p.slot = freed;
        for (int b = 0; b < pad::Count; ++b)
            if (p.held[static_cast<size_t>(b)]) Input::padButton(p.slot, b, true);
        break;
    }
}

// The mask is updated even for a waiting pad. Example: the D-pad holds Left (1), the stick joins
// (3), the D-pad lets go (2), and Input still sees one press; only when the stick lets go too (0)
// is the release sent.
void PadSet::set(Pad& p, int button, Source source, bool on) {
    auto& h = p.held[static_cast<size_t>(button)];
    bool was = h != 0;
    h = on ? (h | source) : (h & ~source);
    bool now = h != 0;
    if (was != now && p.slot >= 0) Input::padButton(p.slot, button, now);
}

// Both directions of a stick axis are checked on each event, and the side it does not point at
// counts as zero travel, so a jump from one side to the other still releases the first button.
// Example: -20000 presses Left, -14000 keeps it, -11000 releases it.
void PadSet::axis(Pad& p, SDL_GameControllerAxis a, int value) {
    auto hold = [&](int button, bool toward) {
        // `toward`: the axis points at this button's side; hysteresis between on and off.
        bool held = (p.held[static_cast<size_t>(button)] & FromAxis) != 0;
        int travel = toward ? std::abs(value) : 0;
        if (!held && travel > kAxisOn) set(p, button, FromAxis, true);
        else if (held && travel < kAxisOff) set(p, button, FromAxis, false);
    };
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        hold(pad::Left, value < 0);
        hold(pad::Right, value > 0);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        hold(pad::Up, value < 0);
        hold(pad::Down, value > 0);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        // SDL's triggers rest at 0 and only go positive, so there is no opposite side.
        hold(pad::LeftTrigger, true);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        hold(pad::RightTrigger, true);
        break;
    default:
        break;
    }
}

// Clearing the masks means a second call sends nothing; a waiting pad is cleared silently, as
// Input never saw its presses.
void PadSet::releaseAll(Pad& p) {
    for (int b = 0; b < pad::Count; ++b) {
        if (p.held[static_cast<size_t>(b)] && p.slot >= 0) Input::padButton(p.slot, b, false);
        p.held[static_cast<size_t>(b)] = 0;
    }
}

// Unlike remove, this passes no freed number on, since the waiting pads are closed too.
void PadSet::closeAll() {
    for (auto& p : pads_) {
        releaseAll(p);
        if (p.controller) SDL_GameControllerClose(p.controller);
    }
    pads_.clear();
}

}  // namespace tarvex
