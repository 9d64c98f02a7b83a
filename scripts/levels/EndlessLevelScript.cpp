/*
 * Runs a horde on a timed drop cycle, with a separate recount and a draw listener for the kill
 * counters. _customEvent_spawn reads _count to decide whether to drop and moves _switch on, while
 * recount alone brings _count up to date, so the cap works on a figure that lags behind the drops
 * and kills since. init sets both values before making the first drop, then starts the recount and
 * the drawing.
 */
#include "scripts/levels/EndlessLevelScript.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Types.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Screen.h"

namespace scripts {

using namespace tarvex;

namespace {
// The grey-out tint of a display whose player is not in the match.
constexpr std::uint32_t kGreyColour = 0x666666;
constexpr double kGreyAmount = 0.95;
constexpr double kCountersY = 66;
constexpr double kPlayer1CounterX = 10;
constexpr double kPlayer2CounterRight = 822;
constexpr double kPlayer2Side = 300;  // a portrait right of this stands where player 2's would
}  // namespace

// endless_ is a copy of the layout, but its drops span still views the caller's range table, which
// must outlive the script.
EndlessLevelScript::EndlessLevelScript(const EndlessLayout& layout)
    : LevelTemplateScript(layout.level, {}), endless_(layout) {
    attribute("count", "_count", _count);
    attribute("switch", "_switch", _switch);
    customEvent("_customEvent_spawn", &EndlessLevelScript::_customEvent_spawn);
}

void EndlessLevelScript::init() {
    _count = 0;
    propertyChanged("_count", _count);
    _switch = randomInt(1, 10);
    propertyChanged("_switch", _switch);
    _customEvent_spawn();
    if (Engine::getGameAttribute(ids::attr::kOnePlayer).isTrue()) greyPlayer2();
    if (endless_.portraitsToLayer4Later) runLater(kPortraitsAfterMs, [this] { movePortraitsToLayer4(); });
    // The template's own init is not called; these three runs are the steps taken from it.
    run(Step::CratePickupP1);
    run(Step::CratePickupP2);
    run(Step::HealthBars);
    runPeriodically(kRecountEveryMs, [this] { recount(); });
    addWhenDrawingListener(nullptr, [this](G& g, double, double) { drawCounters(g); });
}

// Each call queues its own successor, so an extra call from elsewhere would start a second cycle
// beside the first and double the drop rate.
void EndlessLevelScript::_customEvent_spawn() {
    if (_count < kMonsterCap) {
        const int type = _switch <= 5 ? ids::type::kSlowMonster : ids::type::kFastMonster;
        // Moves on only with a drop, so the cycle keeps its place while the cap holds; starting at
        // 4 gives two slow monsters, five fast ones, then 1 again.
        _switch = _switch == 10 ? 1 : _switch + 1;
        propertyChanged("_switch", _switch);
        arena::DropRange range = endless_.drops[0];
        if (endless_.drops.size() == 2 && randomInt(1, 2) == 2) range = endless_.drops[1];
        const int x = randomInt(range.from, range.to);
        createRecycledActor(getActorType(type), x, arena::kDropY, endless_.dropLayer);
    }
    // The cycle goes on for the scene's whole life, whatever the count.
    runLater(kDropEveryMs, [this] { _customEvent_spawn(); });
}

void EndlessLevelScript::recount() {
    _count = 0;
    propertyChanged("_count", _count);
    const std::vector<Actor*>& monsters = getActorGroup(ids::group::kMonsters)->list;
    for (size_t i = 0; i < monsters.size(); ++i) {
        Actor* m = monsters[i];
        if (!m || m->dead || m->recycled) continue;
        _count += 1;
        propertyChanged("_count", _count);
    }
}

void EndlessLevelScript::drawCounters(G& g) {
    std::shared_ptr<BitmapFont> font = getFont(ids::font::kScore);
    if (!font) return;
    g.setFont(font);
    g.drawString(Engine::getGameAttribute(ids::attr::kHordecount1).toString(), kPlayer1CounterX, kCountersY);
    if (!Engine::getGameAttribute(ids::attr::kOnePlayer).isFalse()) return;
    const std::string kills2 = Engine::getGameAttribute(ids::attr::kHordecount2).toString();
    // Text 30 pixels wide starts at 792, so more digits grow leftwards from the fixed right edge.
    g.drawString(kills2, kPlayer2CounterRight - ui::textWidth(*font, kills2), kCountersY);
}

void EndlessLevelScript::greyPlayer2() {
    const std::vector<TintFilter> grey{createTintFilter(kGreyColour, kGreyAmount)};
    for (int type : {ids::type::kGrenadeCounterP2, ids::type::kLivesCounterP2, ids::type::kHudIconBP2,
                     ids::type::kAmmoBarP2, ids::type::kHudIconAP2}) {
        for (Actor* a : getActorsOfType(getActorType(type)))
            if (a && !a->dead && !a->recycled) a->setFilter(grey);
    }
    // The type alone does not tell the players' portraits apart, so position does; one at exactly
    // 300 stays untinted.
    for (Actor* p : getActorsOfType(getActorType(ids::type::kPortrait1)))
        if (p && !p->dead && !p->recycled && p->getX() > kPlayer2Side) p->setFilter(grey);
}

}  // namespace scripts
