#include "scripts/levels/LevelTemplateScript.h"

#include <cmath>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Types.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

LevelTemplateScript::LevelTemplateScript(const LevelLayout& layout, std::initializer_list<Step> initSteps)
    : layout_(layout), initSteps_(initSteps) {
    attribute("Random Count", "_RandomCount", _RandomCount);
}

void LevelTemplateScript::init() {
    for (Step step : initSteps_) run(step);
}

void LevelTemplateScript::run(Step step) {
    switch (step) {
    case Step::PortraitsToLayer4: movePortraitsToLayer4(); break;
    case Step::CratePickupP1: addCratePickup(1); break;
    case Step::CratePickupP2: addCratePickup(2); break;
    case Step::HealthBars: addHealthBars(); break;
    }
}

void LevelTemplateScript::addCratePickup(int player) {
    int fighters = player == 1 ? ids::group::kP1Fighters : ids::group::kP2Fighters;
    // Heard in the fighter's turn, like the gun holder's and the fighter
    // controller's own crate listeners, so that all three handle the same touch:
    // the gun holders start with their actors, before this script, so theirs come
    // first. A crate counts only while it is alive: one that the other fighter
    // took earlier in this step serves nobody else.
    addSceneCollisionListener(getActorGroup(fighters)->ID + GROUP_KEY_OFFSET,
                              getActorGroup(ids::group::kCrates)->ID + GROUP_KEY_OFFSET, [this, player](const Collision& event) {
                                  if (!event.otherActor || !event.otherActor->isAlive()) return;
                                  pickUp(player, event.otherActor);
                              });
}

void LevelTemplateScript::pickUp(int player, Actor* crate) {
    recycleActor(crate);
    // Set, not added: a crate always fills up.
    Engine::setGameAttribute(player == 1 ? ids::attr::kGAmmo : ids::attr::kGAmmo2, 3);
    Engine::setGameAttribute(player == 1 ? ids::attr::kAmmo : ids::attr::kAmmo2, 30);
    if (player == 2) shoutToScene("_customEvent_EndCommand");  // nothing answers it

    const int count = static_cast<int>(layout_.cratePoints.size());
    _RandomCount = randomInt(1, count);
    propertyChanged("_RandomCount", _RandomCount);

    int index = Std::Int(_RandomCount) - 1;
    if (index < 0 || index >= count) return;
    const arena::Point point = layout_.cratePoints[static_cast<size_t>(index)];
    int layer = player == 1 ? layout_.crateLayerP1 : layout_.crateLayerP2;
    // The return belongs to the scene, not to this script: it comes even if the
    // script is switched off meanwhile, but not after the scene has ended.
    runLater(kCrateReturnMs,
             [point, layer] { createRecycledActor(getActorType(ids::type::kCrate), point.x, point.y, layer); });
}

void LevelTemplateScript::addHealthBars() {
    addWhenUpdatedListener(nullptr, [this](double) {
        // 7.5 pixels per point of health: full health (20) at x 44 and x 640.
        double health = Engine::getGameAttribute(ids::attr::kHealth).asNumber();
        if (Actor* bar = getActor(layout_.healthBarP1)) bar->setX(std::ceil(health * 7.5) - 106);
        double health2 = Engine::getGameAttribute(ids::attr::kHealth2).asNumber();
        if (Actor* bar = getActor(layout_.healthBarP2)) bar->setX(790 - std::floor(health2 * 7.5));
    });
}

void LevelTemplateScript::movePortraitsToLayer4() {
    Group* portraits = getActorGroup(ids::group::kPortraits);
    for (size_t i = 0; i < portraits->list.size(); ++i) {
        Actor* a = portraits->list[i];
        if (a && !a->dead && !a->recycled) a->moveToLayer("Layer 4");
    }
}

}  // namespace scripts
