// The respawner ("respawn"), on every fighter of both players, after its
// controller. When the controller reports a death with `_customEvent_respawn`:
// - with lives left, the fighter goes to a spawn spot on the far side from where
//   it died (from low in the scene, to one of the upper spots), moved by the
//   per-step mover in the same step, after the controller's listeners;
// - out of lives, that player's five displays and portrait are greyed and the
//   fighter is removed 50 ms later. Ending the match is the lives display's job.
// Player 1 or 2 is told by the group of the fighter (P1 or P2 Fighters).

#include <array>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/registry/ArenaPoints.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

namespace {

// The spawn spots by spot number 1 to 5: the arena tables' (ArenaPoints.h).
constexpr const auto& kSpots = arena::kRespawnSpots;

// A death at or below this centre y comes back on an upper spot; above it, a death
// at or right of this centre x comes back on the left, else on the right.
constexpr double kLowDeathY = 350;
constexpr double kRightHalfX = 416;

struct RespawnPlayer {
    int group;
    const char* lives;
    std::array<int, 5> displays;  // greyed in this order
    bool portraitOnTheLeft;       // its portrait stands left of x 300, else right of it
};

constexpr RespawnPlayer kPlayers[2] = {
    {ids::group::kP1Fighters,
     ids::attr::kLives,
     {ids::type::kGrenadeCounterP1, ids::type::kLivesCounterP1, ids::type::kHudIconBP1, ids::type::kAmmoBarP1,
      ids::type::kHudIconAP1},
     true},
    {ids::group::kP2Fighters,
     ids::attr::kLives2,
     {ids::type::kGrenadeCounterP2, ids::type::kLivesCounterP2, ids::type::kHudIconBP2, ids::type::kAmmoBarP2,
      ids::type::kHudIconAP2},
     false},
};
constexpr double kPortraitDivide = 300;
constexpr double kRemovalDelayMs = 50;

}  // namespace

class Design_93_93_respawn : public ActorScript {
public:
    // The spot the mover takes the fighter to at its next run, 1 to 5; 0: none.
    double _randomlocation = 0;

    explicit Design_93_93_respawn(Actor* a) : ActorScript(a) {
        attribute("Actor", "actor", actor);
        attribute("randomlocation", "_randomlocation", _randomlocation);
        customEvent("_customEvent_respawn", &Design_93_93_respawn::_customEvent_respawn);
    }

    void init() override {
        if (!actor) return;
        addWhenUpdatedListener(nullptr, [this](double) {
            const int spot = Std::Int(_randomlocation);
            if (spot != _randomlocation || spot < 1 || spot > static_cast<int>(kSpots.size())) return;
            const arena::Point& to = kSpots[static_cast<size_t>(spot - 1)];
            actor->moveTo(to.x, to.y, 0, Linear::easeNone);
            setSpot(0);
        });
    }

    void _customEvent_respawn() {
        const RespawnPlayer* player = playerOf();
        if (!player) return;
        Value lives = Engine::getGameAttribute(player->lives);
        if (lives.isNumber() && lives.asNumber() <= 0) {
            greyOut(*player);
            runLater(kRemovalDelayMs, [this] { recycleActor(actor); }, actor);
            return;
        }
        if (actor->getYCenter() >= kLowDeathY) setSpot(randomInt(2, 4));
        else if (actor->getXCenter() >= kRightHalfX) setSpot(randomInt(1, 2));
        else setSpot(randomInt(4, 5));
    }

private:
    const RespawnPlayer* playerOf() const {
        if (!actor) return nullptr;
        for (const RespawnPlayer& p : kPlayers)
            if (actor->getGroup() && actor->getGroup() == getActorGroup(p.group)) return &p;
        return nullptr;
    }

    void setSpot(double spot) {
        _randomlocation = spot;
        propertyChanged("_randomlocation", _randomlocation);
    }

    // The player's displays and portrait, those still in the scene, take the grey tint.
    static void greyOut(const RespawnPlayer& player) {
        const TintFilter grey = createTintFilter(0x666666, 0.95);
        for (int display : player.displays)
            for (Actor* a : getActorsOfType(getActorType(display)))
                if (a->isAlive()) a->setFilter({grey});
        Group* portraits = getActorGroup(ids::group::kPortraits);
        if (!portraits) return;
        for (Actor* a : portraits->list) {
            if (!a->isAlive()) continue;
            const double x = a->getX();
            if (player.portraitOnTheLeft ? x < kPortraitDivide : x > kPortraitDivide) a->setFilter({grey});
        }
    }
};

TARVEX_REGISTER_SCRIPT(Design_93_93_respawn);

}  // namespace scripts
