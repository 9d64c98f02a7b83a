// Bitmap fonts: the ".fnt" description read line by line, broken and hostile files
// refused with the line at fault, and text measured without overflowing.

#include "engine/core/Drawing.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarvex {
namespace {

const std::string kFont =
    "info face=\"Title Font\" size=18 bold=1 padding=0,0,0,0 spacing=1,1\n"
    "common lineHeight=23 base=18 scaleW=256 scaleH=128 pages=1 packed=0\n"
    "page id=0 file=\"font-12.png\"\n"
    "chars count=3\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=7 page=0 chnl=15\n"
    "char id=65 x=1 y=1 width=6 height=15 xoffset=-1 yoffset=4 xadvance=9 page=0 chnl=15\n"
    "char id=66 x=8 y=1 width=7 height=15 xoffset=1 yoffset=4 xadvance=8 page=0 chnl=15\n"
    "kernings count=1\n"
    "kerning first=65 second=66 amount=-2\n";

std::string parseError(const std::string& text) {
    try {
        BitmapFont::parse(text, "font.fnt");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "(no error)";
}

// The description with its first `from` replaced by `to`.
std::string edited(const std::string& from, const std::string& to) {
    std::string text = kFont;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(BitmapFont, ReadsGlyphsKerningsAndThePage) {
    const auto font = BitmapFont::parse(kFont, "font.fnt");
    EXPECT_EQ(font->lineHeight, 23);
    EXPECT_EQ(font->base, 18);
    EXPECT_EQ(font->pageFile, "font-12.png");
    ASSERT_EQ(font->glyphs.size(), 3u);
    const BitmapFont::Glyph* a = font->glyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(a->width, 6);
    EXPECT_EQ(a->xoffset, -1);
    EXPECT_EQ(a->xadvance, 9);
    EXPECT_EQ(font->glyph('C'), nullptr);
    EXPECT_EQ(font->kernings.at({65, 66}), -2);
    // 9 - 2 + 8; a letter the font lacks adds nothing but the spacing.
    EXPECT_EQ(font->getTextWidth("AB"), 15);
    EXPECT_EQ(font->getTextWidth("ACB", 1), 9 + 1 + 1 + 8);
}

// One line of a good description broken: "font.fnt:<line>: <what>".
TEST(BitmapFont, BrokenAndHostileFilesNameTheLine) {
    struct Case {
        std::string from, to;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"xadvance=9", "xadvance=nine", "font.fnt:6: bad number for 'xadvance': 'nine'"},
        {"xadvance=9", "xadvance=99999999999", "font.fnt:6: bad number for 'xadvance': '99999999999'"},
        {"kerning first", "kernin first", "font.fnt:9: not a bitmap font line: 'kernin'"},
        {"common lineHeight=23 base=18 scaleW=256 scaleH=128 pages=1 packed=0\n", "", "font.fnt: not a bitmap font description (no 'common' line)"},
        // Sizes, places and line heights from 0, offsets, advances and kernings
        // either way, all within 4096.
        {"xadvance=9", "xadvance=2147483647", "font.fnt:6: xadvance=2147483647 is out of range (-4096 to 4096)"},
        {"xadvance=9", "xadvance=-4097", "font.fnt:6: xadvance=-4097 is out of range (-4096 to 4096)"},
        {"xoffset=-1", "xoffset=-1000000", "font.fnt:6: xoffset=-1000000 is out of range (-4096 to 4096)"},
        {"yoffset=4 xadvance=8", "yoffset=5000 xadvance=8", "font.fnt:7: yoffset=5000 is out of range (-4096 to 4096)"},
        {"width=6", "width=-6", "font.fnt:6: width=-6 is out of range (0 to 4096)"},
        {"height=15 xoffset=1", "height=70000 xoffset=1", "font.fnt:7: height=70000 is out of range (0 to 4096)"},
        {"x=8", "x=-8", "font.fnt:7: x=-8 is out of range (0 to 4096)"},
        {"amount=-2", "amount=-2000000000", "font.fnt:9: amount=-2000000000 is out of range (-4096 to 4096)"},
        {"lineHeight=23", "lineHeight=100000", "font.fnt:2: lineHeight=100000 is out of range (0 to 4096)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(parseError(edited(c.from, c.to)), c.message);
    }
    // The limits themselves are fine.
    EXPECT_EQ(parseError(edited("xoffset=-1 yoffset=4 xadvance=9", "xoffset=-4096 yoffset=4096 xadvance=4096")),
              "(no error)");
}

// The widest font a file may describe, over a long text: the width is held to
// the range of int and the glyphs are laid out exactly, without overflowing.
TEST(BitmapFont, LongTextsInTheWidestFontDoNotOverflow) {
    const std::string widest = edited("xadvance=9", "xadvance=4096") + "kerning first=65 second=65 amount=4096\n";
    const auto font = BitmapFont::parse(widest, "font.fnt");
    const std::string as(600000, 'A');  // 600000 x 4096 + 599999 x 4096: about 4.9e9
    EXPECT_EQ(font->getTextWidth(as), INT_MAX);
    long long last = -1;
    const long long end = font->layout(as, 0, [&](const BitmapFont::Glyph&, long long pen) { last = pen; });
    EXPECT_EQ(last, 599999LL * 8192);
    EXPECT_EQ(end, 599999LL * 8192 + 4096);

    EXPECT_EQ(font->getTextWidth("AAA", INT_MAX), INT_MAX);
    EXPECT_EQ(font->getTextWidth("ABA", INT_MIN), INT_MIN);
    const auto narrow = BitmapFont::parse(edited("xadvance=8", "xadvance=-4096"), "font.fnt");
    EXPECT_EQ(narrow->getTextWidth(std::string(600000, 'B')), INT_MIN);
}

}  // namespace
}  // namespace tarvex
