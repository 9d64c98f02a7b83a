// A fighter tile of the two-player selection screen ("player1choice"): a portrait
// that picks its fighter for player 1 or for player 2, as _Player1choice says.
// Every tile starts greyed. Releasing the mouse button over a tile greys its
// player's previous pick, ungreys the clicked tile and makes its fighter the
// player's choice in the selection controller, shown in the player's fighter
// picture too. On any other scene a tile does nothing.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "scripts/registry/GameIds.h"
#include "scripts/setup/SetupTables.h"
#include "scripts/ui/Listen.h"

namespace scripts {

using namespace tarvex;

class Design_92_92_player1choice : public ActorScript {
public:
    bool _player1 = false;
    bool _Player1choice = false;
    bool _player2 = false;
    double _p1number = 0;
    double _p2number = 0;

    explicit Design_92_92_player1choice(Actor* a) : ActorScript(a) {
        attribute("player1", "_player1", _player1);
        attribute("Player1choice", "_Player1choice", _Player1choice);
        attribute("player2", "_player2", _player2);
        attribute("p1number", "_p1number", _p1number);
        attribute("p2number", "_p2number", _p2number);
        customEvent("_customEvent_selected1", &Design_92_92_player1choice::_customEvent_selected1);
        customEvent("_customEvent_deselected1", &Design_92_92_player1choice::_customEvent_deselected1);
        customEvent("_customEvent_selected2", &Design_92_92_player1choice::_customEvent_selected2);
        customEvent("_customEvent_deselected2", &Design_92_92_player1choice::_customEvent_deselected2);
    }

    void init() override {
        if (onTwoPlayerScreen()) {
            greyOut();
            setPick(1, false);
            setPick(2, false);
        }
        ui::onMouse(*this, actor, MouseState::Released, [this] {
            if (onTwoPlayerScreen()) pick();
        });
    }

    void _customEvent_selected1() { select(1); }
    void _customEvent_selected2() { select(2); }
    void _customEvent_deselected1() {
        if (!_Player1choice || !_player1) return;
        greyOut();
        setPick(1, false);
    }
    void _customEvent_deselected2() {
        if (_Player1choice || !_player2) return;
        greyOut();
        setPick(2, false);
    }

private:
    static bool onTwoPlayerScreen() { return getCurrentSceneName() == "SelectionScreen"; }

    // Tells every tile to drop this player's pick, then this tile to take it, each
    // by message, in that order.
    void pick() {
        int player = _Player1choice ? 1 : 2;
        const std::string deselect = player == 1 ? "_customEvent_deselected1" : "_customEvent_deselected2";
        Group* tiles = getActorGroup(ids::group::kPortraits);
        // A handler may change the group, so its length is read anew each time.
        for (size_t i = 0; i < tiles->list.size(); ++i) {
            Actor* tile = tiles->list[i];
            if (!tile->dead && !tile->recycled) tile->say("player1choice", deselect);
        }
        if (actor) actor->say("player1choice", player == 1 ? "_customEvent_selected1" : "_customEvent_selected2");
    }

    void select(int player) {
        if (!actor) return;
        actor->clearFilters();
        // The tile picks the fighter whose portrait it shows, looked up by the
        // portrait's type: a player gets the fighter whose face they clicked. This
        // holds for every tile, Portrait 1 (52) and Portrait 2 (40) included, whose
        // type numbers run the other way round from the fighters' order.
        int choice = 0;
        for (int n = 1; n <= setup::kFighterCount && !choice; ++n)
            if (actor->getType() == getActorType(setup::kFighterChoices[n - 1].portrait)) choice = n;
        if (!choice) return;
        shoutToScene(player == 1 ? "_customEvent_Trigger1" : "_customEvent_Trigger2");
        setPick(player, true);
        setValueForScene("Sceneselect", player == 1 ? "_player1" : "_player2", choice);
        // The player's fighter picture shows the pick, so that a later slide of that
        // row goes on from it.
        Actor* picture = getValueForScene("Sceneselect", player == 1 ? "_1playerstart" : "_2playerstart").asActor();
        if (picture) picture->setAnimation(std::to_string(choice));
    }

    void greyOut() {
        if (actor) actor->setFilter({createTintFilter(0x999999, 1.0)});
    }

    void setPick(int player, bool on) {
        if (player == 1) {
            _player1 = on;
            propertyChanged("_player1", _player1);
        } else {
            _player2 = on;
            propertyChanged("_player2", _player2);
        }
    }
};

TARVEX_REGISTER_SCRIPT(Design_92_92_player1choice);

}  // namespace scripts
