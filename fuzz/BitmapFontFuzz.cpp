// The bitmap-font reader (BitmapFont::parse) on hostile ".fnt" files.
//
// An input is the whole text of a font file. It is read as the engine reads a
// font, and a font that comes back is measured as the menus measure their
// texts. The reader's promise: a font, or std::runtime_error whose message
// starts with the file's name; nothing else escapes, nothing crashes, and
// measuring never overflows.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Drawing.h"

namespace {
constexpr const char* kSource = "assets/graphics/1x/font-12.fnt";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    std::shared_ptr<tarvex::BitmapFont> font;
    try {
        font = tarvex::BitmapFont::parse(text, kSource);
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        if (message.compare(0, std::char_traits<char>::length(kSource), kSource) != 0)
            tarvex::fuzz::broken("a font fault without the file it is in: \"" + message + "\"");
        return 0;
    }
    if (!font) tarvex::fuzz::broken("no font and no message");

    // Texts of the menus and HUD, and every character the font describes in a row.
    std::string all;
    for (const auto& [id, glyph] : font->glyphs)
        if (id > 0 && id < 256) all += static_cast<char>(id);
    for (const std::string& s : {std::string("Scene Selection"), std::string("Coming Soon 0123456789"), all})
        for (int spacing : {0, 1, -2}) (void)font->getTextWidth(s, spacing);
    return 0;
}
