// The launch: the launch class and engine root as reflection shows them, the
// program's folder as working directory, the screen layout, the data start and
// its scene check, the whole start sequence headless up to scene 15, and the
// built program started from another folder.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/SaveRecord.h"
#include "engine/data/XmlGameData.h"
#include "engine/startup/Assets.h"
#include "engine/startup/Data.h"
#include "engine/startup/Lib.h"
#include "engine/startup/Reflect.h"
#include "launch/ApplicationMain.h"
#include "launch/HeadlessRun.h"
#include "launch/ProgramFolder.h"
#include "launch/Universal.h"

namespace tarvex::test {
namespace {

// Every report of the data start, in order.
std::vector<int> expectedStartProgress() {
    // With the 0-based counts traced: the 144 reports in the middle start at 15 and end at 42,
    // since 143 * 50 / 263 is 27.2 and the cast drops the fraction, so the next report jumps
    // straight to 65. Values repeat as well: i = 0 to 5 all give 15, and i = 6 gives the first 16.
    std::vector<int> p = {5, 15};
    for (int i = 0; i < 144; ++i) p.push_back(15 + static_cast<int>(i * 50.0 / 263));
    p.push_back(65);
    p.push_back(90);
    // One report for each of the 34 scenes, made before the scene counts as done: id 0 gives 90
    // and id 33 gives 99 (9.7 cut down), so 100 comes only from the closing report.
    for (int id = 0; id < 34; ++id) p.push_back(90 + static_cast<int>(id * 10.0 / 34));
    p.push_back(100);
    return p;
}

// --- reflection ---------------------------------------------------------------------------------

TEST(LaunchReflection, LaunchClassAnswersItsSixNames) {
    const ClassInfo* cls = Reflect::resolveClass("ApplicationMain");
    // Fatal, because the lines below dereference the class.
    ASSERT_NE(cls, nullptr);
    auto main = Reflect::field(*cls, "main");
    ASSERT_TRUE(main && main->isFunction());
    EXPECT_EQ(main->arity, 0);
    for (const char* name : {"forceWidth", "forceHeight"}) {
        auto f = Reflect::field(*cls, name);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->value, Value(0)) << name;
    }
    // These three must exist and hold null, which differs from a name the class lacks: for that,
    // field() itself gives a false result, as the last loop expects.
    for (const char* name : {"barA", "barB", "container"}) {
        auto f = Reflect::field(*cls, name);
        ASSERT_TRUE(f) << name;
        EXPECT_TRUE(f->value.isNull()) << name;
        EXPECT_FALSE(f->isFunction()) << name;
    }
    // Names match by exact case, so "Main" is not "main", and an empty name finds nothing.
    for (const char* name : {"Main", "onLoaded", "stage", ""}) EXPECT_FALSE(Reflect::field(*cls, name)) << name;
}

TEST(LaunchReflection, EngineRootReportsOnlyMain) {
    const ClassInfo* cls = Reflect::resolveClass("Universal");
    ASSERT_NE(cls, nullptr);
    // Compares the whole list, so a further reported field fails here even if "main" is still
    // present.
    EXPECT_EQ(Reflect::getClassFields(*cls), std::vector<std::string>{"main"});
    auto main = Reflect::field(*cls, "main");
    ASSERT_TRUE(main && main->isFunction());
    EXPECT_FALSE(Reflect::resolveClass("universal"));
}

// --- the working directory ----------------------------------------------------------------------

TEST(ProgramFolder, DirectoryPartBecomesTheWorkingDirectoryAndFailuresChangeNothing) {
    CwdGuard cwd;
    TempDir dir;
    fs::create_directories(dir.path() / "game");
    const fs::path start = fs::current_path();

    // Only the folder has been created, not a file named tarvex022916 in it, so the function has
    // to work from the directory part of the path alone.
    launch::changeToProgramFolder((dir.path() / "game" / "tarvex022916").string());
    // canonical() resolves symbolic links; the working directory is reported with its links
    // resolved, and a temporary folder may lie behind one.
    EXPECT_EQ(fs::current_path(), fs::canonical(dir.path() / "game"));

    // Three ways to have no usable folder: a bare file name, an empty path, and a directory that
    // does not exist.
    for (const std::string& path : {std::string("tarvex022916"), std::string(""),
                                    (dir.path() / "missing" / "tarvex022916").string()}) {
        // Goes back to the start each time, first of all out of the "game" folder entered above,
        // so that a wrong change in one round cannot hide or cause a failure in the next.
        fs::current_path(start);
        launch::changeToProgramFolder(path);
        EXPECT_EQ(fs::current_path(), start) << path;
    }

    std::string self = launch::programPath();
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::is_regular_file(self));
}

// --- the screen layout ----------------------------------------------------------------------------

TEST(ScreenLayout, ImageScaleAndFolder) {
    struct Case {
        bool fullScreen;
        int screenW, screenH;
        double maxScale;
        double scale;
        const char* folder;
    };
    // In full screen the smaller ratio of screen to game size decides, capped by maxScale.
    // 3328x2304 is exactly 4 times 832x576, and one pixel less in width drops to 3. 2000x1200
    // gives 2.40 and 2.08, so 2. 1300x900 gives 1.5625 both ways, so 1.5, but a cap of 1.4 rules
    // that out and leaves 1.
    for (const Case& c : {Case{false, 3840, 2160, 4, 1.0, "1x"},   // a window takes gameScale
                          Case{true, 3840, 2160, 1, 1.0, "1x"},    // the game's maxScale
                          Case{true, 3328, 2304, 4, 4.0, "4x"},
                          Case{true, 3327, 2304, 4, 3.0, "3x"},
                          Case{true, 2000, 1200, 4, 2.0, "2x"},
                          Case{true, 1300, 900, 4, 1.5, "1.5x"},
                          Case{true, 1300, 900, 1.4, 1.0, "1x"},
                          Case{true, 832, 576, 4, 1.0, "1x"}}) {
        auto l = Universal::chooseLayout(c.fullScreen, c.screenW, c.screenH, 832, 576, c.maxScale, 1.0, "1x");
        EXPECT_EQ(l.scale, c.scale) << c.screenW << "x" << c.screenH << " max " << c.maxScale;
        EXPECT_EQ(l.imageBase, c.folder) << c.screenW << "x" << c.screenH << " max " << c.maxScale;
    }
}

// --- the data start -----------------------------------------------------------------------------------

class DataStart : public ::testing::Test {
protected:
    void SetUp() override {
        layOutFixture(dir.path());
        fs::current_path(dir.path());
        Input::reset();
        Assets::reset();
        // The loader is handed over by address and belongs to the fixture. TearDown resets Assets
        // while the fixture's members still exist.
        Assets::useImageLoader(&images);
        Assets::initialize();
        const std::string folder = (dir.path() / "assets" / "data").string();
        // A factory is registered here, not opened data. It holds its own copy of the folder name
        // because it is called after SetUp has returned, and this delay lets a test edit the data
        // files before it calls Data::get().
        Data::useDataSource([folder] { return std::make_unique<XmlGameData>(folder); });
    }
    void TearDown() override {
        // Input, Assets and Data are shared by the whole process. The loaded data has to go, or
        // the next test's Data::get() would hand back this instance and load nothing.
        Data::release();
        Data::useDataSource({});
        Assets::reset();
        Input::reset();
    }
    CwdGuard cwd;
    TempDir dir;
    PngSizeLoader images;
};

TEST_F(DataStart, RegistryControlsPreloadAndScenesInOrder) {
    LogCapture log;
    std::vector<int> progress;
    // The observer writes into a local vector by reference, so it must be in place before the
    // first Data::get() and replaced by the old one before the vector goes out of scope.
    auto old = Data::observeProgress([&](int p) { progress.push_back(p); });
    Data& data = Data::get();
    Data::observeProgress(old);

    EXPECT_EQ(progress, expectedStartProgress());
    EXPECT_EQ(&Data::get(), &data);  // loads once
    EXPECT_TRUE(Input::isDefined("Escape"));
    EXPECT_EQ(data.resourceAssets.size(), 373u);
    auto crate = data.resourceAssets.at("17-0.png").asImage();
    ASSERT_TRUE(crate);
    EXPECT_EQ(crate->width, 32);
    // The key is present but its value is null: at() would throw for a key that is not there. The
    // 373 entries counted above therefore include names without a picture.
    EXPECT_TRUE(data.resourceAssets.at("1-0.png").isNull());
    ASSERT_TRUE(data.scenesXML);
    EXPECT_EQ(data.scenesXML->size(), 34u);
    EXPECT_EQ(data.gameData().game().scenes.size(), 34u);
}

TEST_F(DataStart, SceneListDifferentFromTheTableStopsTheStart) {
    const fs::path scenes = dir.path() / "assets" / "data" / "scenes.xml";
    std::string text = readText(scenes);
    // Changes the first match only. A missing text ends the lambda with a recorded failure, before
    // npos could reach text.replace(), which would throw.
    auto replace = [&](const std::string& from, const std::string& to) {
        auto at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    // Two edits make three differences. The first changes only the case of one letter, so names
    // must match exactly. The second swaps scene 33 for a scene 34, which is at once an unknown
    // scene and a missing one.
    replace("name=\"Tutorial Single\"", "name=\"Tutorial single\"");
    replace("<scene id=\"33\" name=\"ScoresbyProfiles\"/>", "<scene id=\"34\" name=\"Scores\"/>");
    writeText(scenes, text);

    try {
        Data::get();
        FAIL() << "the start went on";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        // All three messages are looked for in the same exception, so the check must collect every
        // difference instead of stopping at the first.
        EXPECT_NE(what.find("scene 9 is \"Tutorial single\" in the data but \"Tutorial Single\" in the table"),
                  std::string::npos)
            << what;
        EXPECT_NE(what.find("scene 34 \"Scores\" is not in the table"), std::string::npos) << what;
        EXPECT_NE(what.find("scene 33 \"ScoresbyProfiles\" is missing from the data"), std::string::npos) << what;
    }
    // A failed start leaves no partly loaded instance behind as the current one.
    EXPECT_EQ(Data::current(), nullptr);
}

TEST_F(DataStart, UnreadableGameDataStopsTheStartNamingTheFile) {
    // The file goes after SetUp has registered the source, so the failure has to surface inside
    // Data::get().
    fs::remove(dir.path() / "assets" / "data" / "behaviors.xml");
    try {
        Data::get();
        FAIL() << "the start went on";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("behaviors.xml"), std::string::npos) << e.what();
    }
    EXPECT_EQ(Data::current(), nullptr);
}

// --- the whole start, headless ---------------------------------------------------------------------

// The headless back end for a few frames, noting what the first frame showed.
class WatchedRun : public launch::HeadlessRun {
public:
    using HeadlessRun::HeadlessRun;
    // Notes the working directory before passing the request on, so the test can tell whether the
    // window is asked for before or after the change to the program's folder.
    bool createWindow(const WindowRequest& request) override {
        ++windows;
        cwdAtWindow = fs::current_path();
        return HeadlessRun::createWindow(request);
    }
    void drawFrame(Engine& engine) override {
        // The base class draws first, and its frame count then decides: at 1 the notes below are
        // taken, from 2 on they are left as they are.
        HeadlessRun::drawFrame(engine);
        if (framesDrawn > 1) return;
        // Everything is copied into members, since by the time the test looks at it the run is
        // over and the engine is gone. Class names keep the order of the engine's actor list.
        for (Actor* a : engine.actors())
            if (Script* s = a->getEventScript()) {
                scripts.push_back(s->className());
                // The fighter is recognised by having a "_Speed" attribute, not by its class name.
                // With several such actors the last one's values would remain.
                if (s->hasAttribute("_Speed")) {
                    fighterSpeed = s->getAttribute("_Speed");
                    fighterFacingRight = s->getAttribute("_FacingRight");
                    fighterOnGround = s->getAttribute("_OnGround");
                }
            }
        preloaded = engine.resourceAssets.size();
        // Uses find() so that looking for the picture does not add an entry to the map.
        auto it = engine.resourceAssets.find("17-0.png");
        cratePicture = it != engine.resourceAssets.end() && it->second.asImage();
        imageBase = Engine::IMG_BASE;
    }
    int windows = 0;
    fs::path cwdAtWindow;
    std::vector<std::string> scripts;
    Value fighterSpeed, fighterFacingRight, fighterOnGround;
    size_t preloaded = 0;
    bool cratePicture = false;
    std::string imageBase;
};

TEST(StartSequence, HeadlessFromAnotherFolderUpToTheSplashScene) {
    CwdGuard cwd;
    TempDir saves;
    FileSaveStore store(saves.path().string());
    // Starting from the root folder, which is not the program's own, makes the later change of
    // directory visible.
    fs::current_path("/");
    Input::reset();
    Assets::reset();
    LogCapture log;
    std::vector<int> progress;
    auto old = Data::observeProgress([&](int p) { progress.push_back(p); });

    Universal::Setup setup;
    // A relative path on purpose: it resolves only once the launch has moved to the program's
    // folder, so opening the data any earlier would fail the test.
    setup.openData = [] { return std::make_unique<XmlGameData>("assets/data"); };
    // The setup keeps a bare pointer to this local store, so the store must outlive the run and
    // the setup that refers to it.
    setup.game.saves = &store;
    Universal::configure(std::move(setup));
    WatchedRun platform(5);
    Lib::usePlatform(platform);
    // Whatever they were, the drawing switches take the registry's values: all off.
    Engine::SMOOTHING = Engine::PIXEL_SNAP = Engine::SHOW_STATS = true;
    // Runs the whole program and returns only when the platform has had its five frames, so the
    // checks below see the state after the end.
    ApplicationMain::main();
    Data::observeProgress(old);
    EXPECT_FALSE(Engine::SMOOTHING);
    EXPECT_FALSE(Engine::PIXEL_SNAP);
    EXPECT_FALSE(Engine::SHOW_STATS);
    EXPECT_FALSE(Engine::DEBUG_DRAW);

    // The window: asked for once, with the launch values.
    EXPECT_EQ(platform.windows, 1);
    // Still the folder the test started in: the window is asked for before the launch changes
    // directory.
    EXPECT_EQ(platform.cwdAtWindow, fs::path("/"));
    EXPECT_EQ(platform.window.width, 832);
    EXPECT_EQ(platform.window.height, 576);
    EXPECT_EQ(platform.window.frameRate, 65.0);
    EXPECT_EQ(platform.window.background, 0x000000u);
    EXPECT_EQ(platform.window.flags, 0x98u);
    EXPECT_EQ(platform.window.title, "Tarvex022916");
    EXPECT_TRUE(platform.fullScreen);
    const PackageIdentity& id = Lib::package();
    EXPECT_EQ(id.company, "Tarvex");
    EXPECT_EQ(id.file, "Tarvex022916");
    EXPECT_EQ(id.version, "1.0");
    // Two dots mean an identifier of three parts, in the form a.b.c.
    EXPECT_EQ(std::count(id.id.begin(), id.id.end(), '.'), 2) << id.id;

    // The on-loaded steps.
    EXPECT_EQ(Lib::current.stage.align, StageAlign::TOP_LEFT);
    EXPECT_EQ(Lib::current.stage.scaleMode, StageScaleMode::NO_SCALE);
    EXPECT_TRUE(Lib::current.loaderInfo);
    // In this test the running program is the test binary, so its folder is the one expected, and
    // the relative asset paths below resolve there.
    EXPECT_EQ(fs::current_path(), fs::path(launch::programPath()).parent_path());
    EXPECT_TRUE(Assets::initialized());
    EXPECT_TRUE(Assets::exists("assets/graphics/1x/sprite-17-0.png"));

    // The engine: data loaded in order, controls defined, scene 15 running.
    EXPECT_EQ(progress, expectedStartProgress());
    EXPECT_EQ(Input::keysOf("Down"), std::vector<int>{40});
    EXPECT_EQ(platform.sceneId, 15);
    EXPECT_EQ(platform.sceneName, "Splash");
    EXPECT_EQ(platform.framesDrawn, 5);
    // The library's count and the platform's own count of drawn frames must agree.
    EXPECT_EQ(Lib::framesRun(), 5);
    EXPECT_EQ(platform.preloaded, 373u);
    EXPECT_TRUE(platform.cratePicture);
    EXPECT_EQ(platform.imageBase, "1x");
    EXPECT_EQ(platform.scripts, (std::vector<std::string>{"scripts.ActorEvents_16", "scripts.ActorEvents_136"}));
    EXPECT_EQ(platform.fighterSpeed, Value(30));  // given by display name in the data
    EXPECT_EQ(platform.fighterFacingRight, Value(true));
    EXPECT_EQ(platform.fighterOnGround, Value(false));

    // The window loop ended the engine.
    EXPECT_EQ(Universal::engine(), nullptr);
    EXPECT_EQ(Engine::engine, nullptr);
    EXPECT_EQ(Data::current(), nullptr);
    // Replaces the setup that points at the local save store before the store is destroyed at the
    // end of the test.
    Universal::configure({});
    Assets::reset();
    Input::reset();
}

// --- the built program -------------------------------------------------------------------------------

struct RunResult {
    // Stays at -1 when the command did not end by a normal exit, for example when a signal ended
    // it.
    int exitCode = -1;
    std::string out, err;
};

// Runs the program from "/" with its record in work/xdg; one that runs on past
// half a minute is ended (exit code 124).
RunResult runProgram(const fs::path& program, const fs::path& work, const std::string& env) {
    const fs::path out = work / "out.txt", err = work / "err.txt";
    // The env text goes in unquoted so that it can carry several assignments and "-u NAME"
    // options. timeout first asks the program to end after 30 seconds and kills it 5 seconds later
    // if it is still there; otherwise the program's own exit code comes through. The output goes
    // to files because system() returns only a status.
    const std::string command = "cd / && env " + env + " XDG_DATA_HOME='" + (work / "xdg").string() +
                                "' timeout -k 5 30 '" + program.string() + "' >'" + out.string() + "' 2>'" +
                                err.string() + "'";
    int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readText(out);
    r.err = readText(err);
    return r;
}

// The saved record the runs start with; whatever ends the game, it stays.
const char* const kRecord = "tarvex-record 1\nn volume 3\nn sfx 8\n";

TEST(Program, StartedFromAnotherFolderFindsItsDataOrEndsWithTheError) {
    struct Case {
        const char* what;
        // Applied to the finished game folder just before the start, so each case differs from a
        // working game by this one edit.
        std::function<void(const fs::path& game)> change;
        int exitCode;
        const char* output;  // in standard output for a normal end, else in standard error
        // Three frames end the run while the splash is still showing. That is why the "complete"
        // case succeeds with the same unchanged folder in which, given 400 frames, the switch to
        // scene 1 fails for want of its file.
        int frames = 3;
    };
    const std::vector<Case> cases = {
        {"complete", [](const fs::path&) {}, 0, "headless run ended in scene 15 \"Splash\" after 3 frames"},
        // The splash switches to the start screen after two seconds.
        {"the scene switched to is broken",
         [](const fs::path& game) {
             // The unknown element stands on the third line, after the declaration and the scene
             // tag, which is where the ":3:" in the expected error comes from.
             writeText(game / "assets/data/scene-1.xml",
                       "<?xml version=\"1.0\"?>\n<scene id=\"1\" name=\"Start\">\n  <nonsense/>\n</scene>\n");
         },
         255, "Error: Could not load scene 1: assets/data/scene-1.xml:3: ", 400},
        {"the scene switched to is missing", [](const fs::path&) {}, 255,
         "Error: Could not load scene 1: assets/data/scene-1.xml: ", 400},
        {"scene list unlike the table",
         [](const fs::path& game) {
             const fs::path f = game / "assets" / "data" / "scenes.xml";
             std::string t = readText(f);
             // Eight characters are replaced: the six letters of the name and its two quotation
             // marks.
             t.replace(t.find("\"Splash\""), 8, "\"Intro\"");
             writeText(f, t);
         },
         255, "Error: The game data's scene list (scenes.xml) differs from the game's scene table: scene 15"},
        {"first scene's file missing", [](const fs::path& game) { fs::remove(game / "assets/data/scene-15.xml"); },
         255, "scene-15.xml"},
    };
    for (const Case& c : cases) {
        TempDir work;
        const fs::path game = work.path() / "game";
        layOutFixture(game);
        // The program is copied in beside its data, because it looks for the data from its own
        // folder while runProgram starts it in "/".
        fs::copy_file(TARVEX_PROGRAM, game / "tarvex022916");
        c.change(game);
        // The place under XDG_DATA_HOME where the program keeps its record; runProgram points that
        // variable at the same "xdg" folder.
        const fs::path record = work.path() / "xdg" / "Tarvex022916" / "mySave.sol";
        fs::create_directories(record.parent_path());
        writeText(record, kRecord);
        RunResult r = runProgram(game / "tarvex022916", work.path(),
                                 "TARVEX_PLATFORM=headless TARVEX_FRAMES=" + std::to_string(c.frames));
        EXPECT_EQ(r.exitCode, c.exitCode) << c.what << "\n" << r.out << r.err;
        const std::string& text = c.exitCode == 0 ? r.out : r.err;
        EXPECT_NE(text.find(c.output), std::string::npos) << c.what << "\n" << r.out << r.err;
        EXPECT_EQ(readText(record), kRecord) << c.what << ": the record is kept";
        // Exactly one entry in the folder, the record itself, so no temporary or backup file may
        // remain after a normal end or an error.
        EXPECT_EQ(std::distance(fs::directory_iterator(record.parent_path()), fs::directory_iterator()), 1)
            << c.what << ": nothing put beside it";
    }
}

// With no display to open a window on (no X server, no Wayland, SDL's drivers
// that show nothing not asked for), the program says so and ends at once.
TEST(Program, WithoutADisplayEndsWithTheErrorInsteadOfRunningUnseen) {
#if !defined(TARVEX_PROGRAM_HAS_WINDOW)
    // Leaves the test at once; the lines below are still compiled but do not run in such a build.
    GTEST_SKIP() << "the program is built without its window";
#endif
    TempDir work;
    const fs::path game = work.path() / "game";
    layOutFixture(game);
    fs::copy_file(TARVEX_PROGRAM, game / "tarvex022916");
    // An empty runtime folder: with WAYLAND_DISPLAY unset a Wayland client still tries the default
    // socket name in XDG_RUNTIME_DIR, so the real session's folder has to be kept out of reach.
    fs::create_directories(work.path() / "runtime");
    // The TARVEX variables are removed too, since an inherited headless setting would let the
    // program run without needing a window. The dummy audio driver keeps the outcome from
    // depending on a sound device.
    RunResult r = runProgram(game / "tarvex022916", work.path(),
                             "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u TARVEX_PLATFORM -u TARVEX_FRAMES "
                             "SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR='" +
                                 (work.path() / "runtime").string() + "'");
    // 255 is the program's own error exit; 124 here would mean that it ran on unseen until timeout
    // stopped it.
    EXPECT_EQ(r.exitCode, 255) << r.out << r.err;
    EXPECT_NE(r.err.find("No display to show the game's window on"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Error: The game window could not be opened."), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tarvex::test
