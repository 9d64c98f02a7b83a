// The splash screen, scene 15 "Splash", the first scene of every run. It reads the
// saved record back into the game attributes, so the volumes set on the options
// screen hold from the start, and two seconds later moves on to the start screen.

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "scripts/registry/GameAttributes.h"
#include "scripts/registry/GameIds.h"
#include "scripts/ui/Screen.h"

namespace scripts {

using namespace tarvex;

class SceneEvents_15 : public SceneScript {
public:
    void init() override {
        loadGame("mySave", [this](bool) {
            keepVolumeInSteps(ids::attr::kVolume);
            keepVolumeInSteps(ids::attr::kSfx);
            runLater(2000, [] { ui::goToScene(ids::scene::kStart, 0.2, 0.2); });
        });
    }

private:
    static constexpr double kMaxSteps = 10;

    // A volume is a whole number of steps from 0 to 10. A record written by hand or
    // by an older game may hold anything: a number out of range goes to the nearest
    // end (and a fraction to the nearest step); a value that is not a number gives
    // way to the game data's default.
    static void keepVolumeInSteps(const std::string& name) {
        Value v = Engine::getGameAttribute(name);
        if (v.isNumber() && !std::isnan(v.asNumber())) {
            double steps = inSteps(v.asNumber());
            if (steps != v.asNumber()) {
                Log::warn("Warning: the saved \"" + name + "\" " + v.toString() + " is not a volume step of 0 to 10; " +
                          "using " + numberToText(steps));
                Engine::setGameAttribute(name, steps);
            }
            return;
        }
        Value fallback = dataDefault(name);
        if (!fallback.isNumber()) return;  // the game data has no number for it either
        if (!v.isNull())
            Log::warn("Warning: the saved \"" + name + "\" " + v.toString() + " is not a number; using " +
                      fallback.toString());
        Engine::setGameAttribute(name, fallback);
    }

    static double inSteps(double n) {
        double steps = std::round(n);
        if (steps <= 0) return 0;  // also -0
        if (steps > kMaxSteps) return kMaxSteps;
        return steps;
    }

    // The default of the game attribute in the game data, brought into range; nothing
    // when the data gives no number.
    static Value dataDefault(const std::string& name) {
        if (!Engine::engine) return {};
        for (const auto& a : Engine::engine->game().attributes) {
            if (a.name != name) continue;
            if (a.value.type != DataValue::Type::Number || std::isnan(a.value.number)) return {};
            return inSteps(a.value.number);
        }
        return {};
    }
};

TARVEX_REGISTER_SCRIPT(SceneEvents_15);

}  // namespace scripts
