/*
 * Renders text into canvases through SDL_ttf. Fonts are opened on demand and cached until
 * quitText; renderText turns a glyph mask into a picture with shadow, outline and fill, and
 * fitText repeats that at falling sizes until the picture fits. One mutex guards the font cache
 * and the SDL_ttf calls. initText must run before fonts are used, and the font directory should be
 * set before that.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>

namespace tarvex::gen {

namespace {

// Like the directory and the cache below, a function-local static: it is built on first use, so it
// does not depend on initialization order.
std::mutex& textMutex() {
    static std::mutex m;
    return m;
}

std::string& fontDir() {
    static std::string dir = "/usr/share/fonts/truetype/dejavu";
    return dir;
}

std::map<std::pair<int, int>, TTF_Font*>& fontCache() {
    static std::map<std::pair<int, int>, TTF_Font*> cache;
    return cache;
}

// Caller holds the text lock.
TTF_Font* openFont(Face face, int size) {
    // The directory is not part of the key, so a font already open is kept when the directory
    // changes.
    auto key = std::make_pair(static_cast<int>(face), size);
    auto& cache = fontCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const std::string path = fontPath(face);
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    // Thrown before the cache is touched, so a failed open is tried again next time.
    if (!f) throw std::runtime_error("cannot open font " + path + ": " + TTF_GetError());
    TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
    cache[key] = f;
    return f;
}

// Converts an SDL surface into a canvas (caller holds the lock).
Canvas fromSurface(SDL_Surface* s) {
    // RGBA32 means the bytes lie in the order R, G, B, A on any host, which the indexing below
    // relies on. Rows are stepped by pitch, as they may be padded.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!conv) throw std::runtime_error(std::string("cannot convert text surface: ") + SDL_GetError());
    Canvas c(conv->w, conv->h);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(conv->pixels) + y * conv->pitch;
        for (int x = 0; x < conv->w; ++x)
            c.set(x, y, Color{row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]});
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return c;
}

// White glyph mask of the text at the given size (caller holds the lock).
Canvas textMask(const std::string& text, Face face, int size) {
    TTF_Font* f = openFont(face, size);
    // SDL_ttf reports an error for text of zero width, so an empty string is drawn as a space.
    // Colour is plain white; the shape is in the alpha channel.
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.empty() ? " " : text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) throw std::runtime_error(std::string("cannot render text: ") + TTF_GetError());
    Canvas c = fromSurface(s);
    SDL_FreeSurface(s);
    return c;
}

}  // namespace

void setFontDirectory(const std::string& dir) { fontDir() = dir; }
const std::string& fontDirectory() { return fontDir(); }

std::string fontPath(Face face) {
    return fontDir() + (face == Face::Bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

void initText() {
    std::lock_guard lock(textMutex());
    for (Face f : {Face::Regular, Face::Bold})
        if (!std::filesystem::exists(fontPath(f)))
            throw std::runtime_error("font file missing: " + fontPath(f) +
                                     " (install fonts-dejavu-core)");
    // The check makes repeated calls harmless and leaves a single TTF_Quit to balance the start.
    if (!TTF_WasInit() && TTF_Init() != 0)
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

void quitText() {
    std::lock_guard lock(textMutex());
    // Fonts must be closed while SDL_ttf is still running. Clearing the cache lets a later
    // initText start afresh.
    for (auto& [key, f] : fontCache()) TTF_CloseFont(f);
    fontCache().clear();
    if (TTF_WasInit()) TTF_Quit();
}

// fn runs with the lock held, and the mutex is not recursive, so fn must not call renderText,
// fitText or withFont. The cache owns the font: fn must not close it or keep it past quitText.
void withFont(Face face, int size, const std::function<void(TTF_Font*)>& fn) {
    std::lock_guard lock(textMutex());
    fn(openFont(face, size));
}

Canvas renderText(const std::string& text, const TextStyle& st) {
    Canvas mask;
    {
        // Only the mask needs the lock; the rest works on local canvases.
        std::lock_guard lock(textMutex());
        mask = textMask(text, st.face, st.size);
    }
    // Trim the empty rows the font's line height leaves above and below the glyphs,
    // so text can be centred by its ink.
    int top = mask.height(), bottom = -1;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.get(x, y).a > 0) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // No ink at all, as with spaces: the width is kept, with a height of one row.
    if (bottom < 0) return Canvas(mask.width(), 1);
    mask = mask.crop(0, top, mask.width(), bottom - top + 1);

    const int o = st.outline.a ? st.outlinePx : 0;
    const int sh = st.shadow.a ? 1 : 0;
    // The outline adds o on every side and the shadow one pixel at the right and bottom. A 40x12
    // mask with outline 2 and a shadow gives 45x17.
    Canvas out(mask.width() + 2 * o + sh, mask.height() + 2 * o + sh);
    auto coverage = [&](int x, int y) { return mask.get(x, y).a; };
    if (sh) {
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                if (auto a = coverage(x, y))
                    out.blend(x + o + 1, y + o + 1, withAlpha(st.shadow, static_cast<std::uint8_t>(a * st.shadow.a / 255)));
    }
    if (o) {
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x) {
                // Faint edge pixels get no outline, which would otherwise grow too thick.
                if (coverage(x, y) < 64) continue;
                // Stamps a rounded shape: a plus of 5 pixels for o = 1, a 5x5 square without its
                // corners for o = 2. It overwrites the shadow, and the fill is blended on top
                // afterwards.
                for (int dy = -o; dy <= o; ++dy)
                    for (int dx = -o; dx <= o; ++dx)
                        if (std::abs(dx) + std::abs(dy) <= o + (o > 1 ? 1 : 0))
                            out.set(x + o + dx, y + o + dy, st.outline);
            }
    }
    for (int y = 0; y < mask.height(); ++y) {
        // Runs from 0 in the top row to 1 in the bottom one; a single row uses 0 to avoid dividing
        // by zero.
        const double t = mask.height() > 1 ? static_cast<double>(y) / (mask.height() - 1) : 0.0;
        const Color fill = st.fillBottom.a ? mix(st.fill, st.fillBottom, t) : st.fill;
        for (int x = 0; x < mask.width(); ++x)
            if (auto a = coverage(x, y))
                out.blend(x + o, y + o, withAlpha(fill, static_cast<std::uint8_t>(a * fill.a / 255)));
    }
    return out;
}

Canvas fitText(const std::string& text, int maxW, int maxH, TextStyle style) {
    for (int size = style.size; size > 6; --size) {
        style.size = size;
        int w = 0, h = 0;
        {
            // Released before renderText below, which takes the same lock.
            std::lock_guard lock(textMutex());
            TTF_SizeUTF8(openFont(style.face, size), text.c_str(), &w, &h);
        }
        // The same growth that renderText adds. With outline 2 and a shadow it is 5, so size 20
        // needs a maxH of at least 15 + 5.
        const int margin = 2 * (style.outline.a ? style.outlinePx : 0) + (style.shadow.a ? 1 : 0);
        // The ink of capitals is about 3/4 of the point size; check the real picture
        // only when the estimate says it could fit.
        if (w + margin > maxW || size * 3 / 4 + margin > maxH) continue;
        Canvas c = renderText(text, style);
        if (c.width() <= maxW && c.height() <= maxH) return c;
    }
    // Last resort, returned even if it is too large. A starting size of 6 or less comes straight
    // here.
    style.size = 6;
    return renderText(text, style);
}

}  // namespace tarvex::gen
