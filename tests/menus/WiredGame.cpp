/*
 * Runs the real engine on the headless platform, with saves kept in a folder the test names. The
 * constructor takes over the log, clears the input, defines the controls and only then builds the
 * engine; tests hold and let go of controls by name. Input and the log sink are global, so two of
 * these must not live at once.
 */
#include "WiredGame.h"

#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/data/XmlGameData.h"
#include "scripts/registry/MyAssets.h"

namespace tarvex::test {

namespace {
// Read once per test program: the data does not change while the tests run.
XmlGameData& gameData() {
    static XmlGameData data(TARVEX_GAME_DATA_DIR);
    return data;
}
}  // namespace

WiredGame::WiredGame(const std::string& saveFolder) : store_(saveFolder) {
    Log::setSink([this](const std::string& line) { log_.push_back(line); });
    Input::reset();
    scripts::MyAssets controls;  // its constructor defines the game's controls
    (void)controls;

    EngineDevices devices;
    devices.images = platform_.images();
    devices.audio = platform_.audio();
    devices.saves = &store_;
    devices.openUrl = [this](const std::string& url) { platform_.openWebPage(url); };
    engine_ = std::make_unique<Engine>(gameData(), devices);
}

WiredGame::~WiredGame() {
    // The engine goes first, while the input, log sink and devices it was built with still exist.
    engine_.reset();
    Input::reset();
    Log::setSink({});
}

void WiredGame::press(const std::string& control) {
    auto keys = Input::keysOf(control);
    if (keys.empty()) throw std::invalid_argument("no control named " + control);
    Input::keyDown(keys.front());
}

void WiredGame::release(const std::string& control) {
    auto keys = Input::keysOf(control);
    if (keys.empty()) throw std::invalid_argument("no control named " + control);
    Input::keyUp(keys.front());
}

}  // namespace tarvex::test
