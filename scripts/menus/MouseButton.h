#pragma once
// An actor that works as a mouse button with a normal, a hover and a pressed
// picture. Its action runs when the mouse button goes down on it and comes up on
// it without the pointer leaving in between, at most once per press.

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "scripts/ui/Listen.h"

namespace scripts::menus {

class MouseButton : public tarvex::ActorScript {
public:
    tarvex::Value _NormalAnimation;
    tarvex::Value _HoverAnimation;
    tarvex::Value _PressedAnimation;
    bool _Down = false;

    explicit MouseButton(tarvex::Actor* a) : ActorScript(a) {}

    virtual void _customEvent_Action() = 0;

protected:
    // Keeps the button in its place on the screen and listens to the mouse:
    // pressed, released, entered, left, in this order.
    void listenAsButton() {
        using tarvex::MouseState;
        if (!actor) return;
        actor->anchorToScreen();
        ui::onMouse(*this, actor, MouseState::Pressed, [this] {
            actor->setAnimation(_PressedAnimation);
            setDown(true);
        });
        ui::onMouse(*this, actor, MouseState::Released, [this] {
            if (_Down) _customEvent_Action();
            actor->setAnimation(_HoverAnimation);
            setDown(false);
        });
        ui::onMouse(*this, actor, MouseState::Entered, [this] { actor->setAnimation(_HoverAnimation); });
        ui::onMouse(*this, actor, MouseState::Exited, [this] {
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
