/*
 * Draws each frame into an off-screen picture and leaves the result in output_, with a shake
 * offset beside it, to be shown, kept for a crossfade or read back. Tiles, decals and HUD pictures
 * gather in cached canvases that are only added to while a scene runs, and the layer bases up to
 * the first actors are kept as one picture once they hold still. Canvases are brought up to date
 * before the scene is begun, because updating them switches the render target. Picture textures
 * are shared between draws, so a draw that changes their alpha, or turns off their blending, puts
 * it back.
 */
#include "engine/platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <SDL_image.h>

#include "engine/core/Actor.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlImage.h"

namespace tarvex {
namespace {

// Limit for each side of a layer canvas: a scene of 6000 x 900 gets a canvas of 4096 x 900.
constexpr int kMaxCanvas = 4096;
constexpr double kPi = 3.14159265358979323846;

// Gives null, with the reason logged, when the texture cannot be made; callers have to check.
SDL_Texture* makeTarget(SDL_Renderer* r, int w, int h, Uint32 format = SDL_PIXELFORMAT_ARGB8888) {
    SDL_Texture* t = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        Log::error(std::string("Could not make a picture of ") + std::to_string(w) + "x" + std::to_string(h) +
                   " to draw into: " + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

Uint8 toByte(double alpha) { return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0)); }

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, int width, int height, Uint32 pictureFormat)
    : renderer_(renderer), id_(registerRenderer()), width_(width), height_(height), pictureFormat_(pictureFormat) {
    // This may fail and leave scene_ null; draw then returns at once, and snapshot and readPixels
    // stop at the null output_.
    scene_ = makeTarget(renderer_, width_, height_, pictureFormat_);
    output_ = scene_;
}

SceneRenderer::~SceneRenderer() {
    forget();
    // output_ is left out because it only points at scene_ or shaken_; destroying it too would
    // free a texture twice.
    for (SDL_Texture* t : {scene_, shaken_, snapshot_, scratch_, beneath_})
        if (t) SDL_DestroyTexture(t);
    retireRenderer(id_);
}

// Drops what was built from the scene's content but keeps the screen-sized targets, whose size
// does not depend on a scene.
void SceneRenderer::forget() {
    for (auto& c : layerCanvases_)
        if (c.texture) SDL_DestroyTexture(c.texture);
    layerCanvases_.clear();
    if (hud_.texture) SDL_DestroyTexture(hud_.texture);
    hud_ = Canvas{};
    // Zero means no held picture. drawBeneathActors looks for a depth of at least one, so it
    // cannot match until a new picture is made.
    beneathDepth_ = 0;
    beneathKey_.clear();
    lastKey_.clear();
}

// Gives null when there is no image or no texture for it, and callers then skip the draw. No
// caller here destroys the result.
SDL_Texture* SceneRenderer::textureOf(const Image* image, const TintFilter* tint) {
    if (!image) return nullptr;
    SdlImage* native = sdlImageOf(*image);
    SDL_Texture* tex = native ? native->texture(renderer_, id_, tint) : nullptr;
    // Every picture the scene draws comes through here.
    const SDL_ScaleMode mode = Engine::SMOOTHING ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode now;
    if (tex && SDL_GetTextureScaleMode(tex, &now) == 0 && now != mode) SDL_SetTextureScaleMode(tex, mode);
    return tex;
}

void SceneRenderer::setColour(std::uint32_t rgb, double alpha) {
    SDL_SetRenderDrawColor(renderer_, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, toByte(alpha));
}

// --- canvases ------------------------------------------------------------------------------------

bool SceneRenderer::resetCanvas(Canvas& c, int w, int h) {
    // The texture is remade only when the size differs; otherwise it is just wiped. On success the
    // canvas is left as the render target, which updateCanvas relies on for the drawing that
    // follows.
    if (!c.texture || c.width != w || c.height != h) {
        if (c.texture) SDL_DestroyTexture(c.texture);
        c.texture = makeTarget(renderer_, w, h);
        if (!c.texture) return false;
        SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
        c.width = w;
        c.height = h;
        // Rounded up, so a partly filled last column or row still has its cell. With cells of 64,
        // a width of 100 would need 2 columns.
        c.cols = (w + kCell - 1) / kCell;
        c.rows = (h + kCell - 1) / kCell;
    }
    c.used.assign(static_cast<size_t>(c.cols * c.rows), 0);
    c.version = ++changes_;
    SDL_SetRenderTarget(renderer_, c.texture);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // "Empty" means not yet wiped for this scene, rather than without content: it turns false
    // here, before anything is drawn.
    c.empty = false;
    return true;
}

// Records which cells a drawn rectangle touches, so that copyCanvas can leave out the rest.
// Anything drawn on a canvas without being marked here may not show on screen.
void SceneRenderer::markCells(Canvas& c, double x, double y, double w, double h) {
    int x0 = std::max(0, static_cast<int>(std::floor(x / kCell)));
    int y0 = std::max(0, static_cast<int>(std::floor(y / kCell)));
    // The small subtraction keeps a rectangle that ends exactly on a cell border from marking the
    // next cell: from 0 with a width of kCell, only column 0 is marked. A rectangle wholly off the
    // canvas leaves the range reversed, and the loops do nothing.
    int x1 = std::min(c.cols - 1, static_cast<int>(std::floor((x + w - 1e-6) / kCell)));
    int y1 = std::min(c.rows - 1, static_cast<int>(std::floor((y + h - 1e-6) / kCell)));
    for (int r = y0; r <= y1; ++r)
        for (int q = x0; q <= x1; ++q) c.used[static_cast<size_t>(r * c.cols + q)] = 1;
}

void SceneRenderer::updateCanvas(Engine& engine, Canvas& c, const void* owner, const Layer* layer,
                                 const std::vector<Layer::Picture>& pictures, int w, int h) {
    // Adds to the canvas only what is new since the last call. `layer` is null for the HUD, which
    // has no tiles. Whenever something is drawn, the render target stays on the canvas, so the
    // caller must set its own afterwards.
    const SceneDef* def = engine.sceneDef();
    bool same = c.owner == owner && c.scene == def && c.sceneId == engine.currentSceneId();
    // Pictures are only ever added while a scene runs; fewer, or another first
    // one, means the canvas belongs to an earlier scene.
    if (same && c.drawn > 0) same = pictures.size() >= c.drawn && pictures.front().serial == c.first;
    // Only the bookkeeping is reset here. The old pixels stay in the texture until resetCanvas
    // wipes it, and copyCanvas skips the canvas for as long as `empty` is set.
    if (!same) {
        c.owner = owner;
        c.scene = def;
        c.sceneId = engine.currentSceneId();
        c.first = 0;
        c.drawn = 0;
        c.tiles = false;
        c.empty = true;
        c.version = ++changes_;
        std::fill(c.used.begin(), c.used.end(), 0);
    }

    bool needTiles = false;
    if (layer && def && !c.tiles) {
        for (const auto& t : def->tileLayers) needTiles = needTiles || t.layerId == layer->id;
        // A layer without tile layers is marked done as well, so the search is not repeated every
        // frame.
        if (!needTiles) c.tiles = true;
    }
    // The usual way out: nothing was added, the version stays as it is, and a held picture that
    // includes this canvas remains valid.
    if (!needTiles && c.drawn == pictures.size()) return;
    // The new version is what tells beneathKey that the pixels changed, since the texture pointer
    // stays the same.
    c.version = ++changes_;

    if (c.empty) {
        // On failure `empty`, `tiles` and `drawn` keep their values, so the next frame tries again
        // from the start.
        if (!resetCanvas(c, w, h)) return;
    } else {
        SDL_SetRenderTarget(renderer_, c.texture);
    }

    // Tiles are drawn in the canvas's first pass, ahead of the decals, so later decals always lie
    // over them.
    if (needTiles) {
        c.tiles = true;
        for (const auto& t : def->tileLayers) {
            if (t.layerId != layer->id) continue;
            std::shared_ptr<Image> img = engine.tilesetImage(t.tilesetId);
            SDL_Texture* tex = textureOf(img.get());
            if (!tex) continue;
            int tw = 32, th = 32;
            auto ts = engine.game().tilesets.find(t.tilesetId);
            if (ts != engine.game().tilesets.end()) {
                tw = std::max(1, ts->second.tileWidth);
                th = std::max(1, ts->second.tileHeight);
            }
            // Tiles are numbered row by row through the picture. With a width of 256 and tiles of
            // 32 there are 8 per row, so tile 10 is at column 2, row 1, taken from (64, 32). The
            // minimum of 1 prevents a division by zero when the picture is narrower than a tile.
            int perRow = std::max(1, img->width / tw);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            for (int row = 0; row < t.rows; ++row)
                for (int col = 0; col < t.columns; ++col) {
                    int tile = t.at(col, row);
                    if (tile < 0) continue;
                    SDL_Rect src{(tile % perRow) * tw, (tile / perRow) * th, tw, th};
                    // An index whose row reaches past the bottom of the picture has no whole tile
                    // there and is left out.
                    if (src.y + th > img->height) continue;
                    SDL_Rect dst{col * tw, row * th, tw, th};
                    SDL_RenderCopy(renderer_, tex, &src, &dst);
                    markCells(c, dst.x, dst.y, tw, th);
                }
        }
    }
    // Starts after the pictures already on the canvas, so a long-running scene pays only for new
    // decals, and a see-through one is not laid down twice.
    for (size_t k = c.drawn; k < pictures.size(); ++k) {
        const auto& p = pictures[k];
        drawPicture(p.image, p.x, p.y);
        // A size of zero or less stands for the whole image, the same rule drawPicture uses; the
        // two must agree or the marked cells would not match the pixels.
        int pw = p.image.width > 0 ? p.image.width : (p.image.image ? p.image.image->width : 0);
        int ph = p.image.height > 0 ? p.image.height : (p.image.image ? p.image.image->height : 0);
        markCells(c, p.x, p.y, pw, ph);
    }
    if (!pictures.empty()) c.first = pictures.front().serial;
    c.drawn = pictures.size();
}

// Copies only the cells that hold something, so a mostly bare layer costs little. Each used cell
// goes out exactly once: canvases are blended, and a see-through pixel copied twice would come out
// denser.
void SceneRenderer::copyCanvas(const Canvas& c, double dx, double dy) {
    if (c.empty || !c.texture) return;
    // Runs of used cells in each row, grown downward while the next rows have the same run.
    thread_local std::vector<std::uint8_t> taken;
    // The buffer outlives the call to save an allocation per canvas, so it must be refilled here
    // for this canvas's cell count.
    taken.assign(c.used.size(), 0);
    auto cell = [&](int r, int q) { return static_cast<size_t>(r * c.cols + q); };
    for (int r = 0; r < c.rows; ++r) {
        for (int q = 0; q < c.cols;) {
            if (!c.used[cell(r, q)] || taken[cell(r, q)]) {
                ++q;
                continue;
            }
            int end = q;
            while (end < c.cols && c.used[cell(r, end)] && !taken[cell(r, end)]) ++end;
            int bottom = r + 1;
            // A row joins only if its run has the same two ends. With cells 2 to 4 used in both
            // rows, one copy covers them; if the lower row uses 2 to 5, it is left to start its
            // own run instead of being cut in two.
            auto sameRun = [&](int rr) {
                for (int k = q; k < end; ++k)
                    if (!c.used[cell(rr, k)] || taken[cell(rr, k)]) return false;
                bool leftOpen = q == 0 || !c.used[cell(rr, q - 1)];
                bool rightOpen = end == c.cols || !c.used[cell(rr, end)];
                return leftOpen && rightOpen;
            };
            while (bottom < c.rows && sameRun(bottom)) ++bottom;
            for (int rr = r; rr < bottom; ++rr)
                for (int k = q; k < end; ++k) taken[cell(rr, k)] = 1;
            // Cells in the last column or row may reach past the texture, so the size is cut to
            // what remains of it.
            SDL_Rect src{q * kCell, r * kCell, std::min((end - q) * kCell, c.width - q * kCell),
                         std::min((bottom - r) * kCell, c.height - r * kCell)};
            SDL_FRect dst{static_cast<float>(src.x + dx), static_cast<float>(src.y + dy), static_cast<float>(src.w),
                          static_cast<float>(src.h)};
            SDL_RenderCopyF(renderer_, c.texture, &src, &dst);
            q = end;
        }
    }
}

void SceneRenderer::drawPicture(const BitmapData& pic, double x, double y) {
    SDL_Texture* tex = textureOf(pic.image.get());
    if (!tex) return;
    // A texture was found, so pic.image is not null here. The source size also serves as the size
    // on the target: pictures are drawn unscaled.
    SDL_Rect src{pic.x, pic.y, pic.width > 0 ? pic.width : pic.image->width,
                 pic.height > 0 ? pic.height : pic.image->height};
    SDL_FRect dst{static_cast<float>(x), static_cast<float>(y), static_cast<float>(src.w), static_cast<float>(src.h)};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (pic.flipX) SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
    else SDL_RenderCopyF(renderer_, tex, &src, &dst);
}

// --- actors --------------------------------------------------------------------------------------------

void SceneRenderer::drawActor(Engine& engine, const Actor& a) {
    const AnimationDef* anim = a.currentAnimation();
    if (!anim || !a.getType()) return;
    double alpha = a.getAlpha();
    double sx = a.getScaleX(), sy = a.getScaleY();
    // A scale of zero has no area; a negative one is kept and becomes a mirror image below.
    if (alpha <= 0 || sx == 0 || sy == 0) return;
    const std::shared_ptr<Image>& img = engine.animationImage(*a.getType(), *anim);
    if (!img || img->width <= 0 || img->height <= 0) return;

    // Frames lie side by side in one row. A picture 100 wide with frames of 32 holds 3, and a
    // current frame of 5 is held at 2. Limiting the frame to the picture's size also keeps the
    // source rectangle inside it.
    int fw = anim->width > 0 ? std::min(anim->width, img->width) : img->width;
    int fh = anim->height > 0 ? std::min(anim->height, img->height) : img->height;
    int frames = std::max(1, img->width / fw);
    int frame = std::clamp(a.getCurrentFrame(), 0, frames - 1);
    SDL_Rect src{frame * fw, 0, fw, fh};

    // The centre comes from the declared size, not from the cut one: an animation declared 64 wide
    // with a picture of 48 is still centred 32 to the right of its left edge.
    double w = anim->width > 0 ? anim->width : fw, h = anim->height > 0 ? anim->height : fh;
    double left = a.getScreenX(), top = a.getScreenY();
    if (Engine::PIXEL_SNAP) left = std::floor(left), top = std::floor(top);
    double cx = left + w / 2, cy = top + h / 2;
    double dw = fw * std::abs(sx), dh = fh * std::abs(sy);
    double angle = a.getAngle();
    // Half the diagonal bounds the picture at every angle: 30 x 40 reaches 25 from its centre.
    // Actors wholly off screen are dropped before a texture is asked for.
    double reach = angle != 0 ? std::hypot(dw, dh) / 2 : 0;
    double rx = std::max(dw / 2, reach), ry = std::max(dh / 2, reach);
    if (cx + rx < 0 || cy + ry < 0 || cx - rx > width_ || cy - ry > height_) return;

    const auto& tint = a.tint();
    SDL_Texture* tex = textureOf(img.get(), tint ? &*tint : nullptr);
    if (!tex) return;
    SdlImage* native = sdlImageOf(*img);
    // An opaque picture at full alpha and without rotation replaces every pixel it covers, so
    // blending would give the same result for more work.
    bool copyOnly = native && native->opaque() && alpha >= 1 && angle == 0;
    SDL_SetTextureBlendMode(tex, copyOnly ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (alpha < 1) SDL_SetTextureAlphaMod(tex, toByte(alpha));
    SDL_FRect dst{static_cast<float>(cx - dw / 2), static_cast<float>(cy - dh / 2), static_cast<float>(dw),
                  static_cast<float>(dh)};
    // The size above uses absolute scales, so the sign has to be carried by the flip flags.
    int flip = (sx < 0 ? SDL_FLIP_HORIZONTAL : 0) | (sy < 0 ? SDL_FLIP_VERTICAL : 0);
    if (angle != 0 || flip)
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle * 180.0 / kPi, nullptr, static_cast<SDL_RendererFlip>(flip));
    else
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    // Other actors and canvases may use the same texture, and a leftover alpha would fade them
    // too.
    if (alpha < 1) SDL_SetTextureAlphaMod(tex, 255);
    if (copyOnly) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
}

// --- what the drawing listeners drew ----------------------------------------------------------

void SceneRenderer::drawText(const DrawCommand& c) {
    if (!c.font || c.text.empty()) return;
    if (!c.font->image) {
        Log::once("Warning: the picture of font " + std::to_string(c.font->id) + " is missing; its text is not drawn");
        return;
    }
    SDL_Texture* tex = textureOf(c.font->image.get());
    if (!tex) return;
    // Glyphs are measured in the font picture's pixels and divided by the scale to get scene
    // units: a glyph 16 wide is drawn 8 wide at a scale of 2. A scale of zero or less counts as 1.
    double scale = Engine::SCALE > 0 ? Engine::SCALE : 1.0;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(tex, toByte(c.alpha));
    c.font->layout(c.text, 0, [&](const BitmapFont::Glyph& g, long long pen) {
        if (g.width <= 0 || g.height <= 0) return;
        SDL_Rect src{g.x, g.y, g.width, g.height};
        SDL_FRect dst{static_cast<float>(c.x + static_cast<double>(pen + g.xoffset) / scale),
                      static_cast<float>(c.y + g.yoffset / scale), static_cast<float>(g.width / scale),
                      static_cast<float>(g.height / scale)};
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    });
    SDL_SetTextureAlphaMod(tex, 255);
}

void SceneRenderer::drawRectOutline(const DrawCommand& c) {
    double s = c.strokeSize;
    if (s <= 0 || c.alpha <= 0) return;
    // The stroke is centred on the rectangle's edge; four bands that do not
    // overlap, so a see-through outline has no darker corners.
    double half = s / 2;
    // The outer edges of the stroke. For x 10, width 20 and a stroke of 4, it runs from 8 to 32,
    // leaving 12 to 28 open.
    double l = c.x - half, t = c.y - half, r = c.x + c.width + half, b = c.y + c.height + half;
    setColour(c.colour, c.alpha);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Once the stroke meets itself in the middle there is no hole left, and the side bands would
    // have no height or would overlap. A width of 3 with a stroke of 4 spans 7, less than two
    // strokes, so one filled rectangle does it.
    if (r - l <= 2 * s || b - t <= 2 * s) {
        SDL_FRect all{static_cast<float>(l), static_cast<float>(t), static_cast<float>(r - l), static_cast<float>(b - t)};
        SDL_RenderFillRectF(renderer_, &all);
        return;
    }
    auto f = [](double v) { return static_cast<float>(v); };
    // The top and bottom bands own the corners; the side bands start one stroke lower and are two
    // strokes shorter.
    SDL_FRect bands[4] = {
        {f(l), f(t), f(r - l), f(s)},
        {f(l), f(b - s), f(r - l), f(s)},
        {f(l), f(t + s), f(s), f(b - t - 2 * s)},
        {f(r - s), f(t + s), f(s), f(b - t - 2 * s)},
    };
    SDL_RenderFillRectsF(renderer_, bands, 4);
}

void SceneRenderer::drawStroke(const std::vector<std::pair<double, double>>& pts, bool closed, std::uint32_t colour,
                               double alpha, double size) {
    // Draws a polyline, or a closed polygon, in one of three ways: plain lines up to a size of 1,
    // triangles straight onto the target when thick and solid, and triangles by way of scratch_
    // when thick and see-through.
    if (pts.size() < 2 || alpha <= 0 || size <= 0) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (size <= 1.0) {
        std::vector<SDL_FPoint> line;
        for (const auto& [x, y] : pts) line.push_back({static_cast<float>(x), static_cast<float>(y)});
        if (closed) line.push_back(line.front());
        setColour(colour, alpha);
        SDL_RenderDrawLinesF(renderer_, line.data(), static_cast<int>(line.size()));
        return;
    }

    // Thick strokes: a quad per segment and a round join at each corner.
    SDL_Color col{static_cast<Uint8>((colour >> 16) & 0xFF), static_cast<Uint8>((colour >> 8) & 0xFF),
                  static_cast<Uint8>(colour & 0xFF), 255};
    double half = size / 2;
    vertices_.clear();
    auto vertex = [&](double x, double y) { vertices_.push_back({{static_cast<float>(x), static_cast<float>(y)}, col, {0, 0}}); };
    size_t n = pts.size();
    // A closed stroke has one segment more, from the last point back to the first; the modulo
    // below wraps its end index.
    size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        auto [x0, y0] = pts[i];
        auto [x1, y1] = pts[(i + 1) % n];
        double dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
        // Repeated points have no direction, and dividing by their length would give NaN corners.
        if (len <= 0) continue;
        // The normal, as long as half the stroke. From (0, 0) to (10, 0) with size 4 it is (0, 2),
        // giving corners at y 2 and -2, split into two triangles.
        double nx = -dy / len * half, ny = dx / len * half;
        vertex(x0 + nx, y0 + ny); vertex(x1 + nx, y1 + ny); vertex(x1 - nx, y1 - ny);
        vertex(x0 + nx, y0 + ny); vertex(x1 - nx, y1 - ny); vertex(x0 - nx, y0 - ny);
    }
    // An open stroke gets joins at its inner points only, so its two ends stay flat; a closed one
    // gets them at every point.
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        auto [cx, cy] = pts[i];
        constexpr int kSides = 12;
        // Each join is a fan of 12 triangles around the point, 30 degrees apiece.
        for (int k = 0; k < kSides; ++k) {
            double a0 = 2 * kPi * k / kSides, a1 = 2 * kPi * (k + 1) / kSides;
            vertex(cx, cy);
            vertex(cx + half * std::cos(a0), cy + half * std::sin(a0));
            vertex(cx + half * std::cos(a1), cy + half * std::sin(a1));
        }
    }
    if (vertices_.empty()) return;

    if (alpha >= 1) {
        SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
        return;
    }
    // See-through: draw the stroke solid on a clear scratch picture and lay that
    // over the scene once, so overlapping pieces do not darken.
    if (!scratch_) {
        // Made as large as the scene, so the vertices and `box` mean the same place in both
        // pictures.
        scratch_ = makeTarget(renderer_, width_, height_);
        if (!scratch_) return;
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    }
    double minX = pts[0].first, maxX = minX, minY = pts[0].second, maxY = minY;
    for (const auto& [x, y] : pts) {
        minX = std::min(minX, x); maxX = std::max(maxX, x);
        minY = std::min(minY, y); maxY = std::max(maxY, y);
    }
    // The box holds the points, half the stroke and one pixel of margin, cut to the screen: x from
    // 100 to 200 with size 4 gives 97 to 203. Only this part is cleared and copied, so a short
    // stroke does not cost a full screen.
    int x0 = std::max(0, static_cast<int>(std::floor(minX - half - 1)));
    int y0 = std::max(0, static_cast<int>(std::floor(minY - half - 1)));
    int x1 = std::min(width_, static_cast<int>(std::ceil(maxX + half + 1)));
    int y1 = std::min(height_, static_cast<int>(std::ceil(maxY + half + 1)));
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    SDL_Texture* back = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, scratch_);
    // Without blending the fill overwrites what an earlier stroke left; blended, a fully
    // transparent colour would change nothing.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &box);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
    // The caller's target has to be back before the copy, or scratch_ would be drawn onto itself.
    SDL_SetRenderTarget(renderer_, back);
    // Set anew on every use, so scratch_ needs no reset afterwards.
    SDL_SetTextureAlphaMod(scratch_, toByte(alpha));
    SDL_RenderCopy(renderer_, scratch_, &box, &box);
}

void SceneRenderer::drawCommands(const G& g) {
    // Commands are drawn in the order they were issued, so later ones cover earlier ones.
    for (const DrawCommand& c : g.commands()) {
        switch (c.kind) {
        case DrawCommand::Kind::Text:
            drawText(c);
            break;
        case DrawCommand::Kind::Rect:
            drawRectOutline(c);
            break;
        case DrawCommand::Kind::FillRect: {
            if (c.alpha <= 0) break;
            setColour(c.colour, c.alpha);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_FRect r{static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.width),
                        static_cast<float>(c.height)};
            SDL_RenderFillRectF(renderer_, &r);
            break;
        }
        case DrawCommand::Kind::Line:
            drawStroke(c.points, false, c.colour, c.alpha, c.strokeSize);
            break;
        case DrawCommand::Kind::Polygon:
            drawStroke(c.points, true, c.colour, c.alpha, c.strokeSize);
            break;
        }
    }
}

// --- the frame ------------------------------------------------------------------------------------------

void SceneRenderer::drawTransition(Engine& engine) {
    const auto& t = engine.transition();
    using Phase = Engine::TransitionState::Phase;
    if (t.phase == Phase::None) return;
    const Transition* tr = t.phase == Phase::Leaving ? t.leave.get() : t.enter.get();
    if (!tr) return;
    double p = t.progress();
    switch (tr->kind) {
    case Transition::Kind::FadeOut:
    case Transition::Kind::FadeIn: {
        // The opacity of the colour over the scene. A quarter of the way through, a fade out
        // covers 0.25 and a fade in still covers 0.75.
        double a = tr->kind == Transition::Kind::FadeOut ? p : 1 - p;
        if (a <= 0) return;
        setColour(tr->colour, a);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderFillRect(renderer_, nullptr);
        return;
    }
    case Transition::Kind::Crossfade:
        // The old scene's last picture over the new scene, fading away.
        if (t.phase != Phase::Entering || !haveSnapshot_ || p >= 1) return;
        SDL_SetTextureBlendMode(snapshot_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(snapshot_, toByte(1 - p));
        SDL_RenderCopy(renderer_, snapshot_, nullptr, nullptr);
        return;
    }
}

// The order of the steps decides what covers what: layers with their actors, HUD, listeners'
// drawing, overlays, then the transition over everything. The window is the render target again at
// the end, and the finished picture waits in output_ with shakeX_ and shakeY_.
void SceneRenderer::draw(Engine& engine) {
    if (!scene_) return;
    const SceneDef* def = engine.sceneDef();
    const auto& layers = engine.layers();

    // Bring the canvases up to date first, so the scene is drawn in one go.
    while (layerCanvases_.size() > layers.size()) {
        // A Canvas does not free its texture in this file's other paths either; shrinking the
        // vector without this would leak it.
        if (layerCanvases_.back().texture) SDL_DestroyTexture(layerCanvases_.back().texture);
        layerCanvases_.pop_back();
    }
    layerCanvases_.resize(layers.size());
    int cw = std::clamp(def ? def->width : width_, 1, kMaxCanvas);
    int ch = std::clamp(def ? def->height : height_, 1, kMaxCanvas);
    // The layer itself is the canvas's owner, so a canvas whose index now belongs to another layer
    // is started afresh.
    for (size_t i = 0; i < layers.size(); ++i)
        updateCanvas(engine, layerCanvases_[i], layers[i].get(), layers[i].get(), layers[i]->decals, cw, ch);
    updateCanvas(engine, hud_, &engine, nullptr, engine.hudPictures(), width_, height_);

    // Actors by layer, each list in creation order.
    byLayer_.resize(layers.size());
    for (auto& list : byLayer_) list.clear();
    for (const Actor* a : engine.actors()) {
        if (a->recycled || a->dead || !a->isDrawingEnabled()) continue;
        const Layer* l = a->getLayer();
        // Actors without a layer, or whose layer is not found in the list at its own order, go to
        // the front layer. With no layers at all the index test below fails and they are not
        // drawn.
        size_t index = layers.empty() ? 0 : layers.size() - 1;
        if (l && l->order >= 0 && static_cast<size_t>(l->order) < layers.size() && layers[static_cast<size_t>(l->order)].get() == l)
            index = static_cast<size_t>(l->order);
        if (index < byLayer_.size()) byLayer_[index].push_back(a);
    }

    // The canvas updates may have left another target set.
    SDL_SetRenderTarget(renderer_, scene_);
    double camX = engine.cameraX(), camY = engine.cameraY();
    size_t firstWithActors = 0;
    while (firstWithActors < byLayer_.size() && byLayer_[firstWithActors].empty()) ++firstWithActors;
    // `held` counts the layers whose bases are already in the scene. The copy covers the whole
    // screen, so no clearing is needed when it is above zero.
    const size_t held = drawBeneathActors(engine, camX, camY, std::min(firstWithActors, layers.size()));
    // The scene colour shows only where no opaque background covers the screen.
    if (held == 0 && !coveredByBackground(engine, camX, camY)) {
        setColour(def ? def->color : 0x000000, 1);
        SDL_RenderClear(renderer_);
    }
    for (size_t i = 0; i < layers.size(); ++i) {
        // Held layers skip only their base; their actors are still drawn each frame.
        if (i >= held) drawLayerBase(engine, i, camX, camY);
        for (const Actor* a : byLayer_[i]) drawActor(engine, *a);
    }
    // The HUD stays fixed on the screen, so the camera is not subtracted.
    copyCanvas(hud_, 0, 0);

    g_.clearCommands();
    engine.runDrawingListeners(g_);
    drawCommands(g_);
    if (Engine::DEBUG_DRAW) drawPhysicsOutlines(engine);
    if (Engine::SHOW_STATS) drawStats(engine);

    // Shake moves the finished picture: it is shown at an offset (black around
    // it). Only while a transition is laid over a shaking scene is the moved
    // picture drawn out here, so that the fade covers the black too.
    output_ = scene_;
    shakeX_ = shakeY_ = 0;
    const auto& shake = engine.shake();
    if (shake.stepsLeft > 0 && shake.intensity > 0) {
        std::uniform_real_distribution<double> d(-1.0, 1.0);
        // The intensity is a share of the screen: 0.05 on a width of 832 moves the picture by up
        // to 42 pixels either way.
        shakeX_ = static_cast<int>(std::lround(d(shakeRandom_) * shake.intensity * width_));
        shakeY_ = static_cast<int>(std::lround(d(shakeRandom_) * shake.intensity * height_));
    }
    // shakenCopy comes last in the condition because it makes the copy itself, using output_ and
    // the offsets as they stand. If it fails, the offsets stay set and the transition is drawn on
    // the unmoved scene.
    if (engine.transition().phase != Engine::TransitionState::Phase::None && (shakeX_ || shakeY_) &&
        shakenCopy(shaken_)) {
        output_ = shaken_;
        // The offset is now part of the picture; left set, it would be applied a second time.
        shakeX_ = shakeY_ = 0;
        SDL_SetRenderTarget(renderer_, shaken_);
    }
    drawTransition(engine);
    SDL_SetRenderTarget(renderer_, nullptr);
}

void SceneRenderer::drawLayerBase(Engine& engine, size_t layer, double camX, double camY) {
    // Backgrounds are drawn unscaled from the scene's origin, beneath the layer's tiles and
    // decals.
    for (int bg : engine.layers()[layer]->backgrounds) {
        const std::shared_ptr<Image>& img = engine.backgroundImage(bg);
        SDL_Texture* tex = textureOf(img.get());
        if (!tex) continue;
        SdlImage* native = sdlImageOf(*img);
        SDL_SetTextureBlendMode(tex, native && native->opaque() ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FRect dst{static_cast<float>(-camX), static_cast<float>(-camY), static_cast<float>(img->width),
                      static_cast<float>(img->height)};
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    copyCanvas(layerCanvases_[layer], -camX, -camY);
}

void SceneRenderer::beneathKey(Engine& engine, size_t depth, double camX, double camY,
                               std::vector<std::uintptr_t>& key) {
    // Compares camera positions by their bit patterns, without any tolerance, so even a move of
    // less than a pixel makes a new key.
    auto bits = [](double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        return static_cast<std::uintptr_t>(b);
    };
    // Lists everything the held picture depends on, as plain numbers to compare. Anything new that
    // drawLayerBase comes to draw must be added here, or a stale picture would stay on screen.
    key.clear();
    const SceneDef* def = engine.sceneDef();
    key.push_back(reinterpret_cast<std::uintptr_t>(def));
    key.push_back(static_cast<std::uintptr_t>(engine.currentSceneId()));
    key.push_back(def ? def->color : 0);
    key.push_back(bits(camX));
    key.push_back(bits(camY));
    key.push_back(depth);
    for (size_t i = 0; i < depth; ++i) {
        const Layer& layer = *engine.layers()[i];
        key.push_back(reinterpret_cast<std::uintptr_t>(&layer));
        for (int bg : layer.backgrounds) {
            const Image* img = engine.backgroundImage(bg).get();
            key.push_back(reinterpret_cast<std::uintptr_t>(img));
            // The texture is listed beside its image, so a picture that was given a new texture
            // counts as changed.
            key.push_back(reinterpret_cast<std::uintptr_t>(textureOf(img)));
        }
        const Canvas& c = layerCanvases_[i];
        key.push_back(reinterpret_cast<std::uintptr_t>(c.texture));
        // New decals change the canvas's pixels but not its texture pointer; the version shows
        // them.
        key.push_back(static_cast<std::uintptr_t>(c.version));
    }
}

size_t SceneRenderer::drawBeneathActors(Engine& engine, double camX, double camY, size_t firstWithActors) {
    const size_t layers = engine.layers().size();
    // Returns how many layers, from the back, have their bases in the scene already; 0 means the
    // caller draws them all. Expects scene_ to be the render target and leaves it so.
    if (layers == 0) return 0;
    // The layer with the first actor is held too: its actors are drawn over its base.
    const size_t want = std::min(layers, firstWithActors + 1);
    beneathKey(engine, want, camX, camY, keyNow_);
    if (beneathDepth_ == want && keyNow_ == beneathKey_) {
        SDL_RenderCopy(renderer_, beneath_, nullptr, nullptr);
        return want;
    }
    // Changed: drawn out until it holds still (a scrolling camera never does).
    const bool steady = keyNow_ == lastKey_;
    lastKey_ = keyNow_;
    // Cleared before the early returns, since the picture no longer matches what is on screen.
    beneathDepth_ = 0;
    if (!steady) return 0;
    if (!beneath_) {
        beneath_ = makeTarget(renderer_, width_, height_, pictureFormat_);
        if (!beneath_) return 0;
        // The held picture covers the whole screen, so it replaces the pixels instead of blending
        // with them.
        SDL_SetTextureBlendMode(beneath_, SDL_BLENDMODE_NONE);
    }
    SDL_SetRenderTarget(renderer_, beneath_);
    if (!coveredByBackground(engine, camX, camY)) {
        const SceneDef* def = engine.sceneDef();
        setColour(def ? def->color : 0x000000, 1);
        SDL_RenderClear(renderer_);
    }
    for (size_t i = 0; i < want; ++i) drawLayerBase(engine, i, camX, camY);
    SDL_SetRenderTarget(renderer_, scene_);
    // The key is stored only now that the picture is complete, so it always describes what
    // beneath_ holds.
    beneathKey_ = keyNow_;
    beneathDepth_ = want;
    SDL_RenderCopy(renderer_, beneath_, nullptr, nullptr);
    return want;
}

void SceneRenderer::drawPhysicsOutlines(Engine& engine) {
    const PhysicsWorld* world = engine.physicsWorld();
    if (!world) return;
    // The list is a member filled anew each frame, which lets its memory be reused.
    world->outlines(outlines_);
    const double camX = engine.cameraX(), camY = engine.cameraY();
    for (const ShapeOutline& o : outlines_) {
        points_.clear();
        // On whole pixels: Box2D's floats put 320 at 319.99998.
        for (const auto& [x, y] : o.points) points_.emplace_back(std::round(x - camX), std::round(y - camY));
        // Still shapes (the tiles) green, moving bodies magenta.
        drawStroke(points_, o.closed, o.moving ? 0xFF40FF : 0x40FF40, 1.0, 1.0);
    }
}

namespace {
// A 3 x 5 pixel font for the performance overlay: five rows, the left pixel the high bit.
const std::uint8_t* overlayGlyph(char c) {
    static const std::uint8_t digits[10][5] = {
        {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
        {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
    };
    struct Letter {
        char c;
        std::uint8_t rows[5];
    };
    static const Letter letters[] = {
        {'.', {0, 0, 0, 0, 2}}, {'A', {2, 5, 7, 5, 5}}, {'C', {7, 4, 4, 4, 7}}, {'E', {7, 4, 6, 4, 7}},
        {'F', {7, 4, 6, 4, 4}}, {'M', {5, 7, 7, 5, 5}}, {'O', {7, 5, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}},
        {'R', {6, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}},
    };
    // Digits are found by index and the few letters by search. Other characters, spaces among
    // them, give null, which drawStats leaves as a gap.
    if (c >= '0' && c <= '9') return digits[c - '0'];
    for (const Letter& l : letters)
        if (l.c == c) return l.rows;
    return nullptr;
}
}  // namespace

void SceneRenderer::drawStats(Engine& engine) {
    // Frames per second over about half a second.
    const std::uint64_t now = SDL_GetPerformanceCounter(), freq = SDL_GetPerformanceFrequency();
    if (statsFrames_ == 0) statsSince_ = now;
    ++statsFrames_;
    const double span = static_cast<double>(now - statsSince_) / static_cast<double>(freq);
    if (span >= 0.5) {
        // n frames mark n - 1 intervals: 31 frames over 0.5 seconds give 60. The current frame
        // then opens the next span, which is why the count restarts at 1 and not at 0.
        fps_ = (statsFrames_ - 1) / span;
        statsFrames_ = 1;
        statsSince_ = now;
    }
    int live = 0;
    for (const Actor* a : engine.actors()) live += !a->recycled && !a->dead;
    char text[64];
    std::snprintf(text, sizeof text, "FPS %.0f STEP %.2f MS ACTORS %d", fps_, engine.stepCostMs(), live);

    constexpr int kPixel = 2, kAdvance = 4 * kPixel, kPad = 3, kLeft = 4, kTop = 4;
    const int length = static_cast<int>(std::strlen(text));
    // The last character needs no gap after it. Ten characters take 10 * 8 - 2 + 6 = 84 pixels
    // across, and the height is 10 + 6 = 16.
    const SDL_Rect box{kLeft, kTop, length * kAdvance - kPixel + 2 * kPad, 5 * kPixel + 2 * kPad};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    setColour(0x000000, 0.6);
    SDL_RenderFillRect(renderer_, &box);
    glyphRects_.clear();
    for (int i = 0; i < length; ++i) {
        const std::uint8_t* rows = overlayGlyph(text[i]);
        if (!rows) continue;
        // Collects one rectangle per lit pixel, so the whole text goes out in a single call.
        // Shifting 4 right by the column tests the bits 4, 2 and 1 from left to right.
        for (int r = 0; r < 5; ++r)
            for (int q = 0; q < 3; ++q)
                if (rows[r] & (4 >> q))
                    glyphRects_.push_back({kLeft + kPad + i * kAdvance + q * kPixel, kTop + kPad + r * kPixel, kPixel, kPixel});
    }
    setColour(0xFFFFFF, 1);
    SDL_RenderFillRects(renderer_, glyphRects_.data(), static_cast<int>(glyphRects_.size()));
}

// Tells whether clearing to the scene colour can be skipped. A false answer costs only a clear,
// while a wrong true would leave old pixels showing, so doubtful cases give false.
bool SceneRenderer::coveredByBackground(Engine& engine, double camX, double camY) {
    // Backgrounds are drawn first, from the back layer on: the first one decides.
    for (const auto& layer : engine.layers()) {
        for (int bg : layer->backgrounds) {
            const std::shared_ptr<Image>& img = engine.backgroundImage(bg);
            SdlImage* native = img ? sdlImageOf(*img) : nullptr;
            // A picture without a texture is not drawn by drawLayerBase and so covers nothing.
            if (!native || !textureOf(img.get()) || !native->opaque()) return false;
            // A background 1000 wide on a screen of 832 covers it for camera positions from 0 to
            // 168.
            return camX >= 0 && camY >= 0 && img->width - camX >= width_ && img->height - camY >= height_;
        }
    }
    return false;
}

bool SceneRenderer::shakenCopy(SDL_Texture*& into) {
    // Taken by reference so that a newly made texture stays in the caller's member for the next
    // time. `into` must not be output_, which is read while `into` is drawn.
    if (!into && !(into = makeTarget(renderer_, width_, height_, pictureFormat_))) return false;
    SDL_Texture* back = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, into);
    // Black first, for the strips the shifted picture leaves open.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(output_, SDL_BLENDMODE_NONE);
    SDL_Rect dst{shakeX_, shakeY_, width_, height_};
    SDL_RenderCopy(renderer_, output_, nullptr, &dst);
    SDL_SetRenderTarget(renderer_, back);
    return true;
}

void SceneRenderer::snapshot() {
    if (!output_) return;
    // The shake offset is drawn in, so the kept picture is what was on screen. If the copy fails
    // the flag goes false, and a crossfade then shows nothing of the old scene.
    haveSnapshot_ = shakenCopy(snapshot_);
}

bool SceneRenderer::readPixels(std::vector<std::uint32_t>& argb) {
    if (!output_) return false;
    SDL_Texture* shown = output_;
    // An offset that is still set means output_ is scene_, because draw zeroes it when it switches
    // to shaken_. The copy therefore never reads and writes the same texture.
    if (shakeX_ || shakeY_) {
        if (!shakenCopy(shaken_)) return false;
        shown = shaken_;
    }
    // One 32-bit value per pixel without padding, which is why the row length passed below is the
    // width times 4.
    argb.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    SDL_Texture* back = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, shown);
    int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width_ * 4);
    SDL_SetRenderTarget(renderer_, back);
    return rc == 0;
}

bool SceneRenderer::savePng(const std::string& path, std::string& error) {
    std::vector<std::uint32_t> px;
    if (!readPixels(px)) {
        error = std::string("cannot read the picture back: ") + SDL_GetError();
        return false;
    }
    // The surface uses px's memory without copying it, so px must live until the surface is freed.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(px.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace tarvex
