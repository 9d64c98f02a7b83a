// The real program in a real window: each test starts a private Xvfb, runs the
// built game in it through SDL's X11 driver (whatever SDL_VIDEODRIVER says
// outside), from a working folder of its own and with a fresh user data folder,
// drives it with synthetic X input from xdotool and reads its window back with
// xwd. Every screen a test reaches is kept as a PNG under shots/ in the build
// tree. Each wait is bounded; the program and the X server are ended on every
// way out of a test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tests/xvfb/XvfbSupport.h"

namespace tarvex::xvfb {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kGameWidth = 832, kGameHeight = 576;
constexpr int kScreenWidth = 1024, kScreenHeight = 768;
const char* const kTitle = "Tarvex022916";

// --- reading the game's screen ---------------------------------------------------------------------

// A screenshot of the window seen in game-screen pixels: the window may show
// the 832 x 576 picture stretched over a larger size.
struct GameScreen {
    const Picture& shot;
    Rgb at(int gx, int gy) const {
        int wx = static_cast<int>((2LL * gx + 1) * shot.width / (2 * kGameWidth));
        int wy = static_cast<int>((2LL * gy + 1) * shot.height / (2 * kGameHeight));
        return shot.at(wx, wy);
    }
};

bool isHighlight(Rgb c) { return c.r > 200 && c.g > 140 && c.b < 120; }  // the menus' yellow

// The part of a grid over the whole screen where the screen shows `background`
// (a picture of the game's size), colour by colour within a small tolerance. The
// splash and start pictures share their sky: a screen shows its own picture
// on all but a few points and another on about half of them.
double backgroundShown(const Picture& shot, const Picture& background) {
    GameScreen screen{shot};
    int same = 0, all = 0;
    for (int y = 2; y < kGameHeight; y += 4)
        for (int x = 2; x < kGameWidth; x += 4) {
            Rgb a = screen.at(x, y), b = background.at(x, y);
            int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            same += d <= 12;
            ++all;
        }
    return static_cast<double>(same) / all;
}

// The part of a game-screen rectangle in the highlight colour.
double highlightIn(const Picture& shot, int left, int top, int width, int height) {
    GameScreen screen{shot};
    int lit = 0, all = 0;
    for (int y = top; y < top + height; y += 2)
        for (int x = left; x < left + width; x += 2) {
            lit += isHighlight(screen.at(x, y));
            ++all;
        }
    return static_cast<double>(lit) / all;
}

// Main menu entries 1 to 5 (one player, two players, options, credits, scores):
// 240 x 40 pictures at x 296, 50 pixels apart from y 180.
double menuEntryLit(const Picture& shot, int entry) { return highlightIn(shot, 300, 135 + 50 * entry, 232, 30); }

int litMenuEntry(const Picture& shot) {
    int lit = 0;
    for (int e = 1; e <= 5; ++e) {
        double part = menuEntryLit(shot, e);
        if (part > 0.1 && part < 0.5) return -1;  // half lit: in a fade
        if (part >= 0.5) {
            if (lit) return -1;
            lit = e;
        }
    }
    return lit;
}

// The step (0 to 10) a slider's knob stands at: the knob is a yellow 10 x 28
// picture whose left edge is at 382 + 10 steps, its top at `top`.
std::optional<int> knobStep(const Picture& shot, int top) {
    GameScreen screen{shot};
    int first = -1, last = -1;
    for (int x = 372; x < 500; ++x)
        if (isHighlight(screen.at(x, top + 5))) {
            if (first < 0) first = x;
            last = x;
        }
    if (first < 0 || last - first > 14) return std::nullopt;
    double left = (first + last) / 2.0 - 4.5;
    return static_cast<int>(std::lround((left - 382) / 10));
}
constexpr int kMusicKnobTop = 322;
constexpr int kEffectsKnobTop = 228;

// The record's entries: "<kind> <name> <value>" lines after the first.
std::map<std::string, std::string> readRecord(const fs::path& file) {
    std::map<std::string, std::string> entries;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind, name, value;
        if (fields >> kind >> name >> value) entries[name] = kind + " " + value;
    }
    return entries;
}

// --- the fixture ---------------------------------------------------------------------------------------

class RealProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const std::pair<const char*, const char*> tools[] = {
            {"xdotool", "xdotool"}, {"xwd", "x11-apps"}, {"xwdtopnm", "netpbm"}, {"pnmtopng", "netpbm"},
            {"pngtopnm", "netpbm"}};
        for (const auto& [tool, package] : tools)
            ASSERT_FALSE(findProgram(tool).empty())
                << tool << " is missing: tools/install-deps.sh installs it (Debian package " << package << ")";
        ASSERT_TRUE(fs::exists(TARVEX_PROGRAM)) << TARVEX_PROGRAM;

        if (auto why = x_.start(kScreenWidth, kScreenHeight)) {
            if (std::getenv("CI")) FAIL() << "Xvfb cannot start, and CI has it: " << *why;
            GTEST_SKIP() << "Xvfb cannot start: " << *why;
        }
        std::error_code ec;
        fs::create_directories(TARVEX_SHOTS_DIR, ec);
    }

    // The program as a player starts it: from `cwd`, in the private X server,
    // silent, its record in the test's own data folder.
    Child launch(const fs::path& cwd, const std::string& logName) {
        fs::create_directories(cwd);
        return Child(gameCommand(TARVEX_PROGRAM, cwd, x_.display(), data_.path(), scratch_.path(), logName));
    }

    std::string programLog(const std::string& logName) { return xvfb::programLog(scratch_.path(), logName); }

    RunResult x(std::vector<std::string> argv, Ms timeout = Ms(5000)) {
        Command c;
        c.argv = std::move(argv);
        c.set = {"DISPLAY=" + x_.display()};
        c.unset = {"XAUTHORITY"};
        return run(c, timeout);
    }

    // The id of the program's visible window, once it has one; "" if the program
    // ended or `timeout` passed first.
    std::string waitForWindow(Child& game, Ms timeout = Ms(20000)) {
        const auto end = Clock::now() + timeout;
        while (Clock::now() < end && game.running()) {
            RunResult r = x({"xdotool", "search", "--onlyvisible", "--name", std::string("^") + kTitle + "$"});
            std::istringstream ids(r.out);
            std::string id;
            if (r.exitCode == 0 && (ids >> id)) return id;
            std::this_thread::sleep_for(Ms(100));
        }
        return {};
    }

    struct Geometry {
        int x = -1, y = -1, width = -1, height = -1;
    };
    Geometry geometry(const std::string& window) {
        RunResult r = x({"xdotool", "getwindowgeometry", "--shell", window});
        Geometry g;
        std::istringstream lines(r.out);
        std::string line;
        while (std::getline(lines, line)) {
            auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            std::string name = line.substr(0, eq);
            int value = std::atoi(line.c_str() + eq + 1);
            if (name == "X") g.x = value;
            else if (name == "Y") g.y = value;
            else if (name == "WIDTH") g.width = value;
            else if (name == "HEIGHT") g.height = value;
        }
        return g;
    }

    // The window's picture now, as the screen shows it; nothing when xwd or its
    // reader failed (the reason goes to `why`). The whole screen is read and the
    // window cut out of it: the screen has the server's plain visual, which every
    // reader knows, whatever visual the window's renderer chose.
    std::optional<Picture> screenshot(const std::string& window, std::string& why) {
        const fs::path xwdFile = scratch_.path() / "shot.xwd", pnmFile = scratch_.path() / "shot.ppm";
        const Geometry g = geometry(window);
        RunResult r = x({"xwd", "-silent", "-root", "-out", xwdFile.string()});
        if (r.exitCode != 0) {
            why = "xwd failed: " + r.err;
            return std::nullopt;
        }
        Command convert;
        convert.argv = {"xwdtopnm"};
        convert.stdinFrom = xwdFile;
        convert.stdoutTo = pnmFile;
        r = run(convert);
        if (r.exitCode != 0) {
            why = "xwdtopnm failed: " + r.err;
            return std::nullopt;
        }
        try {
            Picture screen = readPnm(pnmFile);
            if (g.width <= 0 || g.height <= 0 || g.x < 0 || g.y < 0 || g.x + g.width > screen.width ||
                g.y + g.height > screen.height) {
                why = "the window is not wholly on the screen";
                return std::nullopt;
            }
            Picture shot;
            shot.width = g.width;
            shot.height = g.height;
            shot.rgb.resize(static_cast<std::size_t>(g.width) * g.height * 3);
            for (int y = 0; y < g.height; ++y)
                std::copy_n(&screen.rgb[((static_cast<std::size_t>(g.y) + y) * screen.width + g.x) * 3], g.width * 3,
                            &shot.rgb[static_cast<std::size_t>(y) * g.width * 3]);
            return shot;
        } catch (const std::exception& e) {
            why = e.what();
            return std::nullopt;
        }
    }

    // Keeps the last screenshot, the whole screen, as shots/<name>.png.
    void keep(const std::string& name) {
        Command c;
        c.argv = {"pnmtopng"};
        c.stdinFrom = scratch_.path() / "shot.ppm";
        c.stdoutTo = fs::path(TARVEX_SHOTS_DIR) / (name + ".png");
        RunResult r = run(c);
        EXPECT_EQ(r.exitCode, 0) << "pnmtopng: " << r.err;
    }

    // Polls the window until `looksRight` holds on two screenshots in a row that
    // are alike (the screen has settled: no fade is running), and keeps that
    // screen as shots/<name>.png. Nothing after `timeout`; the last screen is then
    // kept as shots/<name>-not-reached.png.
    std::optional<Picture> waitForScreen(const std::string& window, const std::string& name,
                                         const std::function<bool(const Picture&)>& looksRight,
                                         Ms timeout = Ms(10000)) {
        const auto end = Clock::now() + timeout;
        std::optional<Picture> before;
        std::string why;
        while (Clock::now() < end) {
            std::optional<Picture> now = screenshot(window, why);
            if (now && looksRight(*now)) {
                if (before && alike(*before, *now)) {
                    keep(name);
                    std::error_code ec;
                    fs::remove(fs::path(TARVEX_SHOTS_DIR) / (name + "-not-reached.png"), ec);
                    return now;
                }
                before = now;
            } else {
                before.reset();
            }
            std::this_thread::sleep_for(Ms(60));
        }
        if (fs::exists(scratch_.path() / "shot.ppm")) keep(name + "-not-reached");
        ADD_FAILURE() << "the screen \"" << name << "\" was not reached within " << timeout.count() << " ms"
                      << (why.empty() ? "" : ": " + why) << " (last screen: shots/" << name << "-not-reached.png)";
        return std::nullopt;
    }

    static bool alike(const Picture& a, const Picture& b) {
        if (a.width != b.width || a.height != b.height) return false;
        long long diff = 0;
        for (std::size_t i = 0; i < a.rgb.size(); i += 7) diff += std::abs(a.rgb[i] - b.rgb[i]);
        return static_cast<double>(diff) / (a.rgb.size() / 7.0) < 1.0;
    }

    // A background picture of the game, as the program reads it beside itself.
    Picture background(int id) {
        Command c;
        c.argv = {"pngtopnm"};
        c.stdinFrom = fs::path(TARVEX_GRAPHICS_DIR) / ("background-" + std::to_string(id) + "-0.png");
        c.stdoutTo = scratch_.path() / ("background-" + std::to_string(id) + ".ppm");
        RunResult r = run(c);
        if (r.exitCode != 0) throw std::runtime_error("pngtopnm " + c.stdinFrom.string() + ": " + r.err);
        Picture p = readPnm(c.stdoutTo);
        if (p.width != kGameWidth || p.height != kGameHeight)
            throw std::runtime_error(c.stdinFrom.string() + " is not of the game's size");
        return p;
    }

    // A key pressed and let go as a player does: held for a few frames.
    void tap(const std::string& key) {
        EXPECT_EQ(x({"xdotool", "keydown", key}).exitCode, 0) << key;
        std::this_thread::sleep_for(Ms(50));
        EXPECT_EQ(x({"xdotool", "keyup", key}).exitCode, 0) << key;
    }

    // A left click at a game-screen point of a window of the given geometry.
    void click(const Geometry& g, int gx, int gy) {
        int wx = g.x + static_cast<int>((gx + 0.5) * g.width / kGameWidth);
        int wy = g.y + static_cast<int>((gy + 0.5) * g.height / kGameHeight);
        EXPECT_EQ(x({"xdotool", "mousemove", std::to_string(wx), std::to_string(wy)}).exitCode, 0);
        std::this_thread::sleep_for(Ms(50));
        EXPECT_EQ(x({"xdotool", "mousedown", "1"}).exitCode, 0);
        std::this_thread::sleep_for(Ms(60));
        EXPECT_EQ(x({"xdotool", "mouseup", "1"}).exitCode, 0);
    }

    // Keyboard focus follows the pointer where no window manager runs.
    void pointInto(const Geometry& g) {
        EXPECT_EQ(x({"xdotool", "mousemove", std::to_string(g.x + g.width / 2), std::to_string(g.y + g.height - 8)})
                      .exitCode,
                  0);
    }

    XServer x_;
    TempDir data_{"tarvex-xvfb-data"};     // XDG_DATA_HOME: the saved record
    TempDir scratch_{"tarvex-xvfb-work"};  // working folders, logs, screenshots in progress
};

// Opening: a window titled and sized as the game asks, which the splash fills --------------------

TEST_F(RealProgram, OpensItsWindowAndTheSplashFillsIt) {
    Child game = launch(scratch_.path() / "elsewhere", "run");
    const std::string window = waitForWindow(game);
    ASSERT_FALSE(window.empty()) << "no window titled " << kTitle << " within 20 s\n" << programLog("run");

    const Picture splash = background(54);
    auto shot = waitForScreen(window, "open-splash", [&](const Picture& p) { return backgroundShown(p, splash) > 0.95; });
    ASSERT_TRUE(shot) << programLog("run");

    RunResult name = x({"xdotool", "getwindowname", window});
    EXPECT_EQ(name.out, std::string(kTitle) + "\n");

    const Geometry g = geometry(window);
    const bool windowed = g.width == kGameWidth && g.height == kGameHeight;
    const bool full = g.width == x_.width() && g.height == x_.height() && g.x == 0 && g.y == 0;
    EXPECT_TRUE(windowed || full) << "window " << g.width << "x" << g.height << " at " << g.x << "," << g.y;
    std::printf("[   INFO   ] the window is %dx%d at %d,%d: %s\n", g.width, g.height, g.x, g.y,
                full ? "full screen" : windowed ? "the game's size (not full screen)" : "neither");
    EXPECT_EQ(shot->width, g.width);
    EXPECT_EQ(shot->height, g.height);

    // Not black, not one colour: a picture.
    std::set<std::uint32_t> colours;
    long dark = 0;
    for (int y = 0; y < shot->height; y += 3)
        for (int x = 0; x < shot->width; x += 3) {
            Rgb c = shot->at(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
            dark += c.r + c.g + c.b < 24;
        }
    EXPECT_GT(colours.size(), 50u);
    EXPECT_LT(dark, static_cast<long>(shot->width / 3) * (shot->height / 3) / 2) << "mostly black";

    // The system's request to stop ends the program cleanly.
    EXPECT_EQ(game.stop(Ms(5000)), 0) << programLog("run");
}

// Splash -> start -> menu -> options, a music volume step up, back, out of the game;
// the next start shows the new volume ----------------------------------------------------------

TEST_F(RealProgram, TheMusicVolumeSetInTheOptionsSurvivesARestart) {
    const Picture splash = background(54), start = background(66), menu = background(67), options = background(121);
    auto onMenu = [&](int entry) {
        return [&, entry](const Picture& p) { return backgroundShown(p, menu) > 0.8 && litMenuEntry(p) == entry; };
    };
    auto onOptions = [&](int musicStep) {
        return [&, musicStep](const Picture& p) {
            return backgroundShown(p, options) > 0.8 && knobStep(p, kMusicKnobTop) == musicStep;
        };
    };
    auto onOptionsAtAnyStep = [&](const Picture& p) {
        return backgroundShown(p, options) > 0.8 && knobStep(p, kMusicKnobTop) && knobStep(p, kEffectsKnobTop);
    };
    const fs::path record = data_.path() / "Tarvex022916" / "mySave.sol";
    int before = -1, after = -1;

    // The first run: all by the keyboard.
    {
        Child game = launch(scratch_.path() / "first", "first");
        const std::string window = waitForWindow(game);
        ASSERT_FALSE(window.empty()) << programLog("first");
        ASSERT_TRUE(waitForScreen(window, "volume-01-splash", [&](const Picture& p) { return backgroundShown(p, splash) > 0.95; }));
        const Geometry g = geometry(window);
        pointInto(g);
        ASSERT_TRUE(waitForScreen(window, "volume-02-start", [&](const Picture& p) { return backgroundShown(p, start) > 0.95; }));
        tap("space");
        ASSERT_TRUE(waitForScreen(window, "volume-03-menu", onMenu(1)));
        tap("Down");
        ASSERT_TRUE(waitForScreen(window, "volume-04-menu-two-players", onMenu(2)));
        tap("Down");
        ASSERT_TRUE(waitForScreen(window, "volume-05-menu-options", onMenu(3)));
        tap("Return");
        auto shot = waitForScreen(window, "volume-06-options", onOptionsAtAnyStep);
        ASSERT_TRUE(shot);
        before = *knobStep(*shot, kMusicKnobTop);
        ASSERT_LT(before, 10) << "a fresh record starts below the loudest step";
        EXPECT_FALSE(fs::exists(record)) << "nothing saved yet";

        // The rows go back -> controls -> music upwards; "right" steps the music up.
        tap("Up");
        tap("Up");
        tap("Right");
        after = before + 1;
        auto up = waitForScreen(window, "volume-07-options-music-up", onOptions(after));
        ASSERT_TRUE(up);
        EXPECT_EQ(knobStep(*up, kEffectsKnobTop), knobStep(*shot, kEffectsKnobTop)) << "the effects slider stayed";

        // Escape saves and returns to the menu; its Exit entry ends the program.
        tap("Escape");
        ASSERT_TRUE(waitForScreen(window, "volume-08-menu-after-options", onMenu(1)));
        tap("Up");
        tap("Return");
        std::optional<int> code = game.waitFor(Ms(10000));
        ASSERT_TRUE(code) << "Exit did not end the program";
        EXPECT_EQ(*code, 0) << programLog("first");
    }
    ASSERT_TRUE(fs::exists(record)) << "no record at " << record;
    const auto entries = readRecord(record);
    ASSERT_TRUE(entries.count("volume")) << "the record has no volume";
    EXPECT_EQ(entries.at("volume"), "n " + std::to_string(after));

    // The second run, from another folder: the mouse leads to the options, whose
    // music slider stands where the first run left it.
    {
        Child game = launch(scratch_.path() / "second", "second");
        const std::string window = waitForWindow(game);
        ASSERT_FALSE(window.empty()) << programLog("second");
        ASSERT_TRUE(waitForScreen(window, "volume-09-again-start", [&](const Picture& p) { return backgroundShown(p, start) > 0.95; },
                                  Ms(15000)));
        const Geometry g = geometry(window);
        click(g, 416, 540);
        ASSERT_TRUE(waitForScreen(window, "volume-10-again-menu", onMenu(1)));
        click(g, 416, 300);
        ASSERT_TRUE(waitForScreen(window, "volume-11-again-options", onOptions(after))) << programLog("second");
        EXPECT_EQ(game.stop(Ms(5000)), 0) << programLog("second");
    }
}

}  // namespace
}  // namespace tarvex::xvfb
