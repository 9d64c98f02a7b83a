#pragma once
// Bitmap fonts in the BMFont text format: a ".fnt" description and one ".png"
// glyph page, printable ASCII (32..126), rendered from DejaVu with SDL_ttf.

#include <string>

#include "Canvas.h"
#include "Looks.h"

namespace tarvex::gen {

struct BitmapFont {
    std::string description;  // the .fnt text
    Canvas page;              // the .png
};

// `pageFile` is the file name the description names for its page ("font-12.png").
BitmapFont makeBitmapFont(const FontLook& look, const std::string& faceName, const std::string& pageFile);

}  // namespace tarvex::gen
