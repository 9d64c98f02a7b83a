#pragma once
// Drawing listeners draw through G: text in bitmap fonts, rectangles, lines and
// polygon outlines, at the opacity and stroke G holds. G records what is drawn;
// the platform's renderer paints the record each frame, and tests read it.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace tarvex {

// A bitmap font in the text ".fnt" format with its glyph picture.
class BitmapFont {
public:
    // Every size, offset, advance and kerning in a font file lies within this
    // either way (sizes, places on the glyph page and line heights from 0).
    static constexpr int kMaxMetric = 4096;

    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
    };

    // Parses the text of a ".fnt" file; throws std::runtime_error naming `source`
    // and the line when the text is not a font description.
    static std::shared_ptr<BitmapFont> parse(const std::string& text, const std::string& source);

    int id = 0;
    int lineHeight = 0;
    int base = 0;
    std::string pageFile;
    std::map<int, Glyph> glyphs;
    std::map<std::pair<int, int>, int> kernings;
    std::shared_ptr<Image> image;  // the glyph page, once loaded

    const Glyph* glyph(int c) const {
        auto it = glyphs.find(c);
        return it == glyphs.end() ? nullptr : &it->second;
    }
    // Width of `text` in font pixels: the sum of advances and kernings, plus
    // `spacing` between letters (held to the range of int).
    int getTextWidth(const std::string& text, int spacing = 0) const;

    // Calls f(glyph, pen) for every glyph of `text` the font has, `pen` being the
    // x of its origin in font pixels: the advances and kernings before it, plus
    // `spacing` between letters. Returns the pen after the last letter.
    template <class F>
    long long layout(const std::string& text, int spacing, F&& f) const {
        long long pen = 0;
        int prev = -1;
        for (unsigned char c : text) {
            if (prev >= 0) {
                auto k = kernings.find({prev, c});
                if (k != kernings.end()) pen += k->second;
                pen += spacing;
            }
            prev = c;
            if (const Glyph* g = glyph(c)) {
                f(*g, pen);
                pen += g->xadvance;
            }
        }
        return pen;
    }
};

struct DrawCommand {
    enum class Kind { Text, Rect, FillRect, Line, Polygon };
    Kind kind = Kind::Text;
    std::shared_ptr<BitmapFont> font;
    std::string text;
    double x = 0, y = 0, width = 0, height = 0;
    std::vector<std::pair<double, double>> points;  // line ends or polygon corners (closed)
    std::uint32_t colour = 0;
    double alpha = 1;
    double strokeSize = 1;
};

class G {
public:
    // Drawing state; the engine resets it before each drawing listener.
    double alpha = 1;
    std::uint32_t strokeColor = 0x000000;
    double strokeSize = 1;
    std::uint32_t fillColor = 0xFFFFFF;
    std::shared_ptr<BitmapFont> font;
    // Offset added to every position (the listener's actor, or 0 for the scene).
    double translateX = 0, translateY = 0;

    void setFont(const std::shared_ptr<BitmapFont>& f) { font = f; }
    void drawString(const std::string& text, double x, double y);
    void drawRect(double x, double y, double w, double h);
    void fillRect(double x, double y, double w, double h);
    void drawLine(double x1, double y1, double x2, double y2);
    void beginDrawPolygon();
    void addPointToPolygon(double x, double y);
    void endDrawingPolygon();

    void resetState();
    const std::vector<DrawCommand>& commands() const { return commands_; }
    void clearCommands() { commands_.clear(); }

private:
    std::vector<DrawCommand> commands_;
    std::vector<std::pair<double, double>> polygon_;
    bool polygonOpen_ = false;
};

}  // namespace tarvex
