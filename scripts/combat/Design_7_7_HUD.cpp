// The match HUD, a behaviour of the level scenes. At the start of a match it stops
// every sound, seeds the match's game attributes and loops the level music; while
// the match runs, Escape leaves for the main menu, the two health fractions are
// kept current, and a monster killed outside the endless levels is replaced by a
// new one a few seconds later.

#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "scripts/registry/ArenaPoints.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Listen.h"

namespace scripts {

using namespace tarvex;

class Design_7_7_HUD : public SceneScript {
public:
    std::string _DrawingLocation;
    double _HealthBarXOffset = 0;
    double _HealthBarOutlineSize = 0;
    double _HealthBarYOffset = 0;
    double _HealthBarWidth = 100;
    double _HealthBarHeight = 5;
    double _PercentLeft = 0;
    std::string _HealthBarOrientation;
    double _PercentLeft2 = 0;
    double _HealthBarXOffset2 = 0;
    double _HealthBarYOffset2 = 0;
    double _HealthBarHeight2 = 0;
    double _HealthBarOutlineSize2 = 0;
    double _HealthBarWidth2 = 0;

    Design_7_7_HUD() {
        attribute("Drawing Location", "_DrawingLocation", _DrawingLocation);
        attribute("Health Bar X Offset", "_HealthBarXOffset", _HealthBarXOffset);
        attribute("Health Bar Outline Size", "_HealthBarOutlineSize", _HealthBarOutlineSize);
        attribute("Health Bar Y Offset", "_HealthBarYOffset", _HealthBarYOffset);
        attribute("Health Bar Width", "_HealthBarWidth", _HealthBarWidth);
        attribute("Health Bar Height", "_HealthBarHeight", _HealthBarHeight);
        attribute("Percent Left", "_PercentLeft", _PercentLeft);
        attribute("Health Bar Orientation", "_HealthBarOrientation", _HealthBarOrientation);
        attribute("Percent Left2", "_PercentLeft2", _PercentLeft2);
        attribute("Health Bar X Offset2", "_HealthBarXOffset2", _HealthBarXOffset2);
        attribute("Health Bar Y Offset2", "_HealthBarYOffset2", _HealthBarYOffset2);
        attribute("Health Bar Height2", "_HealthBarHeight2", _HealthBarHeight2);
        attribute("Health Bar Outline Size2", "_HealthBarOutlineSize2", _HealthBarOutlineSize2);
        attribute("Health Bar Width2", "_HealthBarWidth2", _HealthBarWidth2);
        customEvent("_customEvent_spawnmobs", &Design_7_7_HUD::_customEvent_spawnmobs);
    }

    void init() override {
        stopAllSounds();
        Engine::setGameAttribute(ids::attr::kPlayer1Score, 0);
        Engine::setGameAttribute(ids::attr::kPlayer2Score, 0);
        Engine::setGameAttribute(ids::attr::kAmmo, 30);
        Engine::setGameAttribute(ids::attr::kAmmo2, 30);
        Engine::setGameAttribute(ids::attr::kGAmmo, 3);
        Engine::setGameAttribute(ids::attr::kGAmmo2, 3);
        Engine::setGameAttribute(ids::attr::kHealth, 20);
        Engine::setGameAttribute(ids::attr::kHealth2, 20);
        loopSoundOnChannel(getSound(isEndless() ? ids::sound::kEndlessLevelMusic : ids::sound::kLevelMusic),
                           ids::channel::kMusic);
        bool soloEndless =
            Engine::getGameAttribute(ids::attr::kOnePlayer).isTrue() && Engine::getGameAttribute(ids::attr::kVersusMode).isFalse();
        Engine::setGameAttribute(ids::attr::kLives2, soloEndless ? Value(0) : Engine::getGameAttribute(ids::attr::kLives));

        ui::onPress(*this, "Escape", [] {
            Scene* menu = GameModel::get()->scenes.get(ids::scene::kMenu);
            switchScene(menu ? menu->getID() : ids::scene::kMenu, createFadeOut(0, 0x000000),
                        createFadeIn(0, 0x000000));
        });
        addWhenUpdatedListener(nullptr, [this](double) {
            _PercentLeft = Engine::getGameAttribute(ids::attr::kHealth).asNumber() / 20;
            propertyChanged("_PercentLeft", _PercentLeft);
            _PercentLeft2 = Engine::getGameAttribute(ids::attr::kHealth2).asNumber() / 20;
            propertyChanged("_PercentLeft2", _PercentLeft2);
        });
    }

    // A monster died: outside the endless levels a new one walks in 3 to 7 s later.
    void _customEvent_spawnmobs() {
        if (isEndless()) return;
        runLater(randomInt(3, 7) * 1000.0, [] {
            ActorType* type =
                getActorType(randomInt(1, 2) == 1 ? ids::type::kSlowMonster : ids::type::kFastMonster);
            if (!type) return;
            createRecycledActor(type, arena::kMonsterBirth.x, arena::kMonsterBirth.y, MIDDLE);
            if (Actor* monster = getLastCreatedActor()) monster->shout("_customEvent_Move");
        });
    }

private:
    // The endless levels are the scenes named "LevelNendless".
    static bool isEndless() {
        std::string name = getCurrentSceneName();
        return name.size() > 6 && name[6] == 'e';
    }
};

TARVEX_REGISTER_SCRIPT(Design_7_7_HUD);

}  // namespace scripts
