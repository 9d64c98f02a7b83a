#include "engine/core/Input.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace tarvex {
namespace {

constexpr int kPads = 2;
constexpr int kButtons = 32;
constexpr int kKeys = 256;

struct RawEvent {
    enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, PadDown, PadUp } kind;
    int a = 0, b = 0;
    double x = 0, y = 0;
};

// A key, a pad button or the mouse: what can change at most once in a step.
// Keys are 0..kKeys-1, pad buttons follow, the mouse (button and position) is last.
constexpr int kMouseSource = kKeys + kPads * kButtons;
int padSource(int pad, int button) { return kKeys + pad * kButtons + button; }

// The source of an event, or -1 for one that names no key or button.
int sourceOf(const RawEvent& e) {
    switch (e.kind) {
    case RawEvent::Kind::KeyDown:
    case RawEvent::Kind::KeyUp: return e.a >= 0 && e.a < kKeys ? e.a : -1;
    case RawEvent::Kind::PadDown:
    case RawEvent::Kind::PadUp: return e.a >= 0 && e.a < kPads && e.b >= 0 && e.b < kButtons ? padSource(e.a, e.b) : -1;
    case RawEvent::Kind::MouseMove:
    case RawEvent::Kind::MouseDown:
    case RawEvent::Kind::MouseUp: return kMouseSource;
    }
    return -1;
}

struct State {
    bool enabled = true;
    bool joystick = false;
    std::unordered_map<std::string, std::vector<int>> bindings;
    std::vector<std::string> order;  // names in the order first defined
    std::unordered_map<int, std::vector<std::string>> byKey;
    std::array<std::array<std::string, kButtons>, kPads> padMap;
    std::array<bool, kKeys> keys{};
    std::array<std::array<bool, kButtons>, kPads> pads{};
    std::set<std::string> simulated;
    // Keys and pad buttons (as sources) held when their control was released by
    // simulation, or when a button was mapped onto it: they do not hold that
    // control again until they go up and down.
    std::unordered_map<std::string, std::set<int>> masked;
    std::unordered_map<std::string, Input::ControlState> controls;
    std::vector<std::string> changed;
    std::vector<int> pressedKeys, releasedKeys;
    std::vector<RawEvent> pending;
    // What beginStep works through, kept from step to step for their buffers.
    std::vector<RawEvent> taking;
    std::vector<int> changedSources, waitingSources;
    // Between the end of one step and the start of the next (scene starts, tests),
    // a control's edges are kept here too, so that the next step sees them.
    bool inStep = false;
    std::vector<std::pair<std::string, Input::ControlState>> late;
    double mx = 0, my = 0;
    bool mouse = false, mousePressed = false, mouseReleased = false;
};

State& st() {
    static State s;
    return s;
}

// Calls `fn` with every key and pad button that is held and drives `control`.
template <class F>
void forEachHeldSource(const State& s, const std::string& control, F&& fn) {
    auto it = s.bindings.find(control);
    if (it != s.bindings.end()) {
        for (int k : it->second)
            if (k >= 0 && k < kKeys && s.keys[k]) fn(k);
    }
    if (s.joystick) {
        for (int p = 0; p < kPads; ++p)
            for (int b = 0; b < kButtons; ++b)
                if (s.pads[p][b] && s.padMap[p][b] == control) fn(padSource(p, b));
    }
}

bool computeDown(const State& s, const std::string& control) {
    if (s.simulated.count(control)) return true;
    auto m = s.masked.find(control);
    bool down = false;
    forEachHeldSource(s, control, [&](int source) {
        if (m == s.masked.end() || !m->second.count(source)) down = true;
    });
    return down;
}

// A key or button that goes up holds its controls again at its next press.
void unmask(State& s, int source) {
    for (auto it = s.masked.begin(); it != s.masked.end();) {
        it->second.erase(source);
        it = it->second.empty() ? s.masked.erase(it) : std::next(it);
    }
}

void noteLate(State& s, const std::string& control, bool pressed) {
    auto it = std::find_if(s.late.begin(), s.late.end(), [&](const auto& l) { return l.first == control; });
    if (it == s.late.end()) it = s.late.insert(s.late.end(), {control, Input::ControlState{}});
    (pressed ? it->second.pressed : it->second.released) = true;
}

void refresh(State& s, const std::string& control) {
    auto& c = s.controls[control];
    bool now = computeDown(s, control);
    if (now == c.down) return;
    c.down = now;
    if (now) c.pressed = true;
    else c.released = true;
    if (!s.inStep) noteLate(s, control, now);
    if (std::find(s.changed.begin(), s.changed.end(), control) == s.changed.end()) s.changed.push_back(control);
}

void rebuildKeyIndex(State& s) {
    s.byKey.clear();
    for (const auto& [name, codes] : s.bindings)
        for (int k : codes) s.byKey[k].push_back(name);
}

void apply(State& s, const RawEvent& e) {
    switch (e.kind) {
    case RawEvent::Kind::KeyDown:
    case RawEvent::Kind::KeyUp: {
        if (e.a < 0 || e.a >= kKeys) return;
        bool down = e.kind == RawEvent::Kind::KeyDown;
        if (s.keys[e.a] == down) return;  // repeats change nothing
        s.keys[e.a] = down;
        if (!down) unmask(s, e.a);
        (down ? s.pressedKeys : s.releasedKeys).push_back(e.a);
        if (!s.enabled) return;
        auto it = s.byKey.find(e.a);
        if (it != s.byKey.end())
            for (const auto& name : it->second) refresh(s, name);
        return;
    }
    case RawEvent::Kind::MouseMove:
        s.mx = e.x;
        s.my = e.y;
        return;
    case RawEvent::Kind::MouseDown:
        if (!s.mouse) s.mousePressed = true;
        s.mouse = true;
        return;
    case RawEvent::Kind::MouseUp:
        if (s.mouse) s.mouseReleased = true;
        s.mouse = false;
        return;
    case RawEvent::Kind::PadDown:
    case RawEvent::Kind::PadUp: {
        if (e.a < 0 || e.a >= kPads || e.b < 0 || e.b >= kButtons) return;
        bool down = e.kind == RawEvent::Kind::PadDown;
        if (s.pads[e.a][e.b] == down) return;
        s.pads[e.a][e.b] = down;
        if (!down) unmask(s, padSource(e.a, e.b));
        const std::string& control = s.padMap[e.a][e.b];
        if (!control.empty()) refresh(s, control);
        return;
    }
    }
}

// Whether the event would change its key, button or mouse button as things stand.
bool changes(const State& s, const RawEvent& e) {
    switch (e.kind) {
    case RawEvent::Kind::KeyDown:
    case RawEvent::Kind::KeyUp: return s.keys[e.a] != (e.kind == RawEvent::Kind::KeyDown);
    case RawEvent::Kind::PadDown:
    case RawEvent::Kind::PadUp: return s.pads[e.a][e.b] != (e.kind == RawEvent::Kind::PadDown);
    case RawEvent::Kind::MouseDown:
    case RawEvent::Kind::MouseUp: return s.mouse != (e.kind == RawEvent::Kind::MouseDown);
    case RawEvent::Kind::MouseMove: return false;  // moves coalesce
    }
    return false;
}

}  // namespace

void Input::enable() { st().enabled = true; }

void Input::define(const std::string& control, const std::vector<int>& keyCodes) {
    auto& s = st();
    if (!s.bindings.count(control)) s.order.push_back(control);
    s.bindings[control] = keyCodes;
    rebuildKeyIndex(s);
}

void Input::enableJoystick() { st().joystick = true; }

void Input::mapJoystickButton(const std::string& buttonId, const Value& control) {
    int pad = -1, button = -1;
    if (std::sscanf(buttonId.c_str(), "%d, %d", &pad, &button) != 2) return;
    if (pad < 0 || pad >= kPads || button < 0 || button >= kButtons) return;
    auto& s = st();
    std::string old = s.padMap[pad][button];
    s.padMap[pad][button] = control.isText() ? control.asText() : std::string();
    // A button held while it is mapped drives its new control from its next press
    // (a level's start maps the fire button that started it).
    if (s.pads[pad][button] && !s.padMap[pad][button].empty() && s.padMap[pad][button] != old)
        s.masked[s.padMap[pad][button]].insert(padSource(pad, button));
    if (!old.empty()) refresh(s, old);
    if (!s.padMap[pad][button].empty()) refresh(s, s.padMap[pad][button]);
}

void Input::keyDown(int keyCode) { st().pending.push_back({RawEvent::Kind::KeyDown, keyCode, 0, 0, 0}); }
void Input::keyUp(int keyCode) { st().pending.push_back({RawEvent::Kind::KeyUp, keyCode, 0, 0, 0}); }
void Input::mouseMove(double x, double y) { st().pending.push_back({RawEvent::Kind::MouseMove, 0, 0, x, y}); }
void Input::mouseButton(bool down) {
    st().pending.push_back({down ? RawEvent::Kind::MouseDown : RawEvent::Kind::MouseUp, 0, 0, 0, 0});
}
void Input::padButton(int pad, int button, bool down) {
    st().pending.push_back({down ? RawEvent::Kind::PadDown : RawEvent::Kind::PadUp, pad, button, 0, 0});
}

void Input::beginStep() {
    auto& s = st();
    for (const auto& name : s.changed) {
        auto& c = s.controls[name];
        c.pressed = c.released = false;
    }
    s.changed.clear();
    for (const auto& [name, edges] : s.late) {
        auto& c = s.controls[name];
        c.pressed = edges.pressed;
        c.released = edges.released;
        s.changed.push_back(name);
    }
    s.late.clear();
    s.inStep = true;
    s.pressedKeys.clear();
    s.releasedKeys.clear();
    s.mousePressed = s.mouseReleased = false;

    // Each key, pad button and the mouse button changes at most once in a step, so
    // that a press and a release between two steps are both seen, one per step. A
    // second change waits for the next step, and so does everything after it from
    // the same source, in the order it came. Mouse moves coalesce, but one after
    // the button changed waits too: the button is seen where it changed.
    std::vector<RawEvent>& events = s.taking;
    events.clear();
    events.swap(s.pending);
    // The sources that changed in this step and those whose events wait (a few at most).
    std::vector<int>& changed = s.changedSources;
    std::vector<int>& waiting = s.waitingSources;
    changed.clear();
    waiting.clear();
    auto holds = [](const std::vector<int>& list, int source) {
        return std::find(list.begin(), list.end(), source) != list.end();
    };
    auto wait = [&](int source) {
        if (!holds(waiting, source)) waiting.push_back(source);
    };
    for (const auto& e : events) {
        int source = sourceOf(e);
        if (source >= 0 && holds(waiting, source)) {
            s.pending.push_back(e);
            continue;
        }
        if (e.kind == RawEvent::Kind::MouseMove && holds(changed, kMouseSource) && (e.x != s.mx || e.y != s.my)) {
            wait(kMouseSource);
            s.pending.push_back(e);
            continue;
        }
        if (source >= 0 && changes(s, e)) {
            if (holds(changed, source)) {
                wait(source);
                s.pending.push_back(e);
                continue;
            }
            changed.push_back(source);
        }
        apply(s, e);
    }
}

void Input::endStep() { st().inStep = false; }

bool Input::isDown(const std::string& control) {
    auto& s = st();
    auto it = s.controls.find(control);
    return it != s.controls.end() && it->second.down;
}
bool Input::isPressed(const std::string& control) {
    auto& s = st();
    auto it = s.controls.find(control);
    return it != s.controls.end() && it->second.pressed;
}
bool Input::isReleased(const std::string& control) {
    auto& s = st();
    auto it = s.controls.find(control);
    return it != s.controls.end() && it->second.released;
}

void Input::simulatePress(const std::string& control) {
    auto& s = st();
    s.simulated.insert(control);
    refresh(s, control);
}

void Input::simulateRelease(const std::string& control) {
    auto& s = st();
    s.simulated.erase(control);
    // The keys and buttons holding the control now let it go until pressed again.
    forEachHeldSource(s, control, [&](int source) { s.masked[control].insert(source); });
    refresh(s, control);
}

void Input::clearSimulated() {
    auto& s = st();
    std::vector<std::string> names(s.simulated.begin(), s.simulated.end());
    s.simulated.clear();
    for (const auto& n : names) refresh(s, n);
}

const std::vector<std::string>& Input::changedControls() { return st().changed; }
const std::vector<int>& Input::keysPressed() { return st().pressedKeys; }
const std::vector<int>& Input::keysReleased() { return st().releasedKeys; }
bool Input::isDefined(const std::string& control) { return st().bindings.count(control) > 0; }
std::vector<std::string> Input::controlNames() { return st().order; }
std::vector<int> Input::keysOf(const std::string& control) {
    auto& s = st();
    auto it = s.bindings.find(control);
    return it == s.bindings.end() ? std::vector<int>{} : it->second;
}
std::string Input::mappedControl(int pad, int button) {
    if (pad < 0 || pad >= kPads || button < 0 || button >= kButtons) return {};
    return st().padMap[pad][button];
}
bool Input::joystickEnabled() { return st().joystick; }

double Input::mouseX() { return st().mx; }
double Input::mouseY() { return st().my; }
bool Input::mouseDown() { return st().mouse; }
bool Input::mousePressed() { return st().mousePressed; }
bool Input::mouseReleased() { return st().mouseReleased; }

void Input::reset() { st() = State{}; }

}  // namespace tarvex
