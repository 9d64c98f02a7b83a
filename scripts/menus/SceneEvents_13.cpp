// The credits screen, scene 13 "CreditsMenu": the credit lines, each centred on
// x 440, and back to the main menu at any mouse press or key press.

#include "engine/core/Script.h"
#include "scripts/menus/InfoScreen.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_13 : public menus::InfoScreen {
public:
    void init() override {
        showAndLeaveOnPress(ids::font::kCredits, {
                                              {"Arlen Voss", 440, 180},
                                              {"Art and Concept", 440, 200},
                                              {"Tobin Marsh", 440, 240},
                                              {"Programming", 440, 260},
                                              {"Ezra Colt", 440, 300},
                                              {"Music", 440, 320},
                                              {"In Collaboration With", 440, 360},
                                              {"Quillmoor", 440, 380},
                                          });
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_13);

}  // namespace scripts
