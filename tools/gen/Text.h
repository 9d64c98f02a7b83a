#pragma once
// Text for pictures (menu entries, popups, title logos) and access to the TrueType
// faces for the bitmap fonts. SDL_ttf is not safe to use from several threads at
// once, so every use goes through one lock.

#include <functional>
#include <string>

#include "Canvas.h"

struct _TTF_Font;

namespace tarvex::gen {

enum class Face { Regular, Bold };

struct TextStyle {
    Face face = Face::Bold;
    int size = 16;               // point size (pixels per em at the 72 dpi SDL_ttf uses)
    Color fill = rgb(0xffffff);
    Color fillBottom{};          // when opaque: vertical gradient from fill to this
    Color outline{};             // when opaque: an outline of outlinePx around the glyphs
    int outlinePx = 0;
    Color shadow{};              // when opaque: a drop shadow one pixel down-right
};

// Where the DejaVu faces live (default: the system's dejavu folder). Call before use.
void setFontDirectory(const std::string& dir);
const std::string& fontDirectory();
std::string fontPath(Face face);

// Opens SDL_ttf; throws std::runtime_error with a clear message when it cannot.
void initText();
void quitText();

// Renders text; the picture includes the outline and shadow margins.
Canvas renderText(const std::string& text, const TextStyle& style);
// Renders text at the largest size not above style.size that fits maxW x maxH
// (outline included); smallest size tried is 6.
Canvas fitText(const std::string& text, int maxW, int maxH, TextStyle style);

// Runs fn with the opened face at `size` while holding the text lock.
void withFont(Face face, int size, const std::function<void(_TTF_Font*)>& fn);

}  // namespace tarvex::gen
