#pragma once
// Input: named controls bound to key codes, gamepad buttons mapped onto control
// names, simulated presses, and the mouse. The platform feeds raw device events;
// each logic step takes the events that arrived since the last step, so a press
// is an up-to-down change seen by exactly one step, even when a frame ran none.
// A step takes at most one change of each key, pad button and the mouse button:
// a tap shorter than a step is down in one step and up in the next.
// A simulated release lets a control go even while a key or button holds it;
// that key or button drives the control again from its next press.
// Key codes are the game's: letters 65-90, digits 48-57, arrows 37-40, Enter 13,
// Escape 27, Space 32, and so on.

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Value.h"

namespace tarvex {

class Input {
public:
    // --- the game's operations ----------------------------------------------------
    static void enable();
    // Binds `control` to the key codes; a later definition of a name replaces the earlier one.
    static void define(const std::string& control, const std::vector<int>& keyCodes);
    // Gamepad input stays off until this is called; later calls do nothing.
    static void enableJoystick();
    // `buttonId` is "<pad>, <button>" ("0, 4"); a button drives one control and the
    // last mapping wins. A missing control name removes the mapping. A button held
    // when it is mapped onto another control drives that one from its next press.
    static void mapJoystickButton(const std::string& buttonId, const Value& control);

    // --- device events, from the platform -----------------------------------------------
    static void keyDown(int keyCode);  // OS key repeat must not be passed on
    static void keyUp(int keyCode);
    static void mouseMove(double x, double y);
    static void mouseButton(bool down);
    static void padButton(int pad, int button, bool down);

    // --- engine side --------------------------------------------------------------------------
    struct ControlState {
        bool down = false, pressed = false, released = false;
    };
    // Starts a logic step: clears the last step's edges and applies the pending events.
    static void beginStep();
    // Ends it: edges made from now until the next step (a scene's start) are seen by that step.
    static void endStep();
    static bool isDown(const std::string& control);
    static bool isPressed(const std::string& control);
    static bool isReleased(const std::string& control);
    static void simulatePress(const std::string& control);
    static void simulateRelease(const std::string& control);
    static void clearSimulated();
    // Controls that went down or up in this step, in the order it happened.
    static const std::vector<std::string>& changedControls();
    // Keyboard keys pressed and released in this step (any key, bound or not).
    static const std::vector<int>& keysPressed();
    static const std::vector<int>& keysReleased();
    static bool isDefined(const std::string& control);
    static std::vector<std::string> controlNames();
    static std::vector<int> keysOf(const std::string& control);
    static std::string mappedControl(int pad, int button);
    static bool joystickEnabled();

    static double mouseX();
    static double mouseY();
    static bool mouseDown();
    static bool mousePressed();   // in this step
    static bool mouseReleased();  // in this step

    // Forgets every binding and state (tests; a fresh start).
    static void reset();
};

}  // namespace tarvex
