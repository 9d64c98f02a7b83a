#pragma once
// WiredGame: the real game headless, a GameHarness with the saved record on disk
// (a FileSaveStore in a folder of the test's choosing) and the engine's own random
// seed. The web pages the game asks for are recorded by the headless platform. The
// menu scenes need no physics, so it runs without a physics world.

#include <string>

#include "../game/GameHarness.h"

namespace tarvex::test {

class WiredGame : public GameHarness {
public:
    explicit WiredGame(const std::string& saveFolder) : GameHarness(Setup{std::nullopt, false, saveFolder}) {}

    FileSaveStore& store() { return *saveStore(); }
};

}  // namespace tarvex::test
