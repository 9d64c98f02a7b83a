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
    std::unordered_map<std::string, Input::ControlState> controls;
    std::vector<std::string> changed;
    std::vector<int> pressedKeys, releasedKeys;
    std::vector<RawEvent> pending;
    double mx = 0, my = 0;
    bool mouse = false, mousePressed = false, mouseReleased = false;
};

State& st() {
    static State s;
    return s;
}

bool computeDown(const State& s, const std::string& control) {
    if (s.simulated.count(control)) return true;
    auto it = s.bindings.find(control);
    if (it != s.bindings.end()) {
        for (int k : it->second)
            if (k >= 0 && k < kKeys && s.keys[k]) return true;
    }
    if (s.joystick) {
        for (int p = 0; p < kPads; ++p)
            for (int b = 0; b < kButtons; ++b)
                if (s.pads[p][b] && s.padMap[p][b] == control) return true;
    }
    return false;
}

void refresh(State& s, const std::string& control) {
    auto& c = s.controls[control];
    bool now = computeDown(s, control);
    if (now == c.down) return;
    c.down = now;
    if (now) c.pressed = true;
    else c.released = true;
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
        const std::string& control = s.padMap[e.a][e.b];
        if (!control.empty()) refresh(s, control);
        return;
    }
    }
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
    s.pressedKeys.clear();
    s.releasedKeys.clear();
    s.mousePressed = s.mouseReleased = false;
    std::vector<RawEvent> events;
    events.swap(s.pending);
    for (const auto& e : events) apply(s, e);
}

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
