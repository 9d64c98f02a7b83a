#pragma once
// ApplicationMain: the launch class ("ApplicationMain"). main gives the display
// layer the package identity and asks it for the game window; once the window
// and its stage exist, the on-loaded operation prepares the stage, makes the
// program's folder the working directory, sets up the asset library and starts
// the engine through Universal's static "main", found by reflection. main
// returns when the window loop has ended, with the engine ended too.

#include <cstdint>
#include <memory>

#include "engine/startup/Lib.h"

class ApplicationMain {
public:
    static void main();

    // Read by name only; nothing writes them.
    static inline std::shared_ptr<tarvex::DisplayObject> barA;
    static inline std::shared_ptr<tarvex::DisplayObject> barB;
    static inline std::shared_ptr<tarvex::DisplayObject> container;
    static inline std::int32_t forceWidth = 0;
    static inline std::int32_t forceHeight = 0;

    static constexpr const char* kCompany = "Tarvex";
    static constexpr const char* kFile = "Tarvex022916";
    static constexpr const char* kPackageId = "org.example.application";
    static constexpr const char* kVersion = "1.0";

private:
    static void onLoaded();
};
