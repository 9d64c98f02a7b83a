// The scene renderer on the software renderer, read back pixel by pixel.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Fixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/Box2DPhysics.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace tarvex::testing {
namespace {

// Draws a small game's scenes through SdlPlatform and compares single pixels of the picture with
// expected colours. The fixture builds the data, the platform and the engine in that order; a test
// then changes the engine or an actor, draw() copies the finished picture into pixels, and at()
// reads from that copy. A change therefore shows only after another draw(). Tests that need time
// to pass step the engine themselves. Blended colours go through near() rather than EXPECT_EQ,
// since their last digits depend on rounding.
std::string hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06X", v & 0xFFFFFF);
    return buf;
}

// Members are declared so that what is used outlives its user: the data and the platform come
// before the engine, which is given the data, the platform's images and a callback into the
// platform. Destruction in reverse order then agrees with TearDown().
class RenderTest : public ::testing::Test {
protected:
    // The art is written before the engine starts on scene 0. A failed ASSERT here leaves SetUp()
    // early, and googletest then skips the test body, so no test runs with a null engine.
    void SetUp() override {
        Input::reset();
        writeSmallGameArt();
        data = smallGame();
        platform = std::make_unique<SdlPlatform>(SdlPlatform::Options{true, false});
        ASSERT_TRUE(platform->createWindow(WindowRequest{}));
        EngineDevices devices;
        devices.images = platform->images();
        // Keeps the last drawn picture when the scene is about to change. The crossfade test
        // depends on it, as the old scene can no longer be drawn once the new one is in.
        devices.beforeSceneChange = [this] { platform->snapshotScene(); };
        engine = std::make_unique<Engine>(*data, devices);
        engine->start(0);
    }
    void TearDown() override {
        // The engine goes first because its devices hold the platform's images and a callback that
        // captures this fixture and uses platform.
        engine.reset();
        platform.reset();
    }

    // Draws a frame and returns the pixel at x, y.
    std::uint32_t drawAndRead(int x, int y) {
        // ASSERT_TRUE needs a function returning void, which is why drawing is apart from reading.
        // If it fails it leaves draw() only, and at() then reads whatever pixels held before.
        draw();
        return at(x, y);
    }
    void draw() {
        platform->drawFrame(*engine);
        ASSERT_TRUE(platform->sceneRenderer()->readPixels(pixels));
    }
    // Rows follow one another without padding, 832 pixels each, so x must stay within 0-831 or the
    // index lands in another row. Alpha is forced to full so that a pixel can be compared with the
    // opaque colour constants.
    std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y * 832 + x)] | 0xFF000000u; }
    // Looked up afresh on each call, because a scene change replaces the actors and a kept pointer
    // would be left over from the old scene.
    Actor* block() const { return engine->sceneActor(1); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->step();
    }

    TempWorkDir folder;
    std::unique_ptr<MemoryData> data;
    std::unique_ptr<SdlPlatform> platform;
    std::unique_ptr<Engine> engine;
    std::vector<std::uint32_t> pixels;
};

TEST_F(RenderTest, SpriteDrawingFollowsTheActorsState) {
    struct Probe {
        int x, y;
        std::uint32_t colour;
    };
    // One change made to a fresh block, and the pixels that must hold afterwards in a single drawn
    // frame.
    struct Case {
        const char* name;
        std::function<void(Actor&)> change;
        std::vector<Probe> probes;
    };
    // Red has a lightness of 0.299: a quarter of the way toward blue shaded to 0.598.
    const std::uint32_t quarterBlue = mix(kRed, static_cast<std::uint32_t>(0xFF000000u | std::lround(255 * 0.598)), 0.25);
    // The block's picture is 8 by 8 pixels at 100,100, so it covers 100-107 and its centre is at
    // 104. Frame 0 is red with a see-through pixel in the top left corner, which tells the cases
    // apart: at twice the size the picture covers 96-111 and the corner becomes 96-97, so 97,97 is
    // grey and 98,98 red; after half a turn the corner lies at 107,107. The probes at 99, 108, 95
    // and 112 sit just outside the edges.
    const std::vector<Case> cases = {
        {"frame 0, see-through pixel shows the layer below",
         [](Actor&) {},
         {{103, 103, kRed}, {107, 107, kRed}, {100, 100, kGrey}, {108, 103, kGrey}, {99, 103, kGrey}}},
        {"frame 1", [](Actor& a) { a.setCurrentFrame(1); }, {{103, 103, kGreen}, {100, 100, kGreen}, {108, 103, kGrey}}},
        {"tint moves colours a quarter of the way to the shaded blue and keeps alpha",
         [](Actor& a) { a.setFilter({TintFilter{0x0000FF, 0.25}}); },
         {{103, 103, quarterBlue}, {100, 100, kGrey}}},
        {"a full grey tint greys the picture and keeps its light and shade (red stays darker than green)",
         [](Actor& a) { a.setFilter({TintFilter{0x999999, 1.0}}); },
         {{103, 103, 0xFF5B5B5B}}},
        {"a full grey tint on the lighter frame gives a lighter grey",
         [](Actor& a) {
             // Shading multiplies the tint by twice the picture's lightness. Green has 0.587, so
             // 0x99 (153) becomes 153 * 1.174, about 180 or 0xB4; red's 0.299 gives 153 * 0.598,
             // about 91 or 0x5B, in the case before.
             a.setCurrentFrame(1);
             a.setFilter({TintFilter{0x999999, 1.0}});
         },
         {{103, 103, 0xFFB4B4B4}}},
        {"grown to twice its size about its centre",
         [](Actor& a) { a.growTo(2, 2, 0); },
         {{98, 98, kRed}, {111, 111, kRed}, {97, 97, kGrey}, {95, 104, kGrey}, {112, 104, kGrey}}},
        {"mostly transparent", [](Actor& a) { a.setAlpha(0.25); }, {{103, 103, mix(kGrey, kRed, 0.25)}}},
        {"turned half a turn about its centre",
         [](Actor& a) { a.setAngle(std::acos(-1.0)); },
         {{100, 100, kRed}, {107, 107, kGrey}, {103, 103, kRed}}},
        {"drawing disabled", [](Actor& a) { a.disableActorDrawing(); }, {{103, 103, kGrey}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scene 0 is loaded over itself so that one case's tint, size or angle cannot leak into
        // the next. The change takes effect in the step that follows, so block() is asked for only
        // after it.
        engine->switchScene(0, nullptr, nullptr);
        engine->step();  // a fresh copy of the scene
        ASSERT_NE(block(), nullptr);
        c.change(*block());
        draw();
        for (const auto& p : c.probes)
            EXPECT_TRUE(near(at(p.x, p.y), p.colour))
                << "at " << p.x << "," << p.y << ": " << hex(at(p.x, p.y)) << ", expected " << hex(p.colour);
    }
}

TEST_F(RenderTest, TilesComeFromTheTilesetStripAtTheirCells) {
    draw();
    // Each tile is 32 pixels square. The probes take the first and last pixel of both cells, 64-95
    // and 96-127 across and 320-351 down, then one pixel past the right edge and one above the
    // top, where a tile drawn one pixel off would show.
    EXPECT_EQ(at(64, 320), kBlue);
    EXPECT_EQ(at(95, 351), kBlue);
    EXPECT_EQ(at(96, 320), kYellow);
    EXPECT_EQ(at(127, 351), kYellow);
    EXPECT_EQ(at(128, 330), kGrey);
    EXPECT_EQ(at(70, 319), kGrey);
}

TEST_F(RenderTest, BitmapTextIsPlacedGlyphByGlyphAsWideAsItsMeasuredWidth) {
    auto font = engine->font(12);
    ASSERT_NE(font, nullptr);
    // 14 is 6 pixels for the 'A' with its gap and 8 for the 'B' with its own, so the drawn row
    // below can be checked against the measured width.
    ASSERT_EQ(font->getTextWidth("AB"), 14);
    // The listener runs inside draw() and holds font by reference, so it must be drawn while this
    // local is alive.
    engine->addDrawListener(nullptr, nullptr, [&](G& g, double, double) {
        g.setFont(font);
        g.drawString("AB", 200, 300);
        // Alpha applies to what is drawn after it is set: \"AB\" stays solid white and only the
        // second 'A' is half mixed with the grey.
        g.alpha = 0.5;
        g.drawString("A", 200, 400);
    });
    draw();
    // Row 304 crosses both letters: 'A' ink 200-204, a gap at 205, 'B' ink 206-212.
    std::string row;
    // Turns 18 pixels into text, two before the first letter and three after the last, so that a
    // failure shows the whole row at once.
    for (int x = 198; x <= 215; ++x) row += at(x, 304) == kWhite ? '#' : '.';
    EXPECT_EQ(row, "..#####.#######...");
    EXPECT_EQ(at(202, 300), kGrey);  // yoffset 1: the first ink row is 301
    EXPECT_EQ(at(202, 301), kWhite);
    EXPECT_TRUE(near(at(202, 404), mix(kGrey, kWhite, 0.5)));
}

// At half alpha a pixel covered twice would come out three quarters white instead of half, so
// overlapping sides would show at the corners. The probes sit on corners and on plain sides and
// expect the same colour from both.
TEST_F(RenderTest, SeeThroughOutlinesAreEvenAtCornersAndJoins) {
    engine->addDrawListener(nullptr, nullptr, [](G& g, double, double) {
        g.strokeColor = 0xFFFFFF;
        g.alpha = 0.5;
        g.strokeSize = 4;
        g.drawRect(300, 200, 100, 50);
        g.strokeSize = 5;
        g.beginDrawPolygon();
        g.addPointToPolygon(350, 480);
        g.addPointToPolygon(410, 435);
        g.addPointToPolygon(470, 480);
        g.addPointToPolygon(410, 520);
        g.endDrawingPolygon();
    });
    draw();
    const std::uint32_t half = mix(kGrey, kWhite, 0.5);
    // The rectangle's stroke is centred on its edge: x 298-301 on the left side.
    EXPECT_TRUE(near(at(299, 199), half)) << hex(at(299, 199));
    EXPECT_TRUE(near(at(350, 199), half));
    // The right edge at 400 and the bottom edge at 250 carry a stroke of 4, reaching 401 and 251,
    // so this is the outermost pixel of the corner.
    EXPECT_TRUE(near(at(401, 251), half));
    EXPECT_TRUE(near(at(298, 225), half));
    // Just outside the left stroke, and then the middle of the rectangle: an outline must not fill
    // its shape.
    EXPECT_EQ(at(296, 225), kGrey);
    EXPECT_EQ(at(350, 225), kGrey);
    // The polygon is closed and its corners are no darker than its sides.
    EXPECT_TRUE(near(at(350, 480), half)) << hex(at(350, 480));
    EXPECT_TRUE(near(at(410, 520), half)) << hex(at(410, 520));
    // Halfway between the last point, 410,520, and the first, 350,480. No point is added twice, so
    // this side exists only if ending the polygon joins them.
    EXPECT_TRUE(near(at(380, 500), half)) << hex(at(380, 500));  // on the closing side
    EXPECT_EQ(at(410, 478), kGrey);
}

TEST_F(RenderTest, FadesLayTheirColourOverThePictureByProgress) {
    // Both fades are white and last 0.1 seconds: one covers scene 0 before the change, the other
    // uncovers scene 1 after it.
    engine->switchScene(1, Script::createFadeOut(0.1, 0xFFFFFF), Script::createFadeIn(0.1, 0xFFFFFF));
    steps(3);
    ASSERT_EQ(engine->transition().phase, Engine::TransitionState::Phase::Leaving);
    // Read just before drawing, since the expected colour is worked out from it. At a progress of
    // 0.3 the grey would be 30 percent of the way to white.
    double p = engine->transition().progress();
    ASSERT_LT(p, 0.4);
    EXPECT_TRUE(near(drawAndRead(500, 500), mix(kGrey, kWhite, p))) << hex(at(500, 500));
    EXPECT_TRUE(near(at(103, 103), mix(kRed, kWhite, p)));

    while (engine->currentSceneId() != 1) engine->step();
    steps(3);
    ASSERT_EQ(engine->transition().phase, Engine::TransitionState::Phase::Entering);
    p = engine->transition().progress();
    // On entering, the colour recedes, so its share is 1 - p.
    EXPECT_TRUE(near(drawAndRead(500, 500), mix(0xFF000000 | kBetaColour, kWhite, 1 - p))) << hex(at(500, 500));
    while (engine->isTransitioning()) engine->step();
    // With the transition over nothing is laid on top any more, so the scene colour must match
    // exactly.
    EXPECT_EQ(drawAndRead(500, 500), 0xFF000000 | kBetaColour);
}

TEST_F(RenderTest, CrossfadeFadesThePictureOfTheOldSceneAway) {
    // This draw must come before the switch, because the snapshot taken at the scene change holds
    // the last picture drawn.
    draw();  // the old scene's last picture: the red block over grey
    engine->switchScene(1, nullptr, Script::createCrossfadeTransition(0.1));
    // No leaving transition was given, so a single step is enough to reach scene 1, and the
    // crossfade runs there.
    engine->step();
    ASSERT_EQ(engine->currentSceneId(), 1);
    steps(2);
    double p = engine->transition().progress();
    // The bounds keep p away from the ends, so that both pictures have a visible share in the mix
    // and a missing one would be noticed.
    ASSERT_GT(p, 0.1);
    ASSERT_LT(p, 0.4);
    const std::uint32_t beta = 0xFF000000 | kBetaColour;
    // The red block is only in the old picture; finding it here at a share of 1 - p shows that the
    // snapshot is drawn over the new scene.
    EXPECT_TRUE(near(drawAndRead(103, 103), mix(beta, kRed, 1 - p))) << hex(at(103, 103));
    EXPECT_TRUE(near(at(500, 500), mix(beta, kGrey, 1 - p)));
}

TEST_F(RenderTest, AttachedPicturesStayDrawnAndEndWithTheirScene) {
    auto picture = engine->imageForActor(block());
    ASSERT_NE(picture, nullptr);
    // A thousand on the back layer, in a grid from 200,20; then one more after a frame.
    for (int i = 0; i < 1000; ++i)
        engine->attachToLayer(picture, 0, "0", 200 + (i % 50) * 10, 20 + (i / 50) * 10);
    draw();
    EXPECT_EQ(at(203, 23), kRed);
    EXPECT_EQ(at(200, 20), kGrey);  // its see-through pixel
    // The last index is 999: column 49 gives x = 690 and row 19 gives y = 210, and 3 pixels
    // further in is solid red.
    EXPECT_EQ(at(693, 213), kRed);  // the last of the grid
    EXPECT_EQ(at(64, 320), kBlue);  // the layer's tiles stay beneath
    // Added after a frame has been drawn, so the layer has to show the new picture without losing
    // the thousand already there.
    engine->attachToLayer(picture, 0, "0", 600, 400);
    engine->attachToHUD(picture, 700, 500);
    draw();
    EXPECT_EQ(at(603, 403), kRed);
    EXPECT_EQ(at(203, 23), kRed);
    EXPECT_EQ(at(703, 503), kRed);
    // Pictures on the back layer are under the front layer's actor.
    engine->attachToLayer(picture, 0, "0", 100, 100);
    // Frame 1 is solid green, so it can be told from the red picture just attached at the same
    // place.
    block()->setCurrentFrame(1);
    EXPECT_EQ(drawAndRead(103, 103), kGreen);

    // Loading the same scene again must drop the attached pictures on the layer and the HUD, while
    // the tiles and the block come back from the scene's definition, the block on its red first
    // frame.
    engine->switchScene(0, nullptr, nullptr);
    engine->step();
    draw();
    EXPECT_EQ(at(203, 23), kGrey);
    EXPECT_EQ(at(603, 403), kGrey);
    EXPECT_EQ(at(703, 503), kGrey);
    EXPECT_EQ(at(64, 320), kBlue);
    EXPECT_EQ(at(103, 103), kRed);
}

TEST_F(RenderTest, ShakeMovesThePictureWithinItsIntensityAndThenStops) {
    engine->startShaking(0.01, 0.1);
    int moved = 0;
    // No step runs between these draws, so the shake cannot run out during the loop.
    for (int frame = 0; frame < 8; ++frame) {
        draw();
        // The block's red pixels: its left column and top row each lack only the
        // see-through corner, so their least x and y are where it was drawn.
        int minX = 1000, minY = 1000;
        // The search area leaves room for the largest shift: a block at 100-107 moved by up to 9
        // stays within 91-116.
        for (int y = 85; y <= 125; ++y)
            for (int x = 85; x <= 125; ++x)
                if (at(x, y) == kRed) minX = std::min(minX, x), minY = std::min(minY, y);
        ASSERT_LT(minX, 1000);
        int dx = minX - 100, dy = minY - 100;
        // The limits are the intensity times the screen size, rounded up: 832 * 0.01 is 8.32 and
        // 576 * 0.01 is 5.76.
        EXPECT_LE(std::abs(dx), 9);
        EXPECT_LE(std::abs(dy), 6);
        moved += (dx != 0 || dy != 0);
    }
    // One frame may happen to be drawn without a shift, so only a shift somewhere in the run is
    // required.
    EXPECT_GT(moved, 0);
    EXPECT_DOUBLE_EQ(block()->getX(), 100);  // the picture moves, not the scene
    steps(10);
    EXPECT_EQ(drawAndRead(103, 103), kRed);
    // The see-through corner and the red pixel beside it fix the position to the pixel, so the
    // picture is back exactly where it was.
    EXPECT_EQ(at(100, 100), kGrey);
    EXPECT_EQ(at(101, 100), kRed);
}

// The window shows the shaking picture as it is read back: moved, black around it.
TEST_F(RenderTest, AShakingPictureIsShownMovedInTheWindow) {
    SdlPlatform shown(SdlPlatform::Options{false, false});
    ASSERT_TRUE(shown.createWindow(WindowRequest{}));
    EngineDevices devices;
    devices.images = shown.images();
    // This engine hides the fixture's member of the same name. It is declared after shown and so
    // is destroyed before the platform whose images it uses.
    Engine engine(*data, devices);
    engine.start(0);
    engine.startShaking(0.01, 0.1);
    SDL_Renderer* r = SDL_GetRenderer(shown.window());
    std::vector<std::uint32_t> window(832 * 576), picture;
    int moved = 0;
    for (int frame = 0; frame < 6; ++frame) {
        shown.drawFrame(engine);
        // The last argument is the length of a row in bytes, 832 pixels of 4 bytes each.
        ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, window.data(), 832 * 4), 0)
            << SDL_GetError();
        ASSERT_TRUE(shown.sceneRenderer()->readPixels(picture));
        const SDL_Point shift = shown.sceneRenderer()->pictureOffset();
        moved += shift.x != 0 || shift.y != 0;
        int differ = 0;
        // Alpha is set on both sides so that only the colour channels count as a difference.
        for (size_t i = 0; i < window.size(); ++i) differ += (window[i] | 0xFF000000u) != (picture[i] | 0xFF000000u);
        EXPECT_EQ(differ, 0) << "frame " << frame;
        // Uncovered where the picture moved away from.
        if (shift.x > 0) {
            // A picture moved right leaves the first column uncovered, and one moved left leaves
            // the last, index 831 of the row. Row 300 is far enough from the top and bottom for a
            // vertical shift not to matter.
            EXPECT_EQ(window[300 * 832] | 0xFF000000u, 0xFF000000u);
        } else if (shift.x < 0) {
            EXPECT_EQ(window[300 * 832 + 831] | 0xFF000000u, 0xFF000000u);
        }
    }
    EXPECT_GT(moved, 0);
}

// Stretched over a larger screen, the shaking picture is the still picture's
// stretch moved by the shake times the stretch, black where it uncovered the screen.
TEST_F(RenderTest, AShakingPictureStretchedOverTheFullScreenKeepsItsLook) {
    SdlPlatform shown(SdlPlatform::Options{false, false});
    ASSERT_TRUE(shown.createWindow(WindowRequest{}));
    shown.setFullScreen(true);
    shown.pumpEvents();
    SDL_Renderer* r = SDL_GetRenderer(shown.window());
    int ow = 0, oh = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(r, &ow, &oh), 0);
    if (ow <= 832 || oh <= 576) GTEST_SKIP() << "the display is no larger than the game's screen";
    EngineDevices devices;
    devices.images = shown.images();
    Engine engine(*data, devices);
    engine.start(0);
    engine.attachToLayer(engine.imageForActor(block()), 0, "0", 400, 300);  // more to see move
    std::vector<std::uint32_t> still(static_cast<size_t>(ow * oh)), window(still.size());
    auto read = [&](std::vector<std::uint32_t>& into) {
        ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, into.data(), ow * 4), 0) << SDL_GetError();
    };
    shown.drawFrame(engine);
    read(still);
    engine.startShaking(0.01, 0.1);
    int moved = 0;
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        shown.drawFrame(engine);
        read(window);
        const SDL_Point shift = shown.sceneRenderer()->pictureOffset();
        const int dx = static_cast<int>(std::lround(shift.x * static_cast<double>(ow) / 832));
        const int dy = static_cast<int>(std::lround(shift.y * static_cast<double>(oh) / 576));
        moved += dx != 0 || dy != 0;
        int black = 0, notBlack = 0, same = 0, differ = 0;
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x) {
                const std::uint32_t p = window[static_cast<size_t>(y * ow + x)] | 0xFF000000u;
                const int sx = x - dx, sy = y - dy;
                if (sx < 0 || sy < 0 || sx >= ow || sy >= oh) {
                    (p == 0xFF000000u ? black : notBlack)++;
                    continue;
                }
                (p == (still[static_cast<size_t>(sy * ow + sx)] | 0xFF000000u) ? same : differ)++;
            }
        EXPECT_EQ(notBlack, 0);
        EXPECT_EQ(black, ow * oh - (ow - std::abs(dx)) * (oh - std::abs(dy)));
        // Where the stretch rounds a picture column or row to the other side.
        EXPECT_LT(differ, (same + differ) / 200) << same << " the same, " << differ << " not";
    }
    EXPECT_GT(moved, 0);
}

// The scene colour is left out only under an opaque background that covers the
// whole screen; anywhere else it is drawn afresh every frame, so nothing of an
// earlier frame stays where an actor has gone.
TEST_F(RenderTest, TheSceneColourShowsWhereNoBackgroundCoversTheScreen) {
    const std::filesystem::path g = "assets/graphics/1x";
    writePng(g / "background-6-0.png", 400, 576, [](int, int) { return kGrey; });
    writePng(g / "background-7-0.png", 832, 576, [](int x, int) { return x < 500 ? kGrey : kClear; });
    struct Case {
        const char* name;
        int background;
        std::uint32_t where;  // at 603,103, where the block was
    };
    const Case cases[] = {
        {"an opaque background narrower than the screen", 6, 0xFF000000 | kBetaColour},
        {"a background with see-through parts", 7, 0xFF000000 | kBetaColour},
        {"an opaque background over the whole screen", 5, kGrey},
    };
    int scene = 2;
    for (const Case& c : cases) {
        // The definition gives 832 by 576 in every case, even for the picture that is only 400
        // wide, so the picture itself has to decide whether the screen is covered.
        data->def.backgrounds[c.background] = BackgroundDef{c.background, "Back", 1, 832, 576};
        // A copy of scene 0's definition, so that changing its colour, background and block
        // position leaves the original as it was.
        auto def = std::make_shared<SceneDef>(*data->scenes[0]);
        def->id = scene;
        def->color = kBetaColour;
        def->layers[0].backgrounds = {c.background};
        def->actors[0].x = 600;
        data->scenes[scene] = def;
        data->def.scenes.push_back({scene, "Scene " + std::to_string(scene)});
        ++scene;
    }
    EngineDevices devices;
    devices.images = platform->images();
    // The old engine is gone before the new one is built from the data that now includes scenes 2
    // to 4.
    engine.reset();
    engine = std::make_unique<Engine>(*data, devices);
    scene = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->start(scene++);
        // Puts red into the picture at the probed place. Without this first draw, the next one
        // could not show that an earlier frame is painted over.
        ASSERT_EQ(drawAndRead(603, 103), kRed);
        block()->setX(700);
        EXPECT_EQ(drawAndRead(603, 103), c.where) << hex(at(603, 103));
        // Inside all three backgrounds, so it stays grey whatever is drawn on the right.
        EXPECT_EQ(at(203, 103), kGrey);
    }
}

// Varied frames, three in a row after each change: a grown and turned actor at a
// position between pixels, tiles, a background, bitmap text, attached pictures on
// a layer and on the HUD, an outline; then a picture attached beneath the actor;
// then the actor moved to the back layer.
std::uint64_t checksumOfFrames(const std::function<void()>& draw, const std::vector<std::uint32_t>& pixels,
                               Engine& engine, Actor& block) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the pixels of every frame
    auto add = [&] {
        draw();
        for (std::uint32_t p : pixels)
            for (int k = 0; k < 32; k += 8) h = (h ^ ((p >> k) & 0xFF)) * 1099511628211ull;
    };
    auto threeFrames = [&] {
        add();
        add();
        block.setX(block.getX() + 1.25);
        add();
    };
    auto font = engine.font(12);
    engine.addDrawListener(nullptr, nullptr, [font](G& g, double, double) {
        g.setFont(font);
        g.drawString("ABBA", 200.5, 300.25);
        g.strokeColor = 0xFFFFFF;
        g.strokeSize = 3;
        g.alpha = 0.5;
        g.drawRect(300, 200, 100, 50);
    });
    auto picture = engine.imageForActor(&block);
    engine.attachToHUD(picture, 700, 500);
    block.setX(150.6);
    block.setY(200.4);
    block.growTo(2.5, 2.5, 0);
    block.setAngle(0.5);
    threeFrames();
    engine.attachToLayer(picture, 0, "0", 151, 201);
    block.setX(163.3);
    threeFrames();
    block.moveToLayer("Back");
    threeFrames();
    return h;
}

// With every drawing switch off, as the game has them, the frames are those drawn
// before the switches were built.
TEST_F(RenderTest, WithTheDrawingSwitchesOffFramesAreAsBefore) {
    ASSERT_NE(block(), nullptr);
    const std::uint64_t h = checksumOfFrames([this] { draw(); }, pixels, *engine, *block());
    EXPECT_EQ(h, 0x3ec849f6de9bd9abull) << std::hex << h;
}

// One of the engine's drawing switches on for a test's length.
class SwitchOn {
public:
    explicit SwitchOn(bool& flag) : flag_(flag) { flag_ = true; }
    ~SwitchOn() { flag_ = false; }
    SwitchOn(const SwitchOn&) = delete;
    SwitchOn& operator=(const SwitchOn&) = delete;

private:
    bool& flag_;
};

TEST_F(RenderTest, SmoothingBlendsTheEdgesOfAGrownPicture) {
    // Grown three times, the red block's see-through corner pixel is a 3 x 3 hole:
    // drawn sharp, every pixel about it is red or the grey beneath; smoothed, the
    // hole's edge shades from one to the other.
    block()->growTo(3, 3, 0);
    auto between = [this] {
        int n = 0;
        for (int y = 88; y <= 100; ++y)
            for (int x = 88; x <= 100; ++x) n += at(x, y) != kRed && at(x, y) != kGrey;
        return n;
    };
    draw();
    EXPECT_EQ(between(), 0);
    SwitchOn smoothing(Engine::SMOOTHING);
    draw();
    EXPECT_GT(between(), 0);
}

TEST_F(RenderTest, PixelSnapDrawsActorsAtTheirPositionRoundedDown) {
    // At -3.5, -2.5 the 8 x 8 block covers x -4..3 and y -3..4 when snapped; the
    // software renderer on its own cuts the fraction off toward 0: x -3..4, y -2..5.
    block()->setXY(-3.5, -2.5);
    draw();
    EXPECT_EQ(at(4, 2), kRed);
    EXPECT_EQ(at(2, 5), kRed);
    SwitchOn snap(Engine::PIXEL_SNAP);
    draw();
    EXPECT_EQ(at(4, 2), kGrey);
    EXPECT_EQ(at(2, 5), kGrey);
    EXPECT_EQ(at(3, 4), kRed);
}

TEST_F(RenderTest, DebugDrawingOutlinesThePhysicsShapesOverTheScene) {
    // The two solid tiles at 64,320 and 96,320 are one box of the physics world.
    Box2DPhysicsFactory physics;
    EngineDevices devices;
    devices.images = platform->images();
    devices.physics = &physics;
    engine = std::make_unique<Engine>(*data, devices);
    engine->start(0);
    ASSERT_NE(engine->physicsWorld(), nullptr);
    draw();
    EXPECT_EQ(at(80, 320), kBlue);
    EXPECT_EQ(at(80, 330), kBlue);
    SwitchOn debug(Engine::DEBUG_DRAW);
    draw();
    const std::uint32_t still = 0xFF40FF40;
    // Its corners 64,320 and 128,352, on whole pixels.
    for (auto [x, y] : {std::pair{80, 320}, {110, 352}, {64, 335}, {128, 340}})
        EXPECT_EQ(at(x, y), still) << x << "," << y << ": " << hex(at(x, y));
    EXPECT_EQ(at(80, 330), kBlue);  // inside: only the outline
}

TEST_F(RenderTest, TheStatsOverlayShowsInTheTopLeftCorner) {
    auto whiteInCorner = [this] {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 300; ++x) n += at(x, y) == kWhite;
        return n;
    };
    draw();
    EXPECT_EQ(whiteInCorner(), 0);
    EXPECT_EQ(at(5, 5), kGrey);
    SwitchOn stats(Engine::SHOW_STATS);
    for (int i = 0; i < 3; ++i) {
        engine->frame(10.5);
        draw();
    }
    EXPECT_GT(whiteInCorner(), 40);              // "FPS ... STEP ... MS ACTORS 1"
    EXPECT_TRUE(near(at(5, 5), mix(kGrey, 0xFF000000, 0.6))) << hex(at(5, 5));  // the dimmed box
    EXPECT_EQ(at(5, 100), kGrey);
}

TEST_F(RenderTest, PicturesSaveAsPng) {
    draw();
    std::string error;
    ASSERT_TRUE(platform->sceneRenderer()->savePng("shot.png", error)) << error;
    SDL_Surface* s = IMG_Load("shot.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 832);
    EXPECT_EQ(s->h, 576);
    SDL_FreeSurface(s);
    // A folder that does not exist makes saving return false; it is not created on the way.
    EXPECT_FALSE(platform->sceneRenderer()->savePng("no-such-folder/shot.png", error));
}

}  // namespace
}  // namespace tarvex::testing
