/*
 * Turns the text of a bitmap font description into glyph and kerning tables, measures text with
 * them, and records drawing calls as commands. Parsing goes line by line: each line is split into
 * a tag and string fields, whose numbers are converted and range-checked before they are stored,
 * and a bad line ends the parse with an exception naming its place. The drawing methods paint
 * nothing: each appends a command holding a copy of the current state and positions already
 * shifted by the translation, so later state changes leave recorded commands alone.
 */
#include "engine/core/Drawing.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <stdexcept>

namespace tarvex {
namespace {

// Reads `key=value` pairs of one ".fnt" line; quoted values keep their blanks.
std::map<std::string, std::string> fields(const std::string& line, std::string& tag) {
    // A line `char id=65 x=10` gives the tag `char` and the fields id=65 and x=10. A key without
    // `=` gets an empty value, and a repeated key keeps its last one.
    std::map<std::string, std::string> out;
    size_t i = 0, n = line.size();
    auto skip = [&] { while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i; };
    skip();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t') ++i;
    tag = line.substr(start, i - start);
    while (true) {
        skip();
        if (i >= n) break;
        size_t k = i;
        while (i < n && line[i] != '=' && line[i] != ' ') ++i;
        std::string key = line.substr(k, i - k);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            if (i < n && line[i] == '"') {
                size_t e = line.find('"', i + 1);
                // An unclosed quote takes the rest of the line as its value.
                if (e == std::string::npos) e = n;
                value = line.substr(i + 1, e - i - 1);
                i = e < n ? e + 1 : n;
            } else {
                size_t v = i;
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
                value = line.substr(v, i - v);
            }
        }
        out[key] = value;
    }
    return out;
}

int toInt(const std::map<std::string, std::string>& f, const char* key, const std::string& where) {
    auto it = f.find(key);
    // A missing key counts as 0, so optional fields may be left out.
    if (it == f.end()) return 0;
    try {
        size_t used = 0;
        int v = std::stoi(it->second, &used);
        // stoi stops at the first non-digit: for `12px` it reads 2 of 4 characters, which is
        // refused here. The throw lands in the catch below, so every bad number gets the same
        // message with its place.
        if (used != it->second.size()) throw std::invalid_argument(key);
        return v;
    } catch (const std::exception&) {
        throw std::runtime_error(where + ": bad number for '" + key + "': '" + it->second + "'");
    }
}

// A size or place (from 0) or an offset (either way) of at most BitmapFont::kMaxMetric.
int metric(const std::map<std::string, std::string>& f, const char* key, const std::string& where, bool negative) {
    const int v = toInt(f, key, where);
    const int lo = negative ? -BitmapFont::kMaxMetric : 0;
    if (v < lo || v > BitmapFont::kMaxMetric)
        throw std::runtime_error(where + ": " + key + "=" + std::to_string(v) + " is out of range (" +
                                 std::to_string(lo) + " to " + std::to_string(BitmapFont::kMaxMetric) + ")");
    return v;
}

}  // namespace

std::shared_ptr<BitmapFont> BitmapFont::parse(const std::string& text, const std::string& source) {
    auto font = std::make_shared<BitmapFont>();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool sawCommon = false;
    while (std::getline(in, line)) {
        // Counted before blank lines are skipped, so the numbers in messages match the source
        // text.
        ++lineNo;
        std::string where = source + ":" + std::to_string(lineNo);
        std::string tag;
        auto f = fields(line, tag);
        if (tag.empty()) continue;
        if (tag == "common") {
            font->lineHeight = metric(f, "lineHeight", where, false);
            font->base = metric(f, "base", where, false);
            sawCommon = true;
        } else if (tag == "page") {
            font->pageFile = f["file"];
        } else if (tag == "char") {
            Glyph g;
            g.x = metric(f, "x", where, false);
            g.y = metric(f, "y", where, false);
            g.width = metric(f, "width", where, false);
            g.height = metric(f, "height", where, false);
            g.xoffset = metric(f, "xoffset", where, true);
            g.yoffset = metric(f, "yoffset", where, true);
            g.xadvance = metric(f, "xadvance", where, true);
            // The id is a key, not a measure, so the metric limit does not apply to it. A repeated
            // id replaces the earlier glyph.
            font->glyphs[toInt(f, "id", where)] = g;
        } else if (tag == "kerning") {
            font->kernings[{toInt(f, "first", where), toInt(f, "second", where)}] = metric(f, "amount", where, true);
        } else if (tag != "info" && tag != "chars" && tag != "kernings") {
            throw std::runtime_error(where + ": not a bitmap font line: '" + tag + "'");
        }
    }
    if (!sawCommon) throw std::runtime_error(source + ": not a bitmap font description (no 'common' line)");
    return font;
}

int BitmapFont::getTextWidth(const std::string& text, int spacing) const {
    // With advances 10 and 12, a kerning of -2 and spacing 1, the pen goes 10, 8, 9, 21. The sum
    // is kept in long long and clamped afterwards, since a long text could overflow int.
    const long long width = layout(text, spacing, [](const Glyph&, long long) {});
    return static_cast<int>(std::clamp<long long>(width, INT_MIN, INT_MAX));
}

void G::drawString(const std::string& text, double x, double y) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.font = font;
    c.text = text;
    c.x = x + translateX;
    c.y = y + translateY;
    c.alpha = alpha;
    commands_.push_back(std::move(c));
}

void G::drawRect(double x, double y, double w, double h) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rect;
    c.x = x + translateX;
    c.y = y + translateY;
    c.width = w;
    c.height = h;
    c.colour = strokeColor;
    c.alpha = alpha;
    c.strokeSize = strokeSize;
    commands_.push_back(std::move(c));
}

void G::fillRect(double x, double y, double w, double h) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::FillRect;
    c.x = x + translateX;
    c.y = y + translateY;
    c.width = w;
    c.height = h;
    c.colour = fillColor;
    c.alpha = alpha;
    commands_.push_back(std::move(c));
}

void G::drawLine(double x1, double y1, double x2, double y2) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Line;
    // Both ends are shifted, as the command carries no translation of its own.
    c.points = {{x1 + translateX, y1 + translateY}, {x2 + translateX, y2 + translateY}};
    c.colour = strokeColor;
    c.alpha = alpha;
    c.strokeSize = strokeSize;
    commands_.push_back(std::move(c));
}

void G::beginDrawPolygon() {
    polygon_.clear();
    polygonOpen_ = true;
}

void G::addPointToPolygon(double x, double y) {
    // Points take the translation in force when they are added; colour, alpha and stroke are read
    // only when the polygon ends.
    if (polygonOpen_) polygon_.emplace_back(x + translateX, y + translateY);
}

void G::endDrawingPolygon() {
    if (!polygonOpen_) return;
    polygonOpen_ = false;
    if (polygon_.size() < 2) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Polygon;
    c.points = std::move(polygon_);
    c.colour = strokeColor;
    c.alpha = alpha;
    c.strokeSize = strokeSize;
    commands_.push_back(std::move(c));
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    polygon_.clear();
}

// Recorded commands stay, but an unfinished polygon is dropped. The font and translation go too,
// so both must be set after this call, not before.
void G::resetState() {
    alpha = 1;
    strokeColor = 0x000000;
    strokeSize = 1;
    fillColor = 0xFFFFFF;
    font.reset();
    translateX = translateY = 0;
    polygon_.clear();
    polygonOpen_ = false;
}

}  // namespace tarvex
