#pragma once
// What the scene scripts of the two selection screens share: their attributes
// (copies of some of the selection controller's names, which nothing reads), the
// title and the name of the level that the level picture shows, and "Escape" back
// to the main menu.

#include <memory>
#include <string>

#include "engine/core/Actor.h"
#include "engine/core/Drawing.h"
#include "engine/core/Script.h"
#include "engine/core/Types.h"
#include "engine/core/Value.h"
#include "scripts/registry/GameIds.h"
#include "scripts/setup/SetupTables.h"
#include "scripts/ui/Listen.h"
#include "scripts/ui/Screen.h"

namespace scripts::setup {

class SelectionSceneScript : public tarvex::SceneScript {
public:
    tarvex::Scene* _nextscene = nullptr;
    bool _Start = false;
    bool _p1 = false;
    bool _p2 = false;
    double _player1 = 0;
    double _player2 = 0;

    SelectionSceneScript() {
        attribute("nextscene", "_nextscene", _nextscene);
        attribute("Start?", "_Start", _Start);
        attribute("p1", "_p1", _p1);
        attribute("p2", "_p2", _p2);
        attribute("player1", "_player1", _player1);
        attribute("player2", "_player2", _player2);
    }

protected:
    // Sets the title font and draws the title and the level's name, each centred on
    // x 416. Returns the font, or nothing when it is missing (then nothing is drawn).
    static std::shared_ptr<tarvex::BitmapFont> drawTitleAndLevel(tarvex::G& g) {
        std::shared_ptr<tarvex::BitmapFont> font = getFont(ids::font::kTitle);
        if (!font) return nullptr;
        g.setFont(font);
        drawCentred(g, *font, "Scene Selection", 416, 30);
        if (tarvex::Actor* picture = ui::sceneActor(kLevelPicture)) {
            int level = numberNamed(picture->getAnimation(), kLevelCount);
            if (level) drawCentred(g, *font, kLevels[level - 1].name, 416, 260);
        }
        return font;
    }

    static void drawCentred(tarvex::G& g, const tarvex::BitmapFont& font, const std::string& text, double centre,
                            double y) {
        g.drawString(text, ui::centredX(font, text, centre), y);
    }

    // "Escape" going down leaves for the main menu with short black fades.
    void leaveOnEscape() {
        ui::onPress(*this, "Escape", [] { ui::goToScene(ids::scene::kMenu, 0.2, 0.2); });
    }

private:
    static constexpr int kLevelPicture = 9;
};

}  // namespace scripts::setup
