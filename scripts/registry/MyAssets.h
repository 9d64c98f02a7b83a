#pragma once
// MyAssets ("scripts.MyAssets"): the game registry. It carries the game's
// configuration values, which the engine root reads (and partly writes back)
// at start; its constructor defines the game's named controls; and, through the
// engine's AssetLoader view, it preloads the graphics and gives the scene table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/startup/AssetLoader.h"
#include "engine/startup/Reflect.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

class MyAssets : public tarvex::Object, public tarvex::AssetLoader {
public:
    // --- configuration values, in declared order --------------------------------------
    static inline bool landscape = true;
    static inline bool autorotate = false;
    static inline bool stretchToFit = true;
    static inline bool scaleToFit1 = false;
    static inline bool scaleToFit2 = false;
    static inline bool scaleToFit3 = false;
    static inline std::int32_t stageWidth = 832;
    static inline std::int32_t stageHeight = 576;
    static inline std::int32_t initSceneID = ids::scene::kSplash;
    static inline std::int32_t physicsMode = 0;
    static inline double gameScale = 1.0;
    static inline std::string gameImageBase = "1x";
    static inline bool antialias = false;
    static inline bool pixelsnap = false;
    static inline bool startInFullScreen = true;
    static inline std::int32_t scaleMode = 2;
    static inline bool adPositionBottom = true;
    static inline std::string whirlID = "";
    static inline std::string whirlID1 = "";
    static inline std::string cpmstarID = "";
    static inline std::string newgroundsID = "";
    static inline std::string newgroundsKey = "";
    static inline bool releaseMode = true;
    static inline bool showConsole = false;
    static inline bool debugDraw = false;
    static inline bool always1x = false;
    static inline double maxScale = 1.0;
    static inline bool disableBackButton = false;
    static inline std::string androidPublicKey = "";

    // Switches keyboard input on and defines the controls, one key code each.
    MyAssets();

    // Loads every graphic of the game into `resources`, keyed by its file name
    // without the kind ("1-0.png", "3.png", "12.fnt"); a file that cannot be read
    // is stored as nothing.
    void loadResources(tarvex::ResourceMap& resources) override;
    // The 34 scenes, by id.
    void loadScenes(tarvex::SceneMap& scenes) override;

    // "loadResources" and "loadScenes", as operations of one argument.
    std::optional<tarvex::Field> field(const std::string& name) override;
};

}  // namespace scripts
