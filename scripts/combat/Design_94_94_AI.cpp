// The computer opponent ("AI"), a behaviour of the versus-computer levels. While
// "1player" is true it plays player 2's fighter by pressing and releasing that
// fighter's own controls through simulated input, so the fighter controller runs,
// jumps, fires, throws and drops through planks as it does for a person. Every
// step fifteen rules look at the two fighters, the jump points, the pick-ups, the
// projectiles, the explosions and the monsters; a rule that wants to run writes a
// run request, which rules 4 and 5 carry out on the next step. The temper
// ("player2AI") chooses the playing rules: 1 timid, 2 timid and aggressive by
// turns of 5 s, 3 both at once.
//
// Every press is let go by a one-shot timer. A release reads the control's name
// from the fighter at that moment and falls back on the name it pressed, so that
// no simulated key is left held. With either fighter missing or gone, the rules
// and the custom events do nothing at all.

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

class Design_94_94_AI : public SceneScript {
public:
    Actor* _AIplayer = nullptr;
    bool _run = false;
    double _random = 0;
    Actor* _player = nullptr;
    bool _runningright = false;
    bool _runningleft = false;
    bool _command = false;
    bool _fire = false;
    bool _jump = false;
    Actor* _health = nullptr;
    Actor* _crate = nullptr;
    const Region* _rightregion = nullptr;
    bool _guncheck = false;
    Actor* _Gun = nullptr;
    bool _noammo = false;
    bool _agro = false;
    bool _grenade = false;

    Design_94_94_AI() {
        attribute("AIplayer", "_AIplayer", _AIplayer);
        attribute("run", "_run", _run);
        attribute("random", "_random", _random);
        attribute("player", "_player", _player);
        attribute("runningright", "_runningright", _runningright);
        attribute("runningleft", "_runningleft", _runningleft);
        attribute("command", "_command", _command);
        attribute("fire", "_fire", _fire);
        attribute("jump", "_jump", _jump);
        attribute("health", "_health", _health);
        attribute("crate", "_crate", _crate);
        attribute("rightregion", "_rightregion", _rightregion);
        attribute("guncheck", "_guncheck", _guncheck);
        attribute("Gun", "_Gun", _Gun);
        attribute("noammo", "_noammo", _noammo);
        attribute("agro", "_agro", _agro);
        attribute("grenade", "_grenade", _grenade);
        customEvent("_customEvent_Shoot", &Design_94_94_AI::_customEvent_Shoot);
        customEvent("_customEvent_Grenade", &Design_94_94_AI::_customEvent_Grenade);
        customEvent("_customEvent_Jump", &Design_94_94_AI::_customEvent_Jump);
    }

    void init() override {
        if (onePlayer()) {
            eachLiveMember(ids::group::kP2Fighters, [this](Actor* a) {
                _AIplayer = a;
                propertyChanged("_AIplayer", _AIplayer);
            });
            eachLiveMember(ids::group::kP1Fighters, [this](Actor* a) {
                _player = a;
                propertyChanged("_player", _player);
            });
            set(_run, "_run", true);
            Value temper = Engine::getGameAttribute(ids::attr::kPlayer2AI);
            if (temper.isNumber() && temper.asNumber() == 3) set(_agro, "_agro", true);
        }

        // The rules, numbered in the order they run within a step; rule 14 is a timer.
        rule([this] { dodgeShots(); });            // 1
        rule([this] { jumpObstacles(); });         // 2
        rule([this] { useJumpPoints(); });         // 3
        rule([this] { carryOut(_runningleft, "_runningleft", "_Left"); });     // 4
        rule([this] { carryOut(_runningright, "_runningright", "_Right"); });  // 5
        rule([this] {                              // 6
            if (!_command && _run) playTimid();
        });
        rule([this] {                              // 7
            if (!_command && _agro) playAggressive();
        });
        rule([this] { flee(ids::type::kGrenadeP1, 100); });     // 8
        rule([this] { flee(ids::type::kGrenadeP2, 100); });     // 9
        rule([this] { flee(ids::type::kExplosion, 150); });     // 10
        rule([this] { takeWithin50(ids::type::kHealthBox); });  // 11
        rule([this] { takeWithin50(ids::type::kCrate); });      // 12
        rule([this] { seekCrates(); });                         // 13
        runPeriodically(5000, [this] {                          // 14
            if (active()) switchTemper();
        });
        rule([this] { fightMonsters(); });                      // 15
    }

    // Fires at the player while facing it, holding the fire control for 100 ms.
    void _customEvent_Shoot() {
        if (!fightersHere()) return;
        if (facesPlayer() && !_fire) holdFire(100);
    }

    // Throws one grenade at the player while facing it; the grenade lock stays on
    // until one of the aggressive rule's 20 s timers takes it off.
    void _customEvent_Grenade() {
        if (!fightersHere()) return;
        Value grenades = Engine::getGameAttribute(ids::attr::kGAmmo2);
        if (!(grenades.isNumber() && grenades.asNumber() > 0) || _grenade) return;
        if (!facesPlayer()) return;
        set(_grenade, "_grenade", true);
        std::string pressed = press("_Grenade");
        releaseLater(50, "_Grenade", std::move(pressed));
    }

    // Jumps, in the direction of the standing run request if there is one.
    void _customEvent_Jump() {
        if (!fightersHere()) return;
        set(_jump, "_jump", true);
        const char* direction = _runningright ? "_Right" : _runningleft ? "_Left" : nullptr;
        std::string up = press("_Up");
        std::string run = direction ? press(direction) : std::string();
        releaseLater(250, "_Up", std::move(up), [this, direction, run] {
            set(_jump, "_jump", false);
            if (direction) releaseLater(750, direction, run);
        });
    }

private:
    // --- the rules ---------------------------------------------------------------------

    // 1: a shot of player 1 coming close at the opponent's height is jumped.
    void dodgeShots() {
        eachLiveMember(ids::group::kP1Projectiles, [this](Actor* t) {
            if (centreDistance(_AIplayer, t) < 100 && std::abs(_AIplayer->getYCenter() - t->getYCenter()) < 20 &&
                !_jump)
                _customEvent_Jump();
        });
    }

    // 2: terrain ahead of a run, above the opponent's middle, is jumped.
    void jumpObstacles() {
        eachLiveMember(ids::group::kTerrain, [this](Actor* t) {
            if (!(t->getY() < _AIplayer->getYCenter()) || _jump) return;
            double d = cornerDistance(_AIplayer, t);
            if ((_runningright && d < 150) || (!_runningright && _runningleft && d < 214)) _customEvent_Jump();
        });
    }

    // 3: a jump point close by is jumped from, towards it; aggressive play only
    // when the player is at least 40 px higher.
    void useJumpPoints() {
        if (_command) return;
        eachLiveMember(ids::group::kAIJumpPoints, [this](Actor* t) {
            bool near = centreDistance(t, _AIplayer) < 100;
            if (_run) {
                if (!near) return;
            } else if (_agro) {
                if (!near || _AIplayer->getY() - _player->getY() < 40) return;
                set(_command, "_command", true);
            } else {
                return;
            }
            askTowards(t->getXCenter() > _AIplayer->getXCenter());
            _customEvent_Jump();
        });
    }

    // 4 and 5: a standing run request holds that control for one second.
    void carryOut(bool& request, const char* name, const char* control) {
        if (!request) return;
        set(request, name, false);
        std::string pressed = press(control);
        releaseLater(1000, control, std::move(pressed), [this] { set(_command, "_command", false); });
    }

    // 6: keeps away and shoots at the player's back, or from afar at its height.
    void playTimid() {
        Actor* ai = _AIplayer;
        Actor* p = _player;
        const double d = cornerDistance(ai, p);
        const double h = std::abs(ai->getY() - p->getY());
        const double half = getScreenWidth() * 0.5;
        const bool playerOnLeft = p->getX() < half;
        if (d < 500) {
            if (h >= 40) return;
            if (playerOnLeft) {
                if (p->getX() < ai->getX()) askRight();
                else if (facing(p).isTrue()) turnUnlessFacing(facing(ai).isFalse(), "_Right");
                else askLeft();
            } else {
                if (ai->getX() < p->getX()) askLeft();
                else if (facing(p).isFalse()) turnUnlessFacing(facing(ai).isTrue(), "_Left");
                else askRight();
            }
            return;
        }
        if (h >= 40 || gunShowsWeaponOne()) return;
        if (playerOnLeft) {
            if (facing(ai).isTrue()) stepAwayThenShoot("_Right", "_Left");
            else _customEvent_Shoot();
        } else {
            if (facing(ai).isFalse()) stepAwayThenShoot("_Left", "_Right");
            else _customEvent_Shoot();
        }
    }

    // 7: goes for the player, shoots, throws grenades at close range, and drops
    // through its plank to a player below.
    void playAggressive() {
        Actor* ai = _AIplayer;
        Actor* p = _player;
        const double h = std::abs(ai->getY() - p->getY());
        const double d = cornerDistance(ai, p);
        const bool playerOnRight = p->getX() >= ai->getX();
        if (h < 40 && d > 300) {
            askTowards(playerOnRight);
            if (!gunShowsWeaponOne()) _customEvent_Shoot();
        } else if (h < 40) {
            bool facingAway = playerOnRight ? facing(ai).isFalse() : facing(ai).isTrue();
            if (facingAway) {
                turnThenShoot(playerOnRight ? "_Right" : "_Left");
                return;
            }
            _customEvent_Shoot();
            Value grenades = Engine::getGameAttribute(ids::attr::kGAmmo2);
            if (grenades.isNumber() && grenades.asNumber() > 0) {
                _customEvent_Grenade();
                runLater(20000, [this] { set(_grenade, "_grenade", false); });
            }
        } else {
            askTowards(playerOnRight);
            if (ai->getY() < p->getY()) {
                std::string pressed = press("_Sdown");
                releaseLater(50, "_Sdown", std::move(pressed));
            }
        }
    }

    // 8 to 10: runs and jumps away from a grenade or an explosion, whatever the locks.
    void flee(int typeId, double radius) {
        eachLiveOfType(typeId, [this, radius](Actor* t) {
            if (centreDistance(_AIplayer, t) >= radius) return;
            set(_command, "_command", true);
            askTowards(_AIplayer->getXCenter() > t->getXCenter());
            _customEvent_Jump();
        });
    }

    // 11 and 12: goes for a health box or a crate within 50 px.
    void takeWithin50(int typeId) {
        if (_command) return;
        eachLiveOfType(typeId, [this](Actor* t) {
            if (centreDistance(_AIplayer, t) >= 50) return;
            set(_command, "_command", true);
            askTowards(t->getX() > _AIplayer->getX());
        });
    }

    // 13: out of ammunition, runs towards a crate closer than 500 px and away from
    // one farther off; the last crate in the list decides.
    void seekCrates() {
        Value ammo = Engine::getGameAttribute(ids::attr::kAmmo2);
        if (!(ammo.isNumber() && ammo.asNumber() == 0) || _command) return;
        eachLiveOfType(ids::type::kCrate, [this](Actor* t) {
            set(_command, "_command", true);
            if (centreDistance(_AIplayer, t) < 500) askTowards(t->getX() > _AIplayer->getX());
            else askTowards(_AIplayer->getX() > t->getX());
        });
    }

    // 14: the split temper swaps timid and aggressive play.
    void switchTemper() {
        Value temper = Engine::getGameAttribute(ids::attr::kPlayer2AI);
        if (!(temper.isNumber() && temper.asNumber() == 2)) return;
        if (_run) {
            set(_run, "_run", false);
            set(_agro, "_agro", true);
        } else {
            set(_agro, "_agro", false);
            set(_run, "_run", true);
        }
    }

    // 15: jumps away from a monster closer than 100 px and turns and fires at one
    // closer than 200 px.
    void fightMonsters() {
        if (_command) return;
        eachLiveMember(ids::group::kMonsters, [this](Actor* t) {
            const double d = centreDistance(_AIplayer, t);
            if (d < 100) {
                set(_command, "_command", true);
                askTowards(_AIplayer->getXCenter() > t->getXCenter());
                _customEvent_Jump();
            } else if (d < 200 && t->getXCenter() > _AIplayer->getXCenter()) {
                if (facing(_AIplayer).isFalse()) turnThenFire("_Right");
                else fireAtMonster();
            } else if (d < 200) {
                if (facing(_AIplayer).isTrue()) turnThenFire("_Left");
                else fireAtMonster();
            }
        });
    }

    // --- moves built of presses ----------------------------------------------------------------

    // Turns with a 50 ms press of `control` and then shoots, or shoots at once
    // when no turn is needed.
    void turnUnlessFacing(bool mustTurn, const char* control) {
        if (mustTurn) turnThenShoot(control);
        else _customEvent_Shoot();
    }

    void turnThenShoot(const char* control) {
        std::string pressed = press(control);
        releaseLater(50, control, std::move(pressed), [this] { _customEvent_Shoot(); });
    }

    void turnThenFire(const char* control) {
        std::string pressed = press(control);
        releaseLater(50, control, std::move(pressed), [this] { fireAtMonster(); });
    }

    // A 100 ms step with `away`, a 50 ms turn with `back`, then a shot.
    void stepAwayThenShoot(const char* away, const char* back) {
        std::string pressed = press(away);
        releaseLater(100, away, std::move(pressed), [this, back] { turnThenShoot(back); });
    }

    void fireAtMonster() {
        if (!_fire) holdFire(200);
    }

    void holdFire(double ms) {
        set(_fire, "_fire", true);
        std::string pressed = press("_Down");
        releaseLater(ms, "_Down", std::move(pressed), [this] { set(_fire, "_fire", false); });
    }

    // --- presses and releases ----------------------------------------------------------------------

    // Presses the control named by the fighter's "Control" attribute `control`;
    // the name pressed, or "" when nothing was.
    std::string press(const char* control) {
        if (!fightersHere()) return {};
        Value name = _AIplayer->getValue("Control", control);
        if (!name.isText()) return {};
        simulateKeyPress(name);
        return name.asText();
    }

    // Lets go of the control named by `control` now, or of the name that was
    // pressed when the fighter no longer names one.
    void release(const char* control, const std::string& pressed) {
        Value name;
        if (_AIplayer && _AIplayer->isAlive()) name = _AIplayer->getValue("Control", control);
        if (!name.isText()) name = Value(pressed);
        if (!name.asText().empty()) simulateKeyRelease(name);
    }

    // The release `ms` later, then `then`. The timer belongs to the scene, so it
    // runs even when a fighter has gone in between.
    template <class Then>
    void releaseLater(double ms, const char* control, std::string pressed, Then then) {
        runLater(ms, [this, control, pressed = std::move(pressed), then = std::move(then)] {
            release(control, pressed);
            then();
        });
    }
    void releaseLater(double ms, const char* control, std::string pressed) {
        releaseLater(ms, control, std::move(pressed), [] {});
    }

    // --- what the rules look at --------------------------------------------------------------

    template <class Body>
    void rule(Body body) {
        addWhenUpdatedListener(nullptr, [this, body = std::move(body)](double) {
            if (active()) body();
        });
    }

    static bool onePlayer() { return Engine::getGameAttribute(ids::attr::kOnePlayer).isTrue(); }
    bool fightersHere() const { return _AIplayer && _AIplayer->isAlive() && _player && _player->isAlive(); }
    bool active() const { return onePlayer() && fightersHere(); }

    // Calls `visit` with each member of `list` that is alive, in list order.
    template <class Visit>
    static void eachLive(const std::vector<Actor*>& list, Visit visit) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i]->isAlive()) visit(list[i]);
    }
    template <class Visit>
    static void eachLiveMember(int groupId, Visit visit) {
        if (Group* g = getActorGroup(groupId)) eachLive(g->list, visit);
    }
    template <class Visit>
    static void eachLiveOfType(int typeId, Visit visit) {
        eachLive(getActorsOfType(getActorType(typeId)), visit);
    }

    static double centreDistance(const Actor* a, const Actor* b) {
        return std::hypot(a->getXCenter() - b->getXCenter(), a->getYCenter() - b->getYCenter());
    }
    static double cornerDistance(const Actor* a, const Actor* b) {
        return std::hypot(a->getX() - b->getX(), a->getY() - b->getY());
    }

    static Value facing(const Actor* fighter) { return fighter->getValue("Control", "_FacingRight"); }

    // Facing the player: right with the player to the right, left with it to the left.
    bool facesPlayer() const {
        Value f = facing(_AIplayer);
        return (f.isTrue() && _player->getX() > _AIplayer->getX()) ||
               (f.isFalse() && _AIplayer->getX() > _player->getX());
    }

    // The fighter's gun shows the three-pellet weapon, facing either way; no gun
    // shows no weapon.
    bool gunShowsWeaponOne() const {
        Actor* gun = _AIplayer->getValue("Control", "_Gun").asActor();
        if (!gun || !gun->isAlive()) return false;
        const std::string anim = gun->getAnimation();
        return anim == "1" || anim == "5";
    }

    void askRight() {
        set(_runningright, "_runningright", true);
        set(_runningleft, "_runningleft", false);
    }
    void askLeft() {
        set(_runningleft, "_runningleft", true);
        set(_runningright, "_runningright", false);
    }
    void askTowards(bool right) {
        if (right) askRight();
        else askLeft();
    }

    void set(bool& member, const char* name, bool value) {
        member = value;
        propertyChanged(name, member);
    }
};

TARVEX_REGISTER_SCRIPT(Design_94_94_AI);

}  // namespace scripts
