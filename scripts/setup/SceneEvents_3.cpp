// The two-player selection screen, scene 3 "SelectionScreen": draws the title and
// the chosen level's name, and goes back to the main menu on "Escape". The choices
// themselves are the selection controller's and the fighter tiles'.

#include "engine/core/Drawing.h"
#include "engine/core/Script.h"
#include "scripts/setup/SelectionSceneScript.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_3 : public setup::SelectionSceneScript {
public:
    void init() override {
        addWhenDrawingListener(nullptr, [](G& g, double, double) { drawTitleAndLevel(g); });
        leaveOnEscape();
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_3);

}  // namespace scripts
