#pragma once
// A player's position publisher, on that player's fighter: every step it writes
// the fighter's position into the player's game attributes, which the player's
// gun holder places the gun by. The two players' classes differ only in the names
// of those attributes.

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameAttributes.h"

namespace scripts {

// The game attributes that hold a player's published fighter position.
struct PublishedPosition {
    const char* x;
    const char* y;
    const char* gunX;  // the x less 5
};

inline constexpr PublishedPosition kPlayer1Position{ids::attr::kPlayerX, ids::attr::kPlayerY, ids::attr::kGun1X};
inline constexpr PublishedPosition kPlayer2Position{ids::attr::kPlayer2X, ids::attr::kPlayer2Y, ids::attr::kGun2X};

class PositionPublisher : public tarvex::ActorScript {
public:
    void init() override;

protected:
    PositionPublisher(tarvex::Actor* a, const PublishedPosition& position);

private:
    const PublishedPosition& position_;
};

}  // namespace scripts
