#pragma once
// A small game for the SDL back end's tests: pictures written into a temporary
// folder laid out as the engine looks for them (the test runs inside it), and
// the game data held in memory.
//
// Scene 0 "Alpha": layer 0 "Back" with a dark grey background and two tiles
// (blue at 64,320 and yellow at 96,320); layer 1 "Front" with actor 1 of type 10
// at 100,100, an 8 x 8 sprite whose frame 0 is red with a see-through top-left
// pixel and whose frame 1 is green. Scene 1 "Beta": a plain 0x336699 scene.
// Font 12 has 'A' (5 pixels of ink, advance 6) and 'B' (7 pixels, advance 8).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/GameData.h"
#include "tests/support/Files.h"
#include "tests/support/Sdl.h"
#include "tests/support/TempDir.h"

namespace tarvex::testing {

// These tests run without a display or a sound card unless told otherwise
// (testsupport::kSdlDummyDrivers), each in a fresh folder of its own.
using testsupport::TempWorkDir;
using testsupport::writePng;
using testsupport::writeText;

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kYellow = 0xFFFFFF00,
                        kGrey = 0xFF202020, kWhite = 0xFFFFFFFF, kClear = 0x00000000;
constexpr std::uint32_t kBetaColour = 0x336699;

class MemoryData : public GameDataSource {
public:
    GameDef def;
    std::map<int, std::shared_ptr<SceneDef>> scenes;
    const GameDef& game() const override { return def; }
    std::shared_ptr<const SceneDef> loadScene(int id) override {
        auto it = scenes.find(id);
        if (it == scenes.end()) throw std::runtime_error("no scene " + std::to_string(id));
        return it->second;
    }
};

// Writes the pictures of the small game under the current folder.
inline void writeSmallGameArt() {
    const std::filesystem::path g = "assets/graphics/1x";
    writePng(g / "sprite-1-0.png", 16, 8, [](int x, int y) {
        if (x == 0 && y == 0) return kClear;
        return x < 8 ? kRed : kGreen;
    });
    writePng(g / "tileset-3.png", 64, 32, [](int x, int) { return x < 32 ? kBlue : kYellow; });
    writePng(g / "background-5-0.png", 832, 576, [](int, int) { return kGrey; });
    // Glyph page: 'A' ink at x 0-4, 'B' ink at x 5-11, rows 0-6.
    writePng(g / "font-12.png", 16, 8, [](int x, int y) { return (x < 12 && y < 7) ? kWhite : kClear; });
    writeText(g / "font-12.fnt",
              "info face=\"Test\" size=8\n"
              "common lineHeight=8 base=7 scaleW=16 scaleH=8 pages=1\n"
              "page id=0 file=\"font-12.png\"\n"
              "chars count=2\n"
              "char id=65 x=0 y=0 width=5 height=7 xoffset=0 yoffset=1 xadvance=6 page=0\n"
              "char id=66 x=5 y=0 width=7 height=7 xoffset=0 yoffset=1 xadvance=8 page=0\n");
}

inline std::unique_ptr<MemoryData> smallGame() {
    auto d = std::make_unique<MemoryData>();
    GameDef& g = d->def;
    SpriteDef sprite;
    sprite.id = 1;
    AnimationDef idle;
    idle.id = "0";
    idle.name = "Idle";
    idle.frameCount = 2;
    idle.width = 8;
    idle.height = 8;
    idle.durationsMs = {1000000};
    sprite.animations.push_back(idle);
    g.sprites[1] = sprite;
    ActorTypeDef type;
    type.id = 10;
    type.name = "Block";
    type.spriteId = 1;
    type.defaultAnimation = "Idle";
    g.actorTypes[10] = type;
    TilesetDef ts;
    ts.id = 3;
    ts.tileCount = 2;
    ts.solid = {true, true};
    g.tilesets[3] = ts;
    BackgroundDef bg;
    bg.id = 5;
    bg.width = 832;
    bg.height = 576;
    g.backgrounds[5] = bg;
    g.fonts[12] = FontDef{12, "Title Font"};
    g.scenes = {{0, "Alpha"}, {1, "Beta"}};

    auto alpha = std::make_shared<SceneDef>();
    alpha->id = 0;
    alpha->name = "Alpha";
    alpha->layers = {LayerDef{0, "Back", {5}}, LayerDef{1, "Front", {}}};
    alpha->frontLayer = alpha->middleLayer = 1;
    alpha->backLayer = 0;
    TileLayerDef tiles;
    tiles.layerId = 0;
    tiles.tilesetId = 3;
    tiles.columns = 26;
    tiles.rows = 18;
    tiles.cells.assign(26 * 18, -1);
    tiles.cells[10 * 26 + 2] = 0;
    tiles.cells[10 * 26 + 3] = 1;
    alpha->tileLayers.push_back(tiles);
    SceneActorDef block;
    block.sceneActorId = 1;
    block.typeId = 10;
    block.x = 100;
    block.y = 100;
    block.layerId = 1;
    alpha->actors.push_back(block);
    d->scenes[0] = alpha;

    auto beta = std::make_shared<SceneDef>();
    beta->id = 1;
    beta->name = "Beta";
    beta->color = kBetaColour;
    d->scenes[1] = beta;
    return d;
}

// Channels of an ARGB pixel, and a comparison that allows rounding.
inline int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }
inline bool near(std::uint32_t a, std::uint32_t b, int tolerance = 2) {
    for (int shift : {16, 8, 0})
        if (std::abs(channel(a, shift) - channel(b, shift)) > tolerance) return false;
    return true;
}
// `from` moved toward `to` by `t`, per colour channel.
inline std::uint32_t mix(std::uint32_t from, std::uint32_t to, double t) {
    std::uint32_t out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
        double f = channel(from, shift), k = channel(to, shift);
        out |= static_cast<std::uint32_t>(f + (k - f) * t + 0.5) << shift;
    }
    return out;
}

}  // namespace tarvex::testing
