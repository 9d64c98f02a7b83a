#pragma once
// An actor that works as a mouse button with a normal, a hover and a pressed
// picture. Its action runs when the mouse button goes down on it and comes up on
// it without the pointer leaving in between, at most once per press.

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "engine/core/Value.h"

namespace scripts::menus {

using namespace tarvex;

class MouseButton : public ActorScript {
public:
    Value _NormalAnimation;
    Value _HoverAnimation;
    Value _PressedAnimation;
    bool _Down = false;

    explicit MouseButton(Actor* a) : ActorScript(a) {}

    virtual void _customEvent_Action() = 0;

protected:
    // Keeps the button in its place on the screen and listens to the mouse:
    // pressed, released, entered, left, in this order.
    void listenAsButton() {
        if (!actor) return;
        actor->anchorToScreen();
        addMouseOverActorListener(actor, [this](MouseState mouseState) {
            if (!enabled() || mouseState != MouseState::Pressed) return;
            actor->setAnimation(_PressedAnimation);
            setDown(true);
        });
        addMouseOverActorListener(actor, [this](MouseState mouseState) {
            if (!enabled() || mouseState != MouseState::Released) return;
            if (_Down) _customEvent_Action();
            actor->setAnimation(_HoverAnimation);
            setDown(false);
        });
        addMouseOverActorListener(actor, [this](MouseState mouseState) {
            if (!enabled() || mouseState != MouseState::Entered) return;
            actor->setAnimation(_HoverAnimation);
        });
        addMouseOverActorListener(actor, [this](MouseState mouseState) {
            if (!enabled() || mouseState != MouseState::Exited) return;
            actor->setAnimation(_NormalAnimation);
            setDown(false);
        });
    }

private:
    void setDown(bool down) {
        _Down = down;
        propertyChanged("_Down", _Down);
    }
};

}  // namespace scripts::menus
