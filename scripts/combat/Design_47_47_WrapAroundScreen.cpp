// Screen wrap ("WrapAroundScreen"), on the fighters and the walking monsters: an
// actor that leaves the screen on one side comes back on the other. "Wrap X" and
// "Wrap Y" are the margins in pixels: an actor with less than the margin of it
// left on screen at the left or top edge, or whose left or top edge is more than
// the margin past the right or bottom edge, moves across. An actor exactly at a
// margin stays. It is always simulated, so it wraps wherever it has gone.

#include "engine/core/Actor.h"
#include "engine/core/Script.h"

namespace scripts {

using namespace tarvex;

class Design_47_47_WrapAroundScreen : public ActorScript {
public:
    double _WrapX = 16;
    double _WrapY = 16;

    explicit Design_47_47_WrapAroundScreen(Actor* a) : ActorScript(a) {
        attribute("Actor", "actor", actor);
        attribute("Wrap X", "_WrapX", _WrapX);
        attribute("Wrap Y", "_WrapY", _WrapY);
    }

    void init() override {
        if (!actor) return;
        actor->makeAlwaysSimulate(true);
        addWhenUpdatedListener(nullptr, [this](double) {
            const double width = actor->getWidth(), height = actor->getHeight();
            if (actor->getScreenX() + width < _WrapX) actor->setX(getScreenX() + getScreenWidth() - _WrapX);
            if (actor->getScreenY() + height < _WrapY) actor->setY(getScreenY() + getScreenHeight() - _WrapY);
            if (actor->getScreenX() > getScreenWidth() - _WrapX) actor->setX(getScreenX() - width + _WrapX);
            if (actor->getScreenY() > getScreenHeight() - _WrapY) actor->setY(getScreenY() - height + _WrapY);
        });
    }
};

TARVEX_REGISTER_SCRIPT(Design_47_47_WrapAroundScreen);

}  // namespace scripts
