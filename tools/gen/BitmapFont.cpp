/*
 * Turns a TrueType face into a bitmap font: one page picture and a text description in the BMFont
 * format. Characters 32 to 126 are rendered through SDL_ttf, trimmed to their ink, given an
 * outline and a gradient fill, and then packed in rows on the page. The description is written
 * last, because it needs the offsets from the rendering and the places from the packing. Nothing
 * is saved here; `pageFile` is only named in the text, and failures to measure, render or convert
 * a glyph are thrown.
 */
#include "BitmapFont.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Text.h"

namespace tarvex::gen {

namespace {

// A glyph without ink, such as the space, keeps an empty picture and zero offsets and place; only
// its advance counts.
struct Glyph {
    int id = 0;
    Canvas ink;            // the glyph picture, outline included
    int xoffset = 0, yoffset = 0, xadvance = 0;
    int x = 0, y = 0;      // place on the page
};

}  // namespace

BitmapFont makeBitmapFont(const FontLook& look, const std::string& faceName, const std::string& pageFile) {
    const Face face = look.bold ? Face::Bold : Face::Regular;
    // A fully transparent outline colour counts as no outline, so it adds no margin or advance
    // either.
    const int o = look.outline.a ? look.outlinePx : 0;
    std::vector<Glyph> glyphs;
    int lineHeight = 0, ascent = 0;
    std::vector<std::string> kernings;

    withFont(face, look.size, [&](TTF_Font* font) {
        lineHeight = TTF_FontHeight(font);
        ascent = TTF_FontAscent(font);
        for (int ch = 32; ch <= 126; ++ch) {
            Glyph g;
            g.id = ch;
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(font, static_cast<Uint32>(ch), &minx, &maxx, &miny, &maxy, &advance) != 0)
                throw std::runtime_error(std::string("no glyph metrics for character ") + std::to_string(ch) +
                                         " in " + fontPath(face));
            // The picture grows by `o` on both sides but the advance only once, so the outlines of
            // neighbours overlap. With o = 1, an advance of 10 becomes 11 while 10 pixels of ink
            // become 12.
            g.xadvance = advance + o;
            if (ch != ' ') {
                const char s[2] = {static_cast<char>(ch), 0};
                SDL_Surface* surf = TTF_RenderUTF8_Blended(font, s, SDL_Color{255, 255, 255, 255});
                if (!surf) throw std::runtime_error(std::string("cannot render glyph: ") + TTF_GetError());
                // RGBA32 has the bytes in the order R, G, B, A on any machine, which is why the
                // alpha is read at 4 * x + 3 below.
                SDL_Surface* conv = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
                SDL_FreeSurface(surf);
                if (!conv) throw std::runtime_error(std::string("cannot convert glyph: ") + SDL_GetError());
                // The rendered line starts its pen at -minx when the glyph reaches left of it.
                const int penX = minx < 0 ? -minx : 0;
                // The box starts inside out, so the first inked pixel sets all four sides. If `x1`
                // is still -1 afterwards, the glyph has no ink.
                int x0 = conv->w, y0 = conv->h, x1 = -1, y1 = -1;
                std::vector<std::uint8_t> alpha(static_cast<size_t>(conv->w * conv->h));
                SDL_LockSurface(conv);
                for (int y = 0; y < conv->h; ++y) {
                    // Rows are stepped by the pitch, which may be larger than 4 * w because of
                    // padding.
                    const auto* row = static_cast<const std::uint8_t*>(conv->pixels) + y * conv->pitch;
                    for (int x = 0; x < conv->w; ++x) {
                        const std::uint8_t a = row[4 * x + 3];
                        alpha[static_cast<size_t>(y * conv->w + x)] = a;
                        if (a) {
                            x0 = std::min(x0, x);
                            y0 = std::min(y0, y);
                            x1 = std::max(x1, x);
                            y1 = std::max(y1, y);
                        }
                    }
                }
                SDL_UnlockSurface(conv);
                // The width is still needed to index `alpha` after the surface is freed.
                const int cw = conv->w;
                SDL_FreeSurface(conv);
                if (x1 >= 0) {
                    const int gw = x1 - x0 + 1, gh = y1 - y0 + 1;
                    g.ink = Canvas(gw + 2 * o, gh + 2 * o);
                    // Coverage in coordinates of the trimmed box. It gives 0 outside, so the
                    // outline loops may look past the edges.
                    auto cov = [&](int x, int y) -> std::uint8_t {
                        if (x < 0 || y < 0 || x >= gw || y >= gh) return 0;
                        return alpha[static_cast<size_t>((y + y0) * cw + x + x0)];
                    };
                    if (o)
                        for (int y = -o; y < gh + o; ++y)
                            for (int x = -o; x < gw + o; ++x) {
                                // Takes the strongest coverage in a square of 2 * o + 1 pixels a
                                // side, 3 x 3 for o = 1. From 64 of 255 upwards the pixel gets the
                                // outline colour, so faint edge pixels do not thicken it.
                                int best = 0;
                                for (int dy = -o; dy <= o; ++dy)
                                    for (int dx = -o; dx <= o; ++dx) best = std::max<int>(best, cov(x + dx, y + dy));
                                if (best >= 64) g.ink.set(x + o, y + o, look.outline);
                            }
                    // The fill comes after the outline, which also lies beneath the glyph, so its
                    // soft edges blend into the outline colour.
                    for (int y = 0; y < gh; ++y) {
                        // The fill gradient runs over the whole line, so every glyph shares it.
                        const double t = static_cast<double>(y + y0) / std::max(1, lineHeight - 1);
                        // With a line height of 21, line row 10 gives t = 10 / 20 = 0.5. A
                        // transparent `fillBottom` means one flat colour.
                        const Color fill = look.fillBottom.a ? mix(look.fill, look.fillBottom, t) : look.fill;
                        for (int x = 0; x < gw; ++x)
                            if (auto a = cov(x, y)) g.ink.blend(x + o, y + o, withAlpha(fill, a));
                    }
                    // Distance from the pen to the picture's left edge: with minx = -2, ink from
                    // column 0 and o = 1, this is 0 - 2 - 1 = -3.
                    g.xoffset = x0 - penX - o;
                    // The line is moved down by the outline (base = ascent + o), which cancels
                    // the outline's margin above the glyph.
                    g.yoffset = y0;
                }
            }
            glyphs.push_back(std::move(g));
        }
        // Asks for all 95 * 95 ordered pairs, because the kerning of "AV" says nothing about "VA".
        // Pairs with zero are left out.
        for (int a = 32; a <= 126; ++a)
            for (int b = 32; b <= 126; ++b) {
                const int k = TTF_GetFontKerningSizeGlyphs32(font, static_cast<Uint32>(a), static_cast<Uint32>(b));
                if (k != 0)
                    kernings.push_back("kerning first=" + std::to_string(a) + " second=" + std::to_string(b) +
                                       " amount=" + std::to_string(k));
            }
    });

    // Shelf packing in rows on a page 256 (or 512) pixels wide, one pixel apart.
    const int pageW = look.size > 24 ? 512 : 256;
    int x = 1, y = 1, rowH = 0;
    for (auto& g : glyphs) {
        if (g.ink.empty()) continue;
        // The 1 reserves the gap at the right edge: on a 256 page a glyph 20 wide still fits at x
        // = 235, but at 236 it opens a new row below the tallest glyph of this one.
        if (x + g.ink.width() + 1 > pageW) {
            x = 1;
            y += rowH + 1;
            rowH = 0;
        }
        g.x = x;
        g.y = y;
        x += g.ink.width() + 1;
        rowH = std::max(rowH, g.ink.height());
    }
    // Adds the bottom gap and rounds up to a multiple of 8: y = 61 and rowH = 20 need 82 rows and
    // give 88.
    const int pageH = ((y + rowH + 1 + 7) / 8) * 8;
    BitmapFont out;
    out.page = Canvas(pageW, pageH);
    for (const auto& g : glyphs)
        if (!g.ink.empty()) out.page.blit(g.ink, g.x, g.y);

    std::ostringstream d;
    d << "info face=\"" << faceName << "\" size=" << look.size << " bold=" << (look.bold ? 1 : 0)
      << " italic=0 charset=\"\" unicode=0 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline=" << o
      << "\n";
    // The outline adds a margin above and below the line but moves the baseline by the upper one
    // only: height 19, ascent 15 and o = 1 give lineHeight 21 and base 16.
    d << "common lineHeight=" << lineHeight + 2 * o << " base=" << ascent + o << " scaleW=" << pageW
      << " scaleH=" << pageH << " pages=1 packed=0\n";
    d << "page id=0 file=\"" << pageFile << "\"\n";
    d << "chars count=" << glyphs.size() << "\n";
    // Glyphs without ink are listed too, with their advance, so the number of lines matches the
    // count above.
    for (const auto& g : glyphs) {
        d << "char id=" << g.id << " x=" << g.x << " y=" << g.y << " width=" << g.ink.width()
          << " height=" << g.ink.height() << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
          << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    if (!kernings.empty()) {
        d << "kernings count=" << kernings.size() << "\n";
        for (const auto& k : kernings) d << k << "\n";
    }
    out.description = d.str();
    return out;
}

}  // namespace tarvex::gen
