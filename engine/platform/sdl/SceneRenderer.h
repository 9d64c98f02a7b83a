#pragma once
// Draws the engine's current scene into a picture of the game screen's size.
//
// Order, back to front: the scene colour (left out where an opaque background
// covers the screen); then each layer from the back: its backgrounds, its tiles
// and the pictures attached to it, its actors in creation order; then the HUD
// pictures; then what the drawing listeners drew; then, when the engine asks for
// them, the physics shapes' outlines (Engine::DEBUG_DRAW) and the performance
// overlay (Engine::SHOW_STATS). Screen shake moves the whole picture: it is shown
// at an offset; a fade or crossfade is laid over it last.
//
// Pictures are smoothed where they are drawn scaled or turned when
// Engine::SMOOTHING is on, and actors are drawn at whole pixels, their positions
// rounded down, when Engine::PIXEL_SNAP is on.
//
// A layer's tiles and attached pictures never move, so they are drawn once into
// the layer's own canvas, each picture as it arrives; a frame only copies the
// parts of the canvas that hold something. The HUD pictures work the same way.
//
// What lies beneath the first actor (the scene colour, and the backgrounds and
// canvases of the layers up to the first one with an actor) is kept as one
// opaque picture, drawn again once it has stayed the same for two frames after a
// change (a picture attached to one of those layers, another camera position, an
// actor on another layer, another scene), and drawn out directly while it changes.
// A frame starts with a plain copy of it; the pixels are the same as if it were
// drawn out.

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Drawing.h"
#include "engine/core/Engine.h"
#include "engine/core/Types.h"

namespace tarvex {

class SceneRenderer {
public:
    // `pictureFormat`: the pixel format of the finished picture; the window's own
    // makes the copy to a software renderer's window a plain one.
    SceneRenderer(SDL_Renderer* renderer, int width, int height, Uint32 pictureFormat = SDL_PIXELFORMAT_ARGB8888);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // False when the render targets could not be made (the message is logged).
    bool ok() const { return scene_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    void draw(Engine& engine);
    // The finished picture of the last draw, to be shown moved by pictureOffset()
    // game-screen pixels (the shake), black around it.
    SDL_Texture* picture() const { return output_; }
    SDL_Point pictureOffset() const { return {shakeX_, shakeY_}; }
    // Keeps a copy of the last picture as shown; a crossfade starts from it.
    void snapshot();
    // Reads the last picture back as shown: width x height pixels, ARGB, row by row.
    bool readPixels(std::vector<std::uint32_t>& argb);
    // Writes the last picture as a PNG file; false with `error` set on failure.
    bool savePng(const std::string& path, std::string& error);
    // Forgets every canvas, as when a new engine takes over.
    void forget();

    SDL_Renderer* sdl() const { return renderer_; }
    std::uint64_t id() const { return id_; }
    // The texture to draw `image` with (tinted when `tint` is given), or nothing.
    SDL_Texture* textureOf(const Image* image, const TintFilter* tint = nullptr);

private:
    struct Canvas {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        // What the canvas shows.
        const void* owner = nullptr;  // the layer (or the engine, for the HUD)
        const SceneDef* scene = nullptr;
        int sceneId = -1;
        std::uint64_t first = 0;  // the serial of the first picture drawn
        size_t drawn = 0;
        bool tiles = false;
        // 32 x 32 pixel cells that hold something.
        int cols = 0, rows = 0;
        std::vector<std::uint8_t> used;
        bool empty = true;
        std::uint64_t version = 0;  // its last change, by the renderer's count of changes
    };
    static constexpr int kCell = 32;

    void updateCanvas(Engine& engine, Canvas& c, const void* owner, const Layer* layer,
                      const std::vector<Layer::Picture>& pictures, int w, int h);
    bool resetCanvas(Canvas& c, int w, int h);
    void markCells(Canvas& c, double x, double y, double w, double h);
    void copyCanvas(const Canvas& c, double dx, double dy);
    void drawPicture(const BitmapData& pic, double x, double y);
    void drawActor(Engine& engine, const Actor& actor);
    void drawCommands(const G& g);
    void drawText(const DrawCommand& c);
    void drawRectOutline(const DrawCommand& c);
    void drawStroke(const std::vector<std::pair<double, double>>& points, bool closed, std::uint32_t colour,
                    double alpha, double size);
    void drawTransition(Engine& engine);
    void drawPhysicsOutlines(Engine& engine);
    void drawStats(Engine& engine);
    // A layer's backgrounds and canvas, at the camera.
    void drawLayerBase(Engine& engine, size_t layer, double camX, double camY);
    // Lays the picture of what lies beneath the first actor into the scene, drawn
    // afresh when it changed; returns how many layers' bases it holds (0: none,
    // the scene colour not drawn either: they are to be drawn out). `firstWithActors`:
    // the first layer with an actor to draw, or the number of layers.
    size_t drawBeneathActors(Engine& engine, double camX, double camY, size_t firstWithActors);
    // What the picture beneath the actors is drawn from, for `depth` layers.
    void beneathKey(Engine& engine, size_t depth, double camX, double camY, std::vector<std::uintptr_t>& key);
    // Whether the first background drawn is opaque and covers the whole screen.
    bool coveredByBackground(Engine& engine, double camX, double camY);
    // Draws the last picture moved by the shake, black around it, into `into`
    // (made when missing); false when it cannot be made.
    bool shakenCopy(SDL_Texture*& into);
    void setColour(std::uint32_t rgb, double alpha);

    SDL_Renderer* renderer_;
    std::uint64_t id_;
    int width_, height_;
    Uint32 pictureFormat_;
    SDL_Texture* scene_ = nullptr;     // the scene as drawn
    SDL_Texture* shaken_ = nullptr;    // the scene moved by the shake, when it must be drawn out
    SDL_Texture* snapshot_ = nullptr;  // a picture of the old scene
    SDL_Texture* scratch_ = nullptr;   // see-through outlines are drawn here first
    SDL_Texture* output_ = nullptr;
    SDL_Texture* beneath_ = nullptr;  // what lies beneath the first actor
    size_t beneathDepth_ = 0;         // the layers it holds; 0: not drawn
    std::vector<std::uintptr_t> beneathKey_, keyNow_, lastKey_;
    std::uint64_t changes_ = 0;  // canvas changes so far: no two are numbered alike
    std::vector<ShapeOutline> outlines_;
    std::vector<std::pair<double, double>> points_;
    std::vector<SDL_Rect> glyphRects_;
    std::uint64_t statsSince_ = 0;  // performance counter at the start of the frame count
    int statsFrames_ = 0;
    double fps_ = 0;
    bool haveSnapshot_ = false;
    int shakeX_ = 0, shakeY_ = 0;  // the last picture's offset
    std::vector<Canvas> layerCanvases_;
    Canvas hud_;
    std::vector<std::vector<const Actor*>> byLayer_;
    std::vector<SDL_Vertex> vertices_;
    G g_;
    std::minstd_rand shakeRandom_{20240229u};
};

}  // namespace tarvex
