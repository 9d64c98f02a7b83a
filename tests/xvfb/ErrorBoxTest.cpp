// The fatal error's box in a real X server: the program that shows it still
// ends at once, with the error's exit status, when the system or the terminal
// asks it to (SIGTERM, SIGINT), and the box goes with it. On the way, what SDL
// made of a renderer named by SDL_RENDER_DRIVER that it does not have. The program is the
// built game beside an empty data folder, so its start fails; the X server gets
// a core font, which SDL's X11 message box needs to show at all.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/types.h>

#include "tests/xvfb/XvfbSupport.h"

namespace tarvex::xvfb {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";  // fonts-dejavu-core

class FatalErrorBox : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(findProgram("xwininfo").empty()) << "xwininfo is missing: tools/install-deps.sh installs it (x11-utils)";
        ASSERT_TRUE(fs::exists(kFont)) << kFont << " is missing: tools/install-deps.sh installs fonts-dejavu-core";
        // One scalable core font, as SDL's box asks for it (medium, upright, normal width).
        const fs::path fonts = work_.path() / "fonts";
        fs::create_directories(fonts);
        fs::create_symlink(kFont, fonts / "DejaVuSans.ttf");
        std::ofstream(fonts / "fonts.dir") << "2\n"
                                           << "DejaVuSans.ttf -misc-DejaVu Sans-medium-r-normal--0-0-0-0-p-0-iso8859-1\n"
                                           << "DejaVuSans.ttf -misc-DejaVu Sans-medium-r-normal--0-0-0-0-p-0-iso10646-1\n";
        if (auto why = x_.start(1024, 768, Ms(10000), fonts)) {
            if (std::getenv("CI")) FAIL() << "Xvfb cannot start, and CI has it: " << *why;
            GTEST_SKIP() << "Xvfb cannot start: " << *why;
        }
        // The program without its data beside it: its start ends in the error.
        const fs::path game = work_.path() / "game";
        fs::create_directories(game / "assets");
        std::error_code ec;
        fs::create_hard_link(TARVEX_PROGRAM, game / "tarvex022916", ec);
        if (ec) fs::copy_file(TARVEX_PROGRAM, game / "tarvex022916");
    }

    Child launch(const std::string& logName, const std::vector<std::string>& environment = {}) {
        return Child(gameCommand(work_.path() / "game" / "tarvex022916", work_.path(), x_.display(),
                                 work_.path() / "data", work_.path(), logName, environment));
    }

    std::string programLog(const std::string& logName) { return xvfb::programLog(work_.path(), logName); }

    // Whether a window named "Error" is on the server. (SDL names its box in
    // UTF-8 only, which xdotool does not read.)
    bool boxShown() {
        Command c;
        c.argv = {"xwininfo", "-root", "-tree"};
        c.set = {"DISPLAY=" + x_.display()};
        c.unset = {"XAUTHORITY"};
        return run(c).out.find(" \"Error\": ") != std::string::npos;
    }

    // The program's child processes (SDL shows its box from one).
    static std::vector<pid_t> childrenOf(pid_t pid) {
        std::vector<pid_t> out;
        std::istringstream in(readText("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
        for (pid_t child; in >> child;) out.push_back(child);
        return out;
    }

    bool waitUntil(const std::function<bool()>& holds, Ms timeout) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end) {
            if (holds()) return true;
            std::this_thread::sleep_for(Ms(50));
        }
        return holds();
    }

    TempDir work_{"tarvex-xvfb-box"};
    XServer x_;
};

TEST_F(FatalErrorBox, SigtermAndSigintEndTheProgramWithTheErrorsExitStatus) {
    for (int signal : {SIGTERM, SIGINT}) {
        const std::string name = signal == SIGTERM ? "sigterm" : "sigint";
        SCOPED_TRACE(name);
        // The first run also names a renderer SDL does not have: SDL makes one of its
        // own, and the log says which and why.
        const bool unknownRenderer = signal == SIGTERM;
        Child game = launch(name, unknownRenderer ? std::vector<std::string>{"SDL_RENDER_DRIVER=nosuch"}
                                                  : std::vector<std::string>{});
        ASSERT_TRUE(waitUntil([&] { return boxShown() || !game.running(); }, Ms(20000)));
        ASSERT_TRUE(game.running()) << "the program ended without its box\n" << programLog(name);
        const std::string log = programLog(name);
        EXPECT_NE(log.find("Error: assets/data/game.xml: file not found"), std::string::npos) << log;
        if (unknownRenderer) {
            EXPECT_NE(log.find("SDL_RENDER_DRIVER asks for \"nosuch\", which is not one of SDL's renderers ("),
                      std::string::npos)
                << log;
            EXPECT_EQ(log.find("as SDL_RENDER_DRIVER asks"), std::string::npos) << log;
        }
        const std::vector<pid_t> box = childrenOf(game.pid());

        ASSERT_EQ(::kill(game.pid(), signal), 0);
        const std::optional<int> code = game.waitFor(Ms(5000));
        ASSERT_TRUE(code.has_value()) << "still running 5 s after the signal\n" << programLog(name);
        EXPECT_EQ(*code, 255) << programLog(name);
        EXPECT_TRUE(waitUntil([&] { return !boxShown(); }, Ms(5000))) << "the box stays up";
        for (pid_t p : box)
            EXPECT_TRUE(waitUntil([p] { return ::kill(p, 0) != 0; }, Ms(5000))) << "the box's process " << p << " lives on";
    }
}

}  // namespace
}  // namespace tarvex::xvfb
