/*
 * Registers the configuration values and a constructor under the name "scripts.MyAssets" during
 * static initialization, and turns three fixed tables (controls, graphics, scene names) into
 * engine state. Constructing a MyAssets passes the control table to Input. loadResources walks the
 * graphics table, derives a file name and a map key from each entry and fills the caller's map;
 * loadScenes fills its map from the scene names. Both report progress through Data as they go,
 * graphics from 15 upwards and scenes from 90 upwards. field() offers the same two loads by name,
 * unpacking the map pointer from untyped arguments first.
 */
#include "scripts/registry/MyAssets.h"

#include <array>
#include <initializer_list>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/startup/Assets.h"
#include "engine/startup/Data.h"
#include "scripts/registry/GameIds.h"

namespace scripts {

using namespace tarvex;

namespace {

// --- controls ------------------------------------------------------------------------------

struct ControlDef {
    // Scripts ask for controls by these exact spellings, mixed case included: the menu scene
    // listens for "up" but for "Down". A renamed entry must be renamed in its listeners too.
    const char* name;
    int key;
};

// Key codes of the keyboard events (Windows virtual-key numbers for these keys).
// "W" is defined twice, the same both times.
constexpr ControlDef kControls[] = {
    {"up", 38},     {"L", 76},      {"left", 37},  {"right", 39}, {"W", 87},   {"A", 65},     {"F", 70},
    {"D", 68},      {"O", 79},      {"C", 67},     {"Down", 40},  {"S", 83},   {"Enter", 13}, {"Escape", 27},
    {"Y", 89},      {"B", 66},      {"E", 69},     {"G", 71},     {"H", 72},   {"I", 73},     {"J", 74},
    {"K", 75},      {"M", 77},      {"N", 78},     {"P", 80},     {"Q", 81},   {"R", 82},     {"T", 84},
    {"U", 85},      {"V", 86},      {"W", 87},     {"X", 88},     {"Z", 90},   {"CTRL", 17},  {"SHIFT", 16},
    {"BS", 8},      {"~", 192},     {"1", 49},     {"2", 50},     {"3", 51},   {"4", 52},     {"5", 53},
    {"6", 54},      {"7", 55},      {"8", 56},     {"9", 57},     {"0", 48},   {"-", 189},    {"=", 187},
    {",", 188},     {".", 190},     {"/", 191},    {"Space", 32},
};

// --- the graphics -----------------------------------------------------------------------------

struct Resource {
    // The kind selects the branch in loadResources, and with it the file name prefix, the shape of
    // the key and whether one or several files are read.
    enum class Kind { Sprite, Background, Tileset, Font };
    Kind kind;
    int id;
    std::vector<int> animations;  // sprites: one file per animation, in this order
};

// Both ends are included, so sprite(139, 7, 12) lists the six animations 7 to 12. If first is
// greater than last the list stays empty and loadResources loads nothing for that sprite.
Resource sprite(int id, int first, int last) {
    Resource r{Resource::Kind::Sprite, id, {}};
    for (int a = first; a <= last; ++a) r.animations.push_back(a);
    return r;
}
// The second number is an animation, not a count: sprite(5, 1) loads only "sprite-5-1.png".
Resource sprite(int id, int only) { return sprite(id, only, only); }
// For animation numbers with gaps, which a range can't express: sprite 141 has no 1, 3 or 5, and
// sprite 194 goes from 17 to 19.
Resource sprite(int id, std::initializer_list<int> animations) { return {Resource::Kind::Sprite, id, animations}; }
Resource background(int id) { return {Resource::Kind::Background, id, {}}; }
Resource tileset(int id) { return {Resource::Kind::Tileset, id, {}}; }
Resource font(int id) { return {Resource::Kind::Font, id, {}}; }

// Every graphic of the game, by ascending id. Sprite N + 1 belongs to actor type N.
const std::vector<Resource>& resources() {
    // Built on the first call and kept for the rest of the run, so every caller gets a reference
    // to the same list.
    static const std::vector<Resource> list = {
        sprite(1, 0, 6), tileset(3), sprite(5, 1), sprite(11, 0, 5), font(12), sprite(17, 0), sprite(19, 0),
        sprite(21, 2, 9), sprite(23, 2, 9), sprite(25, 1), sprite(29, 0), sprite(31, 0), sprite(33, 0),
        sprite(35, 0), sprite(37, 0), sprite(39, 0), sprite(41, 0), sprite(43, 0), sprite(45, 0),
        sprite(47, 0), sprite(49, 0), sprite(51, 0), sprite(53, 0), background(54), sprite(56, 0, 2),
        sprite(58, 0, 2), sprite(60, 0), background(66), background(67), sprite(73, 0), sprite(75, 0),
        sprite(77, 0), sprite(79, 0), tileset(80), sprite(82, 0, 1), sprite(84, 0, 1), sprite(86, 0, 1),
        sprite(88, 0, 1), sprite(90, 0, 1), sprite(92, 0), sprite(94, 0, 1), sprite(96, 0), sprite(98, 0),
        sprite(100, 0), sprite(102, 0), sprite(104, 0), sprite(106, 0), sprite(108, 0, 1), sprite(110, 0),
        sprite(113, 0), sprite(115, 0), sprite(118, 0), sprite(120, 0), background(121), background(122),
        sprite(124, 0), background(125), background(126), background(127), sprite(129, 0, 5), sprite(131, 0),
        background(132), background(133), sprite(135, 0, 5), sprite(137, 0, 5), sprite(139, 7, 12),
        sprite(141, {0, 2, 4, 6, 7, 8}), sprite(143, 0), sprite(145, 0, 5), sprite(147, 0, 5), sprite(149, 0),
        background(150), tileset(152), tileset(153), sprite(155, 0, 5), sprite(157, 0, 5), sprite(159, 0, 5),
        sprite(161, 0, 5), sprite(163, 0, 5), sprite(165, 0, 5), sprite(167, 0, 5), sprite(169, 0, 5),
        sprite(171, 0, 5), sprite(173, 0, 5), sprite(175, 0, 5), sprite(177, 0, 5), sprite(179, 0),
        sprite(181, 0), sprite(183, 0), sprite(185, 0), sprite(187, 0), sprite(189, 0), background(190),
        sprite(192, 0, 1), sprite(194, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 19}),
        sprite(196, 0, 2), sprite(198, 0, 2), background(199), background(200), background(201),
        background(202), background(203), background(204), sprite(206, 0, 1), sprite(208, 0, 1),
        sprite(210, 0, 1), sprite(212, 0, 1), sprite(214, 0, 1), sprite(216, 0, 1), sprite(218, 0, 11),
        background(219), background(220), sprite(222, 0), sprite(224, 0), sprite(226, 0), sprite(228, 0),
        tileset(229), sprite(231, 0, 5), sprite(233, 0), sprite(235, 0), sprite(237, 0, 9), sprite(239, 0, 19),
        sprite(241, 0, 3), sprite(243, 0, 3), sprite(245, 0), sprite(247, 0), sprite(249, 0, 3),
        sprite(253, 0), sprite(255, 0, 3), sprite(257, 0), background(258), tileset(259), background(260),
        tileset(261), sprite(263, 0), sprite(265, 0), sprite(267, 0), sprite(269, 0, 9), sprite(271, 0),
        sprite(273, 0), font(274), font(275), sprite(280, 0, 1), background(281),
    };
    return list;
}

// The progress divisor is fixed, not the length of the list: the reports stop at 42.
constexpr double kResourceProgressDivisor = 263;

// --- the scenes -----------------------------------------------------------------------------------

constexpr std::array<const char*, ids::scene::kCount> kScenes = {
    "Level1single",      "Start",          "Level2single",      "SelectionScreen",   "Level3single",
    "Level4single",      "Level5single",   "Level6",            "Menu",              "Tutorial Single",
    "Tutorial Multi",    "OptionsMenu",    "ControlsMenu",      "CreditsMenu",       "Level7",
    "Splash",            "single1",        "single2",           "single3",           "single4",
    "single5",           "SelectionSingle", "Versus5",          "Level1endless",     "Level1multiplayer",
    "Level2endless",     "Level3endless",  "Level4multiplayer", "Level5endless",     "Level2multiplayer",
    "Level3multiplayer", "Level4endless",  "Level5multiplayer", "ScoresbyProfiles",
};

// Stores an entry under the key even when no bitmap comes back, as an empty Value, so finding the
// key in the map does not prove that the image was loaded. An entry already under that key is
// replaced.
void loadImage(ResourceMap& map, const std::string& key, const std::string& file) {
    auto bmp = Assets::getBitmapData(Engine::graphicsPath(file), false);
    map.insert_or_assign(key, bmp ? Value(bmp) : Value());
}

// The text counterpart of loadImage, used for the font descriptions. The test is whether a text
// came back at all; failure leaves an empty Value under the key.
void loadText(ResourceMap& map, const std::string& key, const std::string& file) {
    auto text = Assets::getText(Engine::graphicsPath(file));
    map.insert_or_assign(key, text ? Value(*text) : Value());
}

// Unpacks the single argument of a reflected operation as a reference to the caller's own map, so
// the load fills that map in place and ownership stays with the caller.
template <class T>
T& argument(const Arguments& args, const char* operation) {
    // The count is checked first because the next step reads args[0], which does not exist in an
    // empty list.
    if (args.size() != 1) throw std::invalid_argument(std::string(operation) + " takes one argument");
    // any_cast matches the stored type exactly: the caller must have stored a T*, not a T or a
    // const T*. The second test also turns away a null pointer of the right type, which ends in
    // the same exception as a wrong type.
    if (auto p = std::any_cast<T*>(&args[0]); p && *p) return **p;
    throw std::invalid_argument(std::string(operation) + ": the argument is not the expected map");
}

// The initializer does the registration; the bool only gives it a place to run. The header's
// static inline members are defined earlier in this translation unit, so the strings among them
// are already constructed when they are passed here. An object made through the registered
// constructor runs MyAssets(), and so also enables input and defines the controls.
const bool kRegistered = Reflect::define("scripts.MyAssets", [](ClassInfo& c) {
    c.var("landscape", MyAssets::landscape)
        .var("autorotate", MyAssets::autorotate)
        .var("stretchToFit", MyAssets::stretchToFit)
        .var("scaleToFit1", MyAssets::scaleToFit1)
        .var("scaleToFit2", MyAssets::scaleToFit2)
        .var("scaleToFit3", MyAssets::scaleToFit3)
        .var("stageWidth", MyAssets::stageWidth)
        .var("stageHeight", MyAssets::stageHeight)
        .var("initSceneID", MyAssets::initSceneID)
        .var("physicsMode", MyAssets::physicsMode)
        .var("gameScale", MyAssets::gameScale)
        .var("gameImageBase", MyAssets::gameImageBase)
        .var("antialias", MyAssets::antialias)
        .var("pixelsnap", MyAssets::pixelsnap)
        .var("startInFullScreen", MyAssets::startInFullScreen)
        .var("scaleMode", MyAssets::scaleMode)
        .var("adPositionBottom", MyAssets::adPositionBottom)
        .var("whirlID", MyAssets::whirlID)
        .var("whirlID1", MyAssets::whirlID1)
        .var("cpmstarID", MyAssets::cpmstarID)
        .var("newgroundsID", MyAssets::newgroundsID)
        .var("newgroundsKey", MyAssets::newgroundsKey)
        .var("releaseMode", MyAssets::releaseMode)
        .var("showConsole", MyAssets::showConsole)
        .var("debugDraw", MyAssets::debugDraw)
        .var("always1x", MyAssets::always1x)
        .var("maxScale", MyAssets::maxScale)
        .var("disableBackButton", MyAssets::disableBackButton)
        .var("androidPublicKey", MyAssets::androidPublicKey)
        .refuseStaticWrites()
        .constructor([] { return std::make_shared<MyAssets>(); });
});

}  // namespace

MyAssets::MyAssets() {
    (void)kRegistered;
    Input::enable();
    // Input::define takes a list of key codes, so the single code is wrapped in a vector. The
    // repeated "W" entry simply makes the same call twice.
    for (const ControlDef& c : kControls) Input::define(c.name, std::vector<int>{c.key});
}

// The kind appears in the file name but not in the key, so ids must stay unique across kinds. A
// background's key looks like that of a sprite's animation 0, and a tileset's like that of a
// font's image; with a shared id, the later load would silently replace the earlier one.
void MyAssets::loadResources(ResourceMap& map) {
    const auto& list = resources();
    for (size_t i = 0; i < list.size(); ++i) {
        const Resource& r = list[i];
        const std::string id = std::to_string(r.id);
        switch (r.kind) {
        case Resource::Kind::Sprite:
            for (int a : r.animations) {
                // Animation 2 of sprite 1 gets the key "1-2.png" and is read from
                // "sprite-1-2.png".
                const std::string key = id + "-" + std::to_string(a) + ".png";
                loadImage(map, key, "sprite-" + key);
            }
            break;
        case Resource::Kind::Background:
            loadImage(map, id + "-0.png", "background-" + id + "-0.png");
            break;
        case Resource::Kind::Tileset:
            loadImage(map, id + ".png", "tileset-" + id + ".png");
            break;
        case Resource::Kind::Font:
            // A font needs two entries under one id, its description and its glyph image: font 12
            // gives "12.fnt" and "12.png".
            loadText(map, id + ".fnt", "font-" + id + ".fnt");
            loadImage(map, id + ".png", "font-" + id + ".png");
            break;
        }
        // Reported once per resource, not per file, so a sprite with many animations moves the
        // progress by a single step. The division is done in double and then truncated: i = 0
        // gives 15, and i = 100 gives 15 + 19 = 34.
        Data::updatePreloader(15 + static_cast<int>(static_cast<double>(i) * 50 / kResourceProgressDivisor));
    }
}

// A scene's id is its position in kScenes, so the order there must match ids::scene. The array's
// size is fixed by kCount: too many names fail to compile, but too few leave null pointers at the
// end.
void MyAssets::loadScenes(SceneMap& map) {
    for (size_t id = 0; id < kScenes.size(); ++id) {
        map.insert_or_assign(static_cast<int>(id), kScenes[id]);
        // The index is used before it advances, so the last report falls short of 100: id 17 gives
        // 95 and id 33 gives 90 + 9 = 99.
        Data::updatePreloader(90 + static_cast<int>(static_cast<double>(id) * 10 / ids::scene::kCount));
    }
}

// The returned functions hold a plain pointer to this object and don't keep it alive, so a Field
// must not be called after its MyAssets is gone. A name other than the two operations gives
// nullopt.
std::optional<Field> MyAssets::field(const std::string& name) {
    MyAssets* self = this;
    Field f;
    f.arity = 1;
    if (name == "loadResources") {
        f.function = [self](const Arguments& args) {
            // A bad argument throws here, before the load starts, so the map is left untouched.
            self->loadResources(argument<ResourceMap>(args, "loadResources"));
            return Value();
        };
        return f;
    }
    if (name == "loadScenes") {
        f.function = [self](const Arguments& args) {
            self->loadScenes(argument<SceneMap>(args, "loadScenes"));
            return Value();
        };
        return f;
    }
    return std::nullopt;
}

}  // namespace scripts
