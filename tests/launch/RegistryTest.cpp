// The game registry: its controls, its scene table, its graphics preload, its
// configuration values as reflection shows them, the holder class, and the
// script shells of the actor types.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../game/GameIds.h"
#include "TestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/startup/Assets.h"
#include "engine/startup/Data.h"
#include "engine/startup/Reflect.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "scripts/registry/MyAssets.h"

namespace tarvex::test {
namespace {

// Runs a real registry, `scripts::MyAssets`, and compares what it defines with lists written out
// here. Constructing one fills the static `Input` table, while `loadScenes` and `loadResources`
// fill a map passed by the caller and report progress through `Data`. The reflection tests reach
// the same class by its text name, and the script tests create actor scripts by name with no actor
// attached. `Input`, `Assets`, `Data` and `Engine::IMG_BASE` are shared by the whole process, so a
// test that changes one of them puts it back, as `progressOf` does with the observer it replaces.
std::vector<int> progressOf(const std::function<void()>& run) {
    std::vector<int> seen;
    auto old = Data::observeProgress([&](int p) { seen.push_back(p); });
    run();
    Data::observeProgress(old);
    return seen;
}

// --- controls ----------------------------------------------------------------------------------

TEST(Controls, FiftyTwoCaseSensitiveNamesWithOneKeyEach) {
    // Constructing the registry is what defines the controls, so the table is emptied first. Names
    // left by an earlier test would otherwise spoil the count and the order checked below.
    Input::reset();
    scripts::MyAssets registry;

    std::vector<std::string> names = Input::controlNames();
    ASSERT_EQ(names.size(), 52u);
    EXPECT_EQ(names.front(), "up");
    EXPECT_EQ(names.back(), "Space");
    EXPECT_EQ(std::count(names.begin(), names.end(), "W"), 1);
    EXPECT_EQ(names[4], "W");  // first defined fifth; its second definition moves nothing

    struct Case { const char* name; int key; };
    // Only the first element spells out `Case`. It fixes the element type of the whole list, and
    // the bare pairs after it are converted to that type; with no typed element the loop would not
    // compile.
    for (Case c : {Case{"up", 38}, {"left", 37}, {"right", 39}, {"Down", 40}, {"W", 87}, {"Enter", 13},
                   {"Escape", 27}, {"CTRL", 17}, {"SHIFT", 16}, {"BS", 8}, {"~", 192}, {"0", 48}, {"-", 189},
                   {"=", 187}, {",", 188}, {".", 190}, {"/", 191}, {"Space", 32}}) {
        // The braces matter: `std::vector<int>{38}` is one element holding 38, so a control with a
        // second key would fail here. Parentheses would build 38 zeros instead.
        EXPECT_EQ(Input::keysOf(c.name), std::vector<int>{c.key}) << c.name;
    }
    // Each of these differs from a defined name only in its case, apart from the last. Looking up
    // such a name yields an empty key list rather than an error.
    for (const char* undefined : {"down", "Up", "Left", "Right", "w", "space", "enter", ""}) {
        EXPECT_FALSE(Input::isDefined(undefined)) << undefined;
        EXPECT_TRUE(Input::keysOf(undefined).empty()) << undefined;
    }

    // The down arrow drives "Down" and nothing named "down".
    Input::keyDown(40);
    // The key event comes before the step begins, and the queries follow it, so the press counts
    // as new in this step: both held and just pressed.
    Input::beginStep();
    EXPECT_TRUE(Input::isDown("Down"));
    EXPECT_TRUE(Input::isPressed("Down"));
    EXPECT_FALSE(Input::isDown("down"));
    // Key 40 is never released, so the reset keeps it from still being held in a later test.
    Input::reset();
}

// --- the scene table -------------------------------------------------------------------------

TEST(SceneTable, ThirtyFourScenesWithTheirProgress) {
    scripts::MyAssets registry;
    SceneMap scenes;
    std::vector<int> progress = progressOf([&] { registry.loadScenes(scenes); });

    ASSERT_EQ(scenes.size(), 34u);
    // The ids are distinct map keys, so 34 of them running from 0 to 33 leave no gap.
    EXPECT_EQ(scenes.begin()->first, 0);
    EXPECT_EQ(scenes.rbegin()->first, 33);
    EXPECT_EQ(scenes.at(scene::kLevel1Single), "Level1single");
    EXPECT_EQ(scenes.at(scene::kMenu), "Menu");
    EXPECT_EQ(scenes.at(scene::kTutorialSingle), "Tutorial Single");
    EXPECT_EQ(scenes.at(scene::kSplash), "Splash");
    EXPECT_EQ(scenes.at(scene::kLevel1Multiplayer), "Level1multiplayer");
    EXPECT_EQ(scenes.at(scene::kScores), "ScoresbyProfiles");
    std::set<std::string> distinct;
    // Equal names would collapse in the set, so 34 entries prove that no two scenes share a name.
    for (const auto& [id, name] : scenes) distinct.insert(name);
    EXPECT_EQ(distinct.size(), 34u);

    // One value per scene: 90 + i * 10 / 34, rounded down, for the scene at place i. Place 3 gives
    // 90.88, so 90; place 4 gives 91.17, so 91; the last, place 33, gives 99.7, so the loading of
    // scenes never reports 100.
    const std::vector<int> expected = {90, 90, 90, 90, 91, 91, 91, 92, 92, 92, 92, 93, 93, 93, 94, 94, 94,
                                       95, 95, 95, 95, 96, 96, 96, 97, 97, 97, 97, 98, 98, 98, 99, 99, 99};
    EXPECT_EQ(progress, expected);
}

TEST(SceneTable, EndlessTestHoldsForTheFiveEndlessScenesOnly) {
    scripts::MyAssets registry;
    SceneMap scenes;
    registry.loadScenes(scenes);
    // The scripts' test: character 'e' at position 6; a shorter name has no position 6.
    auto endless = [](const std::string& name) { return name.size() > 6 && name[6] == 'e'; };
    std::set<int> found;
    for (const auto& [id, name] : scenes)
        if (endless(name)) found.insert(id);
    // "Level1single" has 's' at position 6 and "Level1multiplayer" has 'm', so neither counts.
    // Renaming a scene can change the outcome of this test, because it looks at nothing but that
    // one character.
    EXPECT_EQ(found, (std::set<int>{23, 25, 26, 28, 31}));
    // "Splash" and "Level7" have six characters, positions 0 to 5, so the length check must come
    // before the character is read.
    for (const char* shortName : {"Menu", "Start", "Splash", "Level7", "Level6"}) EXPECT_FALSE(endless(shortName));
}

// --- the graphics preload ----------------------------------------------------------------------

// Records the pictures the asset library asks for.
class RecordingLoader : public ImageLoader {
public:
    // The path is noted before the file is read, so a picture that fails to load would still be
    // counted.
    std::shared_ptr<Image> loadImage(const std::string& path) override {
        paths.push_back(path);
        return png.loadImage(path);
    }
    std::vector<std::string> paths;
    PngSizeLoader png;
};

// Each test gets its own temporary folder as the working directory, because the library is asked
// for paths relative to it. Tests first describe files with `addImage` and `addText`, then call
// `load` once.
class Preload : public ::testing::Test {
protected:
    void SetUp() override {
        fs::current_path(dir.path());
        Assets::reset();
        Assets::useImageLoader(&loader);
    }
    void TearDown() override {
        // The library was given the address of `loader`, a member of this fixture. Resetting here,
        // before the fixture is destroyed, keeps that address from outliving the object.
        Assets::reset();
        Engine::IMG_BASE = "1x";
    }
    // Files under assets/graphics/<base>/, listed in the manifest unless `listed` is false.
    void addImage(const std::string& file, bool listed = true, bool onDisk = true) {
        // The folder is fixed to 1x and does not follow `Engine::IMG_BASE`. The two flags are
        // independent, which allows a file that is listed but gone as well as one that is there
        // but unlisted.
        const std::string path = "assets/graphics/1x/" + file;
        if (onDisk) writePngHeader(dir.path() / path, 10, 20);
        if (listed) manifest += path + "\n";
    }
    void addText(const std::string& file, const std::string& text) {
        const std::string path = "assets/graphics/1x/" + file;
        writeText(dir.path() / path, text);
        manifest += path + "\n";
    }
    ResourceMap load() {
        // The list reaches the disk only here and has to be there before `Assets::initialize`. A
        // file added after this call would not be in it.
        writeText(dir.path() / "manifest", manifest);
        Assets::initialize();
        scripts::MyAssets registry;
        ResourceMap map;
        registry.loadResources(map);
        return map;
    }

    CwdGuard cwd;
    TempDir dir;
    RecordingLoader loader;
    std::string manifest;
};

TEST_F(Preload, KeysWithoutKindAndMissingFilesStoredAsNothing) {
    // Seven pictures are listed, but number 3 is never written to disk.
    for (int a = 0; a <= 6; ++a) addImage("sprite-1-" + std::to_string(a) + ".png", true, a != 3);
    addImage("sprite-5-1.png", false);  // on disk, not in the asset list
    addImage("sprite-194-17.png");
    addImage("sprite-194-19.png");
    addImage("sprite-139-7.png");
    addImage("tileset-3.png");
    addImage("background-54-0.png");
    addText("font-12.fnt", "info face=\"Title\" size=32\n");
    addImage("font-12.png");
    LogCapture log;
    ResourceMap map = load();

    // The count does not depend on what is available: a file that cannot be loaded keeps its key
    // with a null value. The kind is cut from the key, so ids must not clash between kinds, or
    // entries would overwrite each other and the map would shrink.
    EXPECT_EQ(map.size(), 373u);
    // "sprite-1-0.png" becomes "1-0.png", "tileset-3.png" becomes "3.png", and a font yields two
    // keys, such as "12.fnt" and "12.png".
    for (const char* key : {"1-0.png", "1-6.png", "194-17.png", "194-19.png", "139-7.png", "139-12.png", "141-8.png",
                            "3.png", "54-0.png", "12.fnt", "12.png", "274.fnt", "275.png", "280-1.png", "281-0.png"})
        EXPECT_TRUE(map.count(key)) << key;
    // These show gaps in the numbering (194-18 between 17 and 19), a number past the end (1-7), a
    // kind left in place, and keys with one part too many or too few.
    for (const char* key : {"194-18.png", "139-0.png", "141-1.png", "1-7.png", "sprite-1-0.png", "12-0.png",
                            "54.png", "3-0.png", "1.png"})
        EXPECT_FALSE(map.count(key)) << key;

    auto image = map.at("1-0.png").asImage();
    ASSERT_TRUE(image && image->image);
    EXPECT_EQ(image->width, 10);
    EXPECT_EQ(image->height, 20);
    EXPECT_TRUE(map.at("194-19.png").asImage());
    EXPECT_EQ(map.at("12.fnt").asText(), "info face=\"Title\" size=32\n");
    EXPECT_TRUE(map.at("12.png").asImage());

    // Listed but gone, on disk but unlisted, neither: nothing, and the library says so.
    for (const char* key : {"1-3.png", "5-1.png", "280-0.png", "274.fnt"}) EXPECT_TRUE(map.at(key).isNull()) << key;
    // The log names the full path with its kind, not the shortened key used in the map.
    EXPECT_TRUE(log.contains("assets/graphics/1x/sprite-1-3.png"));
    EXPECT_TRUE(log.contains("assets/graphics/1x/sprite-5-1.png"));
    EXPECT_TRUE(log.contains("assets/graphics/1x/font-274.fnt"));
    // Only the available pictures were decoded, and none kept by the library.
    EXPECT_EQ(loader.paths.size(), 12u);
    // The twelve are six of sprite 1, three other sprites, one tileset, one background and the
    // font's picture. The font's description is text and does not pass through this loader.
    EXPECT_EQ(loader.paths.front(), "assets/graphics/1x/sprite-1-0.png");
}

TEST_F(Preload, FilesInListOrderFromTheCurrentImageFolderWithProgress) {
    Engine::IMG_BASE = "2x";  // read afresh for every file
    // An empty asset list: every file is missing and reported in turn. The progress
    // goes to the same log, so one list shows the order of both.
    LogCapture log;
    auto old = Data::observeProgress([](int p) { Log::info("progress " + std::to_string(p)); });
    ResourceMap map = load();
    Data::observeProgress(old);
    EXPECT_EQ(map.size(), 373u);
    std::vector<std::string> events, files, progress;
    for (const auto& line : log.lines()) {
        if (line.rfind("progress ", 0) == 0) {
            progress.push_back(line);
            events.push_back(line);
            continue;
        }
        // The path runs up to the closing quote. Without a quote `find` returns npos, the length
        // becomes huge, and `substr` stops at the end of the line.
        auto at = line.find("assets/graphics/");
        if (at == std::string::npos) continue;
        std::string path = line.substr(at, line.find('"', at) - at);
        files.push_back(path);
        events.push_back(path);
    }

    ASSERT_EQ(files.size(), 373u);
    EXPECT_EQ(files.front(), "assets/graphics/2x/sprite-1-0.png");
    EXPECT_EQ(files.back(), "assets/graphics/2x/background-281-0.png");
    for (const auto& f : files) EXPECT_EQ(f.rfind("assets/graphics/2x/", 0), 0u) << f;
    // A font: its description, then its picture, then the resource's progress.
    auto at = std::find(events.begin(), events.end(), "assets/graphics/2x/font-12.fnt");
    // The two checks below read past this position, so the test must stop if the font was not
    // found.
    ASSERT_NE(at, events.end());
    EXPECT_EQ(*(at + 1), "assets/graphics/2x/font-12.png");
    EXPECT_EQ(*(at + 2), "progress 15");

    std::vector<std::string> expected;
    // Progress counts resources, not files: 144 reports for 373 files, because a resource can own
    // several. The divisor is 263, so i = 5 gives 0.95 and stays at 15, i = 6 gives 1.14 and
    // reaches 16, and the last, i = 143, gives 27.19 and ends at 42.
    for (int i = 0; i < 144; ++i) expected.push_back("progress " + std::to_string(15 + static_cast<int>(i * 50.0 / 263)));
    EXPECT_EQ(progress, expected);
    ASSERT_EQ(progress.size(), 144u);
    EXPECT_EQ(progress[5], "progress 15");
    EXPECT_EQ(progress[6], "progress 16");
    EXPECT_EQ(progress.back(), "progress 42");
    // A report follows the files of its resource, so the last event is progress and not a path.
    EXPECT_EQ(events.back(), "progress 42");
}

// --- configuration values and reflection -------------------------------------------------------

TEST(RegistryReflection, ConfigurationValuesReadByNameAndNeverWritten) {
    const ClassInfo* cls = Reflect::resolveClass("scripts.MyAssets");
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> names = Reflect::getClassFields(*cls);
    // The positions checked below pin the order of the fields as well as their names; inserting a
    // field shifts those behind it.
    ASSERT_EQ(names.size(), 29u);
    EXPECT_EQ(names[0], "landscape");
    EXPECT_EQ(names[6], "stageWidth");
    EXPECT_EQ(names[8], "initSceneID");
    EXPECT_EQ(names[14], "startInFullScreen");
    EXPECT_EQ(names[28], "androidPublicKey");

    struct Case { const char* name; Value value; };
    for (const Case& c : {Case{"landscape", true}, {"autorotate", false}, {"stretchToFit", true},
                          {"stageWidth", 832}, {"stageHeight", 576}, {"initSceneID", scene::kSplash}, {"physicsMode", 0},
                          {"gameScale", 1.0}, {"gameImageBase", "1x"}, {"antialias", false},
                          {"startInFullScreen", true}, {"scaleMode", 2}, {"newgroundsKey", ""}, {"whirlID", ""},
                          {"maxScale", 1.0}, {"androidPublicKey", ""}}) {
        auto f = Reflect::field(*cls, c.name);
        ASSERT_TRUE(f) << c.name;
        EXPECT_EQ(f->value, c.value) << c.name;
    }
    EXPECT_TRUE(Reflect::field(*cls, "newgroundsKey")->value.isText());  // empty text, not nothing
    EXPECT_FALSE(Reflect::field(*cls, "StageWidth"));
    // A method is not found through the class; the next test finds it through an instance.
    EXPECT_FALSE(Reflect::field(*cls, "loadResources"));

    // A refused write returns false and does not throw. The values are read again below, since the
    // result alone would not show that nothing changed.
    EXPECT_FALSE(Reflect::setField(*cls, "stageWidth", 1));
    EXPECT_FALSE(Reflect::setField(*cls, "newgroundsKey", "x"));
    EXPECT_EQ(Reflect::field(*cls, "stageWidth")->value, Value(832));
    EXPECT_EQ(Reflect::field(*cls, "newgroundsKey")->value, Value(""));
}

TEST(RegistryReflection, CreatedByNameWithItsTwoLoadingOperations) {
    auto registry = Reflect::createInstance("scripts.MyAssets");
    ASSERT_TRUE(registry);
    EXPECT_NE(dynamic_cast<AssetLoader*>(registry.get()), nullptr);
    auto loadScenes = Reflect::field(*registry, "loadScenes");
    auto loadResources = Reflect::field(*registry, "loadResources");
    ASSERT_TRUE(loadScenes && loadScenes->isFunction());
    ASSERT_TRUE(loadResources && loadResources->isFunction());
    EXPECT_EQ(loadScenes->arity, 1);
    EXPECT_EQ(loadResources->arity, 1);
    EXPECT_FALSE(Reflect::field(*registry, "loadAll"));

    SceneMap scenes;
    // The argument is the address of the map, so the operation fills the caller's own object. A
    // missing argument and one of the wrong type both throw.
    loadScenes->function({&scenes});
    EXPECT_EQ(scenes.size(), 34u);
    EXPECT_THROW(loadScenes->function({}), std::invalid_argument);
    EXPECT_THROW(loadScenes->function({std::string("scenes")}), std::invalid_argument);
}

TEST(RegistryReflection, TheHolderIsAClassWithTwoEmptyReferences) {
    auto holder = Reflect::createInstance("scripts.MyScripts");
    ASSERT_TRUE(holder);
    // A field that exists but holds null differs from a name that is not a field: the first is
    // found, the second is not.
    for (const char* name : {"s", "a"}) {
        auto f = Reflect::field(*holder, name);
        ASSERT_TRUE(f) << name;
        EXPECT_TRUE(f->value.isNull()) << name;
    }
    EXPECT_FALSE(Reflect::field(*holder, "b"));
}

// --- the actor type script shells ---------------------------------------------------------------

TEST(ActorScriptShells, EmptyScriptsHoldAndDoNothing) {
    for (int id : {16, 18, 20, 40, 52, 55, 57, 59, 72, 74, 76, 78, 81, 83, 85, 87, 89, 97, 101, 112, 114,
                   123, 128, 130, 142, 148, 178, 180, 182, 184, 186, 188, 191, 193, 205, 207, 209, 211, 213,
                   215, 217, 221, 223, 225, 227, 230, 232, 234, 236, 238, 240, 242, 244, 246, 262, 264, 266,
                   268, 270, 272, 279}) {
        // The actor is null, so creating the script and the calls below must work without one.
        auto s = ScriptRegistry::create("scripts.ActorEvents_" + std::to_string(id), nullptr);
        ASSERT_TRUE(s) << id;
        EXPECT_TRUE(s->attributeNames().empty()) << id;
        EXPECT_TRUE(s->displayNames().empty()) << id;
        EXPECT_FALSE(s->callCustomEvent("_customEvent_respawn")) << id;
        // Nothing is checked after these two calls; the test passes if they return without
        // throwing.
        s->init();
        s->forwardMessage("_customEvent_respawn");
    }
}

TEST(ActorScriptShells, FighterScriptsDeclareTheEightAttributes) {
    const std::vector<std::string> attributes = {"_Speed",   "_JumpSpeed",   "_OnGround", "_FacingRight",
                                                 "_CanShoot", "_BulletSpeed", "_Counter",  "_Time"};
    for (int id : {0, 10, 134, 136, 138, 140, 144, 146, 154, 156, 158, 160, 162, 164, 166, 168, 170, 172, 174,
                   176}) {
        auto s = ScriptRegistry::create("scripts.ActorEvents_" + std::to_string(id), nullptr);
        ASSERT_TRUE(s) << id;
        // Comparing vectors also compares order, so the attributes must come in the order of the
        // list above.
        EXPECT_EQ(s->attributeNames(), attributes) << id;
        const std::vector<std::string> shown = s->displayNames();
        EXPECT_EQ(shown.size(), 8u) << id;
        // Each display name must lead back to one of the eight attributes, as "FacingRight" does
        // to "_FacingRight".
        for (const std::string& name : shown)
            EXPECT_NE(std::find(attributes.begin(), attributes.end(), s->internalName(name)), attributes.end())
                << id << " " << name;
        EXPECT_EQ(s->internalName("FacingRight"), "_FacingRight") << id;
        // The defaults are read before anything is written. The write to `_Time` that follows must
        // report success and be read back unchanged.
        EXPECT_EQ(s->getAttribute("_Speed"), Value(0.0)) << id;
        EXPECT_EQ(s->getAttribute("_OnGround"), Value(false)) << id;
        EXPECT_TRUE(s->setAttribute("_Time", 12.5));
        EXPECT_EQ(s->getAttribute("_Time"), Value(12.5));
    }
}

}  // namespace
}  // namespace tarvex::test
