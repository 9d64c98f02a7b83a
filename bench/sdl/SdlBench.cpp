// The cost of one drawn frame of a busy level on SDL's software renderer: a
// full-screen background, a 26 x 18 tile map, two fighters, 20 monsters, 30
// bullets, the HUD (twelve pieces, two of them greyed, and two counters in a
// bitmap font) and 1,000 pictures attached to the middle layer.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "tests/support/GameDefs.h"
#include "tests/support/Sdl.h"
#include "tests/support/TempDir.h"

namespace tarvex {
namespace {

using testsupport::writePng;

// A figure: opaque inside an ellipse, see-through around it, shaded by frame.
std::function<std::uint32_t(int, int)> figure(int fw, int fh, std::uint32_t colour) {
    // A pixel's column gives both its frame and its place in that frame, so one function paints a
    // whole sheet of frames laid side by side: with fw 36, x = 80 is column 8 of frame 2.
    return [=](int x, int y) -> std::uint32_t {
        int frame = x / fw, lx = x % fw;
        double dx = (lx + 0.5) / fw - 0.5, dy = (y + 0.5) / fh - 0.5;
        // Pixel centres are scaled to -0.5..0.5 in both directions, so 0.25 is the squared radius
        // whatever the cell's proportions. The corner of a 40 x 40 cell has dx = dy = -0.4875, a
        // sum of about 0.475, and stays see-through.
        if (dx * dx + dy * dy > 0.25) return 0;
        // The mask keeps the shade at 63 or less, so the subtraction below cannot borrow from the
        // neighbouring channel: the smallest channel in the tall kinds, 0x44, still leaves 5. The
        // casing's 0x33 is lower, but its single frame of three rows gives a shade of 2 at most. A
        // new colour or size has to keep to this.
        std::uint32_t shade = static_cast<std::uint32_t>((frame * 16 + y) & 0x3F);
        return 0xFF000000u | (colour - (shade << 16 | shade << 8 | shade));
    };
}

// Hands the engine definitions built in memory. Every scene id yields the same level, so def and
// level must be filled in before the engine is started.
class MemoryData : public GameDataSource {
public:
    GameDef def;
    std::shared_ptr<SceneDef> level;
    const GameDef& game() const override { return def; }
    std::shared_ptr<const SceneDef> loadScene(int) override { return level; }
};

// One sort of actor. The type number also serves as the sprite id and as part of the picture's
// file name; w and h measure a single frame, so the sheet is w * frames wide.
struct Kind {
    int type, w, h, frames;
    std::uint32_t colour;
};
constexpr Kind kFighter{1, 36, 48, 8, 0xCC4444}, kMonster{2, 40, 40, 4, 0x44AA44}, kBullet{3, 10, 4, 1, 0xEEEE88},
    kHud{4, 24, 16, 4, 0x8888CC}, kGrave{5, 20, 24, 1, 0x777777}, kCasing{6, 6, 3, 1, 0xDDAA33};

// Builds the whole level once, in a fixed order: picture files, definitions that name them,
// platform, engine, then actors and attached pictures. After that only frame() is called, so none
// of the building falls into a measurement.
class BusyLevel {
public:
    explicit BusyLevel(bool window, bool decalsEverywhere) {
        const std::filesystem::path g = "assets/graphics/1x";
        for (const Kind& k : {kFighter, kMonster, kBullet, kHud, kGrave, kCasing}) {
            writePng(g / ("sprite-" + std::to_string(k.type) + "-0.png"), k.w * k.frames, k.h, figure(k.w, k.h, k.colour));
            SpriteDef s;
            s.id = k.type;
            // The name "0" ties three places together: this animation, the type's default
            // animation below, and the lookup of the graves' and casings' image further down.
            s.animations.push_back(testsupport::anim("0", k.w, k.h, std::nullopt, {k.frames, 100}));
            data_.def.sprites[k.type] = s;
            ActorTypeDef t;
            t.id = k.type;
            t.spriteId = k.type;
            t.defaultAnimation = "0";
            data_.def.actorTypes[k.type] = t;
        }
        // 832 x 576 is exactly the map of 26 x 18 tiles at 32 pixels, so the background covers the
        // full level.
        writePng(g / "background-7-0.png", 832, 576,
                 [](int x, int y) { return 0xFF102040u + static_cast<std::uint32_t>(((x / 16 + y / 16) & 1) * 0x080808); });
        writePng(g / "tileset-3.png", 128, 32, [](int x, int y) {
            return ((x % 32) == 0 || y == 0) ? 0xFF303030u : 0xFF604020u + static_cast<std::uint32_t>((x / 32) * 0x101010);
        });
        writePng(g / "font-274.png", 128, 16, [](int x, int y) { return (x % 8 < 6 && y < 12) ? 0xFFFFFFFFu : 0u; });
        std::ofstream fnt(g / "font-274.fnt");
        fnt << "common lineHeight=16 base=12\n";
        // All 96 characters share the 16 cells of the strip, picked by the code modulo 16: 'H' is
        // 72, so its cell is 8 and x = 64. Every cell looks alike, so only the amount of drawing
        // matters, not the text.
        for (int c = 32; c < 128; ++c)
            fnt << "char id=" << c << " x=" << (c % 16) * 8 << " y=0 width=6 height=12 xoffset=0 yoffset=0 xadvance=7\n";
        // Closed here so that the text is written out before the platform and engine below are
        // created; the stream would otherwise stay open until the constructor ends.
        fnt.close();

        data_.def.tilesets[3] = TilesetDef{3, 32, 32, 4, {true, true, true, false}};
        data_.def.backgrounds[7] = BackgroundDef{7, "Sky", 1, 832, 576};
        data_.def.fonts[274] = FontDef{274, "Score Font"};
        data_.def.scenes = {{0, "Level1multiplayer"}};
        auto level = std::make_shared<SceneDef>();
        level->name = "Level1multiplayer";
        level->layers = {LayerDef{0, "Layer 1", {7}}, LayerDef{1, "Layer 2", {}}, LayerDef{2, "Layer 3", {}},
                         LayerDef{3, "Layer 4", {}}};
        level->frontLayer = 3;
        level->middleLayer = 1;
        level->backLayer = 0;
        TileLayerDef tiles;
        tiles.layerId = 1;
        tiles.tilesetId = 3;
        tiles.columns = 26;
        tiles.rows = 18;
        const char* map[18] = {
            "..........................", "..........................", "..........................",
            "..........................", "..........................", "..######..........######..",
            "..........................", "..........................", "#####................#####",
            "..........................", "..........................", ".........########.........",
            "..........................", "..........................", "##########################",
            "%%%%%%%%%%%%%%%%%%%%%%%%%%", "%%%%%%%%%%%%%%%%%%%%%%%%%%", "%%%%%%%%%%%%%%%%%%%%%%%%%%"};
        // Cells are stored row by row from the top, 26 to a row: '#' is tile 0, '%' is tile 1 and
        // '.' is -1. Each string must stay 26 characters long, or all later rows shift sideways.
        for (const char* row : map)
            for (const char* c = row; *c; ++c) tiles.cells.push_back(*c == '#' ? 0 : *c == '%' ? 1 : -1);
        level->tileLayers.push_back(tiles);
        data_.level = level;

        platform_ = std::make_unique<SdlPlatform>(SdlPlatform::Options{!window, false});
        if (!platform_->createWindow(WindowRequest{})) throw std::runtime_error("no renderer");
        EngineDevices devices;
        devices.images = platform_->images();
        engine_ = std::make_unique<Engine>(data_, devices);
        engine_->start(0);

        // The fixed seed makes one build lay out the same level on each run, so timings can be
        // compared. An extra draw anywhere changes everything placed after it.
        std::mt19937 random(7);
        auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
        auto make = [&](const Kind& k, double x, double y, int layer) {
            Actor* a = engine_->createRecycledActor(engine_->actorType(k.type), x, y, layer);
            a->setCurrentFrame(uniform(0, k.frames - 1));
            return a;
        };
        make(kFighter, 120, 400, Script::FRONT);
        make(kFighter, 680, 400, Script::FRONT);
        for (int i = 0; i < 20; ++i) make(kMonster, uniform(0, 790), uniform(100, 408), Script::MIDDLE);
        for (int i = 0; i < 30; ++i) {
            Actor* b = make(kBullet, uniform(0, 820), uniform(100, 440), Script::MIDDLE);
            // Hundredths of a radian from 0 to 6.28, about a full turn, for ten of the thirty
            // bullets.
            if (i % 3 == 0) b->setAngle(uniform(0, 628) / 100.0);  // spinning casings
        }
        for (int i = 0; i < 12; ++i) {
            Actor* h = make(kHud, i < 6 ? 40 + i * 26 : 640 + (i - 6) * 26, 20, Script::FRONT);
            h->anchorToScreen();
            if (i >= 10) h->setFilter({TintFilter{0x666666, 0.95}});
        }
        // Graves and casings where they came to rest: on the floors, or (the worst case) anywhere.
        const int floors[] = {160, 256, 352, 448};
        for (int i = 0; i < 1000; ++i) {
            const Kind& k = i % 2 ? kCasing : kGrave;
            auto pic = std::make_shared<BitmapData>();
            pic->image = engine_->animationImage(k.type, "0");
            pic->width = k.w;
            pic->height = k.h;
            double x = uniform(0, 832 - k.w);
            // The floors are the top edges of map rows 5, 8, 11 and 14 (5 * 32 = 160). Subtracting
            // the height rests the picture on the edge: a grave of 24 on the first floor gets y =
            // 136.
            double y = decalsEverywhere ? uniform(0, 576 - k.h) : floors[uniform(0, 3)] - k.h;
            engine_->attachToLayer(pic, 0, "1", x, y);
        }
        auto font = engine_->font(274);
        engine_->addDrawListener(nullptr, nullptr, [font](G& g, double, double) {
            g.setFont(font);
            g.drawString("Horde 17", 10, 66);
            // Right-aligned by its measured width, so it ends 10 pixels from the 832 edge, like
            // the left counter's margin.
            g.drawString("Horde 23", 822 - font->getTextWidth("Horde 23"), 66);
        });
        platform_->drawFrame(*engine_);  // the canvases are drawn once, as the pictures arrive
    }
    ~BusyLevel() {
        // The engine holds the platform's image device, so it has to go first. The data and the
        // folder are declared earlier and outlive both.
        engine_.reset();
        platform_.reset();
    }
    void frame() { platform_->drawFrame(*engine_); }

private:
    testsupport::TempWorkDir folder_{"tarvex-sdl-bench"};  // the pictures' folder, worked in
    MemoryData data_;
    std::unique_ptr<SdlPlatform> platform_;
    std::unique_ptr<Engine> engine_;
};

void BM_BusyFrame(benchmark::State& state) {
    BusyLevel level(false, false);
    for (auto _ : state) level.frame();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);

void BM_BusyFrameDecalsEverywhere(benchmark::State& state) {
    BusyLevel level(false, true);
    for (auto _ : state) level.frame();
}
BENCHMARK(BM_BusyFrameDecalsEverywhere)->Unit(benchmark::kMillisecond);

// The same frame shown in a (dummy) window: the copy to the screen added.
void BM_BusyFrameInWindow(benchmark::State& state) {
    BusyLevel level(true, false);
    for (auto _ : state) level.frame();
}
BENCHMARK(BM_BusyFrameInWindow)->Unit(benchmark::kMillisecond);

// Reading every picture the game preloads (the generated art in the build tree):
// until the last is decoded (the full-screen ones, which the loader leaves until
// they are needed, then here), and until the loads have returned (reading and
// decoding go on in worker threads meanwhile).
void BM_LoadGamePictures(benchmark::State& state) {
    std::vector<std::string> files;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception, and the check below then skips the benchmark.
    for (const auto& e : std::filesystem::directory_iterator(TARVEX_BENCH_GRAPHICS, ec))
        if (e.path().extension() == ".png") files.push_back(e.path().string());
    if (files.empty()) {
        state.SkipWithError("no generated pictures in " TARVEX_BENCH_GRAPHICS " (build the game's assets first)");
        return;
    }
    SdlPlatform platform(SdlPlatform::Options{true, false});
    // Argument 1 waits for the pixels of each picture, 0 stops the work at the returned loads.
    const bool waitForPixels = state.range(0) != 0;
    for (auto _ : state) {
        SdlImageLoader loader;
        std::vector<std::shared_ptr<Image>> images;
        for (const auto& f : files) images.push_back(loader.loadImage(f));
        if (waitForPixels)
            for (const auto& img : images) benchmark::DoNotOptimize(sdlImageOf(*img)->readable());
        // Freeing the pictures is kept out of the time.
        state.PauseTiming();
        images.clear();
        state.ResumeTiming();
    }
    state.counters["pictures"] = static_cast<double>(files.size());
}
// Wall-clock time is used because the decoding runs in worker threads, which the main thread's
// processor time would not show.
BENCHMARK(BM_LoadGamePictures)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tarvex

BENCHMARK_MAIN();
