#pragma once
// Universal: the engine root. Universal::main reads the game registry's
// configuration values (the static variables of "scripts.MyAssets", reached
// through its class description as compiled code reaches statics), lays out the
// screen, loads the game data through Data::get, puts the game together on it
// (launch/Game.h) and starts the first scene, then returns. From then on the
// engine runs in the window loop of Lib::create; the launch ends it with
// Universal::shutdown when the loop is over.
//
// The screen set-up, with the registry's values:
// - full screen when startInFullScreen; the platform stretches the picture over
//   the screen with a factor per axis (stretchToFit), and the game keeps seeing
//   its stageWidth x stageHeight logical screen;
// - the image scale and its folder: gameScale and gameImageBase in a window; in
//   full screen 4, 3, 2 or 1.5 when the screen holds the stage at that scale and
//   maxScale allows it, otherwise 1 and "1x" (Engine::SCALE, Engine::IMG_BASE);
// - write-backs: stageWidth and stageHeight times the scale (integer part), and
//   scaleToFit1 and scaleToFit2 exchanged when the screen's long-to-short side
//   ratio exceeds the stage's;
// - physics off (Engine::NO_PHYSICS) only when physicsMode is 1; Engine::DEBUG_DRAW
//   on when debugDraw is true;
// - how the scene is drawn: Engine::SMOOTHING from antialias, Engine::PIXEL_SNAP
//   from pixelsnap, Engine::SHOW_STATS (the performance overlay) from showConsole.

#include <memory>
#include <string>

#include "engine/startup/Data.h"
#include "launch/Game.h"

namespace tarvex {

class Engine;

class Universal {
public:
    // What the program gives the engine besides the platform's devices.
    struct Setup {
        Data::Opener openData;     // the game data reader
        launch::GameOptions game;  // its saves nothing: records in the user's data folder
    };
    static void configure(Setup setup);

    // Starts the engine (see above) and returns. Throws std::runtime_error on a
    // missing registry, bad game data or a first scene that cannot be loaded.
    static void main();
    // Ends the engine and drops the data; nothing when none runs.
    static void shutdown();
    static Engine* engine();

    // The screen set-up's results besides the engine's statics.
    static bool landscape;  // the orientation flag
    static bool smoothing;  // smooth pictures when drawn (antialias)
    static bool pixelSnap;  // round actor drawing positions down
    static bool fullScreen;

    struct Layout {
        double scale = 1;
        std::string imageBase = "1x";
    };
    static Layout chooseLayout(bool fullScreen, int screenWidth, int screenHeight, int stageWidth, int stageHeight,
                               double maxScale, double gameScale, const std::string& gameImageBase);
};

}  // namespace tarvex
