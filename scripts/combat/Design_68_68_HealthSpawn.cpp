// The health box spawner ("HealthSpawn"), a behaviour of the level scenes. Every
// 15000 ms, while none of its boxes is out, it drops a Health Box at one of four
// points near the top of the scene. A fighter that touches the box gains 5 health,
// or is brought back to the full 20 when it has 15 or more, and the box goes.

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "scripts/registry/ArenaPoints.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

namespace {

constexpr double kDropPeriodMs = 15000;

constexpr double kFullHealth = 20;
constexpr double kTopUpFrom = 15;  // at this health or more, a box fills up
constexpr double kHealthPerBox = 5;

}  // namespace

class Design_68_68_HealthSpawn : public SceneScript {
public:
    bool _spawned = false;
    Actor* _box = nullptr;

    Design_68_68_HealthSpawn() {
        attribute("spawned", "_spawned", _spawned);
        attribute("box", "_box", _box);
    }

    void init() override {
        runPeriodically(kDropPeriodMs, [this] {
            if (_spawned) return;
            const int first = randomInt(1, 2);
            const int second = randomInt(1, 2);
            // The drop by the first and the second draw (the arena tables', ArenaPoints.h).
            const arena::Point at = arena::kHealthBoxDrops[static_cast<size_t>((first - 1) * 2 + (second - 1))];
            createRecycledActor(getActorType(ids::type::kHealthBox), at.x, at.y, MIDDLE);
            _box = getLastCreatedActor();
            propertyChanged("_box", _box);
            _spawned = true;
            propertyChanged("_spawned", _spawned);
        });
        addPickup(ids::group::kP1Fighters, ids::attr::kHealth);
        addPickup(ids::group::kP2Fighters, ids::attr::kHealth2);
    }

private:
    // The box is the event's own actor: its group is the first key.
    void addPickup(int fighters, const char* health) {
        Group* boxes = getActorGroup(ids::group::kHealthBoxes);
        Group* players = getActorGroup(fighters);
        if (!boxes || !players) return;
        addSceneCollisionListener(boxes->ID + GROUP_KEY_OFFSET, players->ID + GROUP_KEY_OFFSET,
                                  [this, health](const Collision&) { pickUp(health); });
    }

    // The box taken is the one this spawner recorded.
    void pickUp(const char* health) {
        Value now = Engine::getGameAttribute(health);
        recycleActor(_box);
        if (now.isNumber() && now.asNumber() < kTopUpFrom)
            Engine::setGameAttribute(health, now.asNumber() + kHealthPerBox);
        else
            Engine::setGameAttribute(health, kFullHealth);
        _spawned = false;
        propertyChanged("_spawned", _spawned);
    }
};

TARVEX_REGISTER_SCRIPT(Design_68_68_HealthSpawn);

}  // namespace scripts
