/*
 * Copies the fighter's x and y into the player's game attributes at each update, with a shifted x
 * for the gun.
 */
#include "scripts/combat/PositionPublisher.h"

#include "engine/core/Engine.h"

namespace scripts {

using namespace tarvex;

PositionPublisher::PositionPublisher(Actor* a, const PublishedPosition& position)
    : ActorScript(a), position_(position) {
    attribute("Actor", "actor", actor);
}

void PositionPublisher::init() {
    if (!actor) return;
    addWhenUpdatedListener(nullptr, [this](double) {
        Engine::setGameAttribute(position_.x, actor->getX());
        Engine::setGameAttribute(position_.y, actor->getY());
        // Reads back the x stored just above, so it has to come after it.
        Engine::setGameAttribute(position_.gunX, Engine::getGameAttribute(position_.x).asNumber() - 5);
    });
}

}  // namespace scripts
