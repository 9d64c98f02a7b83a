// The scores screen, scene 33 "ScoresbyProfiles", a placeholder: the column
// headers and "Coming Soon", and back to the main menu at any mouse press or key
// press, or on "Escape". Its attributes are kept for the score tables to come.

#include <string>

#include "engine/core/Script.h"
#include "engine/core/Value.h"
#include "scripts/menus/InfoScreen.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Listen.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_33 : public menus::InfoScreen {
public:
    Value _list = Value::list();
    std::string _name;
    std::string _wins;
    std::string _losses;
    std::string _kills;
    Value _users = Value::list();
    Value _winslist = Value::list();
    Value _losseslist = Value::list();
    Value _killslist = Value::list();

    SceneEvents_33() {
        attribute("list", "_list", _list);
        attribute("name", "_name", _name);
        attribute("wins", "_wins", _wins);
        attribute("losses", "_losses", _losses);
        attribute("kills", "_kills", _kills);
        attribute("users", "_users", _users);
        attribute("winslist", "_winslist", _winslist);
        attribute("losseslist", "_losseslist", _losseslist);
        attribute("killslist", "_killslist", _killslist);
    }

    void init() override {
        // "Kills" starts where a "K" centred on its column would.
        showAndLeaveOnPress(ids::font::kScore, {
                                            {"W", 440, 140},
                                            {"L", 540, 140},
                                            {"NAME", 250, 140},
                                            {"Kills", 620, 140, "K"},
                                            {"Coming Soon", 450, 250},
                                        });
        ui::onPress(*this, "Escape", [] { leave(); });
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_33);

}  // namespace scripts
