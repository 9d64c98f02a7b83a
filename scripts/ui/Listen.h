#pragma once
// Listeners for the presses a screen acts on: a control going down or coming up,
// and the mouse doing one thing over an actor. They belong to `script` as any of
// its listeners do, so the engine calls none of them while the script is disabled.

#include <utility>

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"

namespace scripts::ui {

// Runs `action` in each step in which `control` goes down.
template <class F>
void onPress(tarvex::Script& script, const char* control, F action) {
    script.addKeyStateListener(tarvex::Value(control), [action = std::move(action)](bool pressed, bool) {
        if (pressed) action();
    });
}

// Runs `action` in each step in which `control` comes up.
template <class F>
void onRelease(tarvex::Script& script, const char* control, F action) {
    script.addKeyStateListener(tarvex::Value(control), [action = std::move(action)](bool, bool released) {
        if (released) action();
    });
}

// Runs `action` in each step in which the mouse does `what` over `actor` (the
// script's own actor when nothing is given).
template <class F>
void onMouse(tarvex::Script& script, tarvex::Actor* actor, tarvex::MouseState what, F action) {
    script.addMouseOverActorListener(actor, [what, action = std::move(action)](tarvex::MouseState state) {
        if (state == what) action();
    });
}

}  // namespace scripts::ui
