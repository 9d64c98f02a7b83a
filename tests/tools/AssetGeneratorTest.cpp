// The asset generator run on tools/gen/fixture/resources.xml: every described
// file at its size, pictures that show something, a readable bitmap font, valid
// and seamless sounds, the manifest, the same bytes on every run, level previews
// that follow the level's scene, and clear messages for bad input.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Generator.h"
#include "tests/support/TempDir.h"
#include "Text.h"

namespace fs = std::filesystem;
using tarvex::gen::generate;
using tarvex::gen::Options;
using tarvex::gen::Result;
using tarvex::testsupport::TempDir;

namespace {

// A file that cannot be opened reads as an empty text, the same as an empty file, so a test that
// cares about the difference asks for the file's existence or size as well.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Pixels lie row by row, so (x, y) is at y * w + x. An image that did not load stays 0 x 0 with no
// pixels, and the accessors check no bounds.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;  // RGBA, alpha in the low byte
    std::uint8_t alpha(int x, int y) const { return static_cast<std::uint8_t>(px[static_cast<size_t>(y * w + x)] & 0xff); }
    std::uint32_t at(int x, int y) const { return px[static_cast<size_t>(y * w + x)]; }
};

// Gives a 0 x 0 image when the file is missing or no picture; callers notice by checking the size.
// Whatever format the PNG has, the pixels come out in one layout, so two pictures can be compared
// number by number.
Image loadPng(const fs::path& p) {
    Image img;
    SDL_Surface* s = IMG_Load(p.string().c_str());
    if (!s) return img;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(s);
    img.w = c->w;
    img.h = c->h;
    img.px.resize(static_cast<size_t>(c->w * c->h));
    // Copied a row at a time, because a surface's pitch may be more than its width times 4 bytes.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&img.px[static_cast<size_t>(y * c->w)], static_cast<std::uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return img;
}

// One frame of a horizontal strip.
Image frameOf(const Image& strip, int frameW, int frame) {
    // Frame n starts at column n * frameW: frame 2 of a strip of 32-pixel frames is columns 64 to
    // 95. Going row by row keeps the layout that Image::at expects.
    Image f;
    f.w = frameW;
    f.h = strip.h;
    for (int y = 0; y < strip.h; ++y)
        for (int x = 0; x < frameW; ++x) f.px.push_back(strip.at(frame * frameW + x, y));
    return f;
}

// Compares by index over the pixels of `a`, so `b` must have at least as many; the callers cut
// both to one frame size or assert equal sizes first.
int differingPixels(const Image& a, const Image& b) {
    int n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) n += a.px[i] != b.px[i];
    return n;
}

// One pixel with any alpha above 0 is enough, so a faint, half-transparent picture counts as
// showing something.
bool anyOpaque(const Image& img) {
    for (auto p : img.px)
        if (p & 0xff) return true;
    return false;
}

// One complete run, from loading to closing the fonts, so that several runs in this program each
// start with no faces left open. Success is left to the caller to check, since some tests want the
// run to fail.
Result runOn(const std::string& resources, const fs::path& root) {
    Options o;
    o.resources = resources;
    o.root = root.string();
    o.fontDir = TARVEX_DEJAVU_DIR;
    Result r = generate(o);
    tarvex::gen::quitText();  // the generator's faces and SDL_ttf, closed as its program does
    return r;
}

// One generator run serves all the tests of this fixture, which only read the folder and the
// result. A test that wrote into the folder would change what the others see, so tests that need
// other input run the generator in folders of their own.
class GeneratedFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir("tarvex-tools-fixture");
        root_ = new fs::path(dir_->path());
        // A file of ours from an older data set, and one that is not ours.
        fs::create_directories(*root_ / "assets/graphics/1x");
        // Both files must be there before the run: the manifest test later expects the first,
        // which fits the generator's naming but is not described, to be gone, and the second to be
        // left alone.
        std::ofstream(*root_ / "assets/graphics/1x/sprite-999-0.png") << "old";
        std::ofstream(*root_ / "assets/graphics/1x/notes.txt") << "keep";
        result_ = new Result(runOn(TARVEX_GEN_FIXTURE, *root_));
    }
    static void TearDownTestSuite() {
        delete dir_;  // and the folder with it
        delete root_;
        delete result_;
    }
    static fs::path gfx(const std::string& name) { return *root_ / "assets/graphics/1x" / name; }

    // Pointers, so that the folder is made and removed with the suite and not with the program's
    // static objects.
    static TempDir* dir_;
    static fs::path* root_;
    static Result* result_;
};

TempDir* GeneratedFixture::dir_ = nullptr;
fs::path* GeneratedFixture::root_ = nullptr;
Result* GeneratedFixture::result_ = nullptr;

TEST_F(GeneratedFixture, WritesEveryDescribedFileAtItsPixelSize) {
    // Stops here with the generator's own message when the run failed, instead of reporting a
    // wrong size for every picture.
    ASSERT_TRUE(result_->ok()) << result_->message;
    ASSERT_FALSE(result_->skipped);
    struct Case { const char* file; int w, h; };
    const Case cases[] = {
        {"sprite-137-0.png", 4 * 32, 40},    // a walk: four frames in a strip
        {"sprite-137-4.png", 32, 40},        // a one-frame jump
        {"sprite-141-8.png", 32, 40},        // animation ids with gaps keep their ids
        {"sprite-21-2.png", 24, 12},         // gun animations start at id 2
        {"sprite-21-9.png", 24, 12},
        {"sprite-5-1.png", 4, 4},            // a tracer dot
        {"sprite-253-0.png", 16 * 96, 12},   // the ammo bar's sixteen frames
        {"sprite-49-0.png", 3 * 36, 10},
        {"sprite-194-19.png", 240, 40},
        {"sprite-218-0.png", 250, 170},
        {"background-190-0.png", 832, 576},
        {"tileset-3.png", 4 * 32, 32},
    };
    // A picture that is missing loads as 0 x 0 and so fails here too. A strip is as wide as all
    // its frames together: four frames of 32 pixels make 128 x 40.
    for (const Case& c : cases) {
        const Image img = loadPng(gfx(c.file));
        EXPECT_EQ(img.w, c.w) << c.file;
        EXPECT_EQ(img.h, c.h) << c.file;
    }
    for (const char* absent : {"sprite-141-1.png", "sprite-21-0.png", "sprite-194-18.png"})
        EXPECT_FALSE(fs::exists(gfx(absent))) << absent << " is not described";
}

TEST_F(GeneratedFixture, ManifestListsExactlyTheGeneratedFiles) {
    std::istringstream lines(readBytes(*root_ / "manifest"));
    std::vector<std::string> listed;
    for (std::string l; std::getline(lines, l);) listed.push_back(l);
    // Compares the order as well as the names, so the manifest has to list the files just as the
    // result does.
    EXPECT_EQ(listed, result_->files);
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end()));
    // 44 sprite files, a background, a tileset, three fonts of two files, seven sounds.
    EXPECT_EQ(listed.size(), 44u + 1 + 1 + 6 + 7);
    for (const auto& f : listed) {
        // Searching backwards from position 0 can only match at 0, which makes this a test of how
        // the path begins.
        EXPECT_EQ(f.rfind("assets/", 0), 0u) << f;
        EXPECT_TRUE(fs::is_regular_file(*root_ / f)) << f;
    }
    // The same comparison from the other side: what lies on disk against what is listed. It
    // catches a file written but not listed, and the old sprite if it was left behind.
    std::set<std::string> onDisk;
    for (const auto& e : fs::recursive_directory_iterator(*root_ / "assets"))
        if (e.is_regular_file()) onDisk.insert(fs::relative(e.path(), *root_).generic_string());
    // Put there by the set-up and not listed, so it is taken out before the sets are compared; its
    // own check follows.
    onDisk.erase("assets/graphics/1x/notes.txt");
    EXPECT_EQ(onDisk, std::set<std::string>(listed.begin(), listed.end()))
        << "a file of ours that the data no longer describes must be removed";
    EXPECT_TRUE(fs::exists(gfx("notes.txt"))) << "files that are not ours stay";
}

TEST_F(GeneratedFixture, PicturesShowSomethingExceptTheInvisibleOnes) {
    const std::set<std::string> blank = {"sprite-88-0.png", "sprite-88-1.png",  // player 2's planks
                                         "sprite-194-19.png"};                   // an unlabelled entry
    for (const auto& f : result_->files) {
        if (fs::path(f).extension() != ".png") continue;
        const std::string name = fs::path(f).filename().string();
        const Image img = loadPng(*root_ / f);
        // Without this, a picture that does not load would have no pixels and pass for one that is
        // meant to be blank.
        ASSERT_GT(img.w, 0) << f << " does not load";
        // Works both ways: a picture outside the list must show something, and one in the list
        // must show nothing.
        EXPECT_EQ(anyOpaque(img), !blank.count(name)) << name;
    }
}

TEST_F(GeneratedFixture, FighterFramesMoveFaceBothWaysAndWearTheirPlayersColours) {
    const Image walkR = loadPng(gfx("sprite-137-1.png"));
    const Image walkL = loadPng(gfx("sprite-137-0.png"));
    for (int f = 0; f < 4; ++f) {
        // The modulo compares the last frame with the first, so the walk must also move where it
        // starts over.
        const Image r = frameOf(walkR, 32, f), next = frameOf(walkR, 32, (f + 1) % 4);
        EXPECT_GT(differingPixels(r, next), 10) << "walk frame " << f << " and the next look alike";
        // Walking left is walking right mirrored.
        const Image l = frameOf(walkL, 32, f);
        // Mirrored within each frame, column 0 against column 31, and not over the whole strip,
        // which would also reverse the order of the frames.
        int mismatches = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 32; ++x) mismatches += l.at(x, y) != r.at(31 - x, y);
        EXPECT_EQ(mismatches, 0) << "frame " << f;
        // Feet stand on the frame's bottom rows (collision box bottom = frame bottom).
        bool feet = false;
        // Row 38 is the last but one of 40; one pixel with some alpha anywhere in it will do.
        for (int x = 0; x < 32; ++x) feet |= r.alpha(x, 38) > 0;
        EXPECT_TRUE(feet) << "frame " << f;
    }
    // The same fighter for player 1 and player 2: alike except for the trim.
    const Image p1 = frameOf(loadPng(gfx("sprite-137-2.png")), 32, 0);
    const Image p2 = frameOf(loadPng(gfx("sprite-11-2.png")), 32, 0);
    // The bounds are 20 and 320, a quarter of the 1280 pixels in a frame: enough difference to
    // tell the players apart, too little for another fighter.
    const int diff = differingPixels(p1, p2);
    EXPECT_GT(diff, 20);
    EXPECT_LT(diff, 32 * 40 / 4);
}

TEST_F(GeneratedFixture, HighlightedMenuEntryDiffersFromTheNormalOne) {
    const Image normal = loadPng(gfx("sprite-194-0.png"));
    const Image lit = loadPng(gfx("sprite-194-1.png"));
    // Needed before the count below, which reads both pictures at the same indexes.
    ASSERT_EQ(normal.px.size(), lit.px.size());
    // More than 4800 pixels must differ, half of a 240 x 40 entry, so a changed letter colour or a
    // thin frame alone would hardly reach it.
    EXPECT_GT(differingPixels(normal, lit), 240 * 40 / 2);
}

// Reads "key=value" pairs of one .fnt line.
std::map<std::string, std::string> fields(const std::string& line) {
    // Tokens end at white space, so a quoted value is read whole only if it holds no space, as in
    // file="font-12.png". Words without an equals sign, such as the line's kind, are passed over.
    std::map<std::string, std::string> m;
    std::istringstream in(line);
    std::string tok;
    while (in >> tok) {
        const auto eq = tok.find('=');
        if (eq == std::string::npos) continue;
        std::string v = tok.substr(eq + 1);
        // The length check keeps a single quote mark from counting as both the opening and the
        // closing one.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        m[tok.substr(0, eq)] = v;
    }
    return m;
}

TEST_F(GeneratedFixture, BitmapFontsDescribeTheirPagesAndAdvanceLikeTheTrueTypeFace) {
    // Each run of the generator ends by closing SDL_ttf, so the test has to start it again before
    // it can open a face to measure with.
    ASSERT_EQ(TTF_Init(), 0);
    for (const char* id : {"12", "274", "275"}) {
        SCOPED_TRACE(id);
        const std::string fnt = readBytes(gfx(std::string("font-") + id + ".fnt"));
        const Image page = loadPng(gfx(std::string("font-") + id + ".png"));
        std::istringstream lines(fnt);
        std::map<std::string, std::string> info, common, pageLine;
        std::map<int, std::map<std::string, std::string>> chars;
        // Stays -1 when the font file has no "chars" line, which then fails the comparison with
        // 95.
        int declared = -1;
        for (std::string l; std::getline(lines, l);) {
            // The first word decides how a line is read; lines of other kinds are ignored.
            const std::string kind = l.substr(0, l.find(' '));
            if (kind == "info") info = fields(l);
            else if (kind == "common") common = fields(l);
            else if (kind == "page") pageLine = fields(l);
            else if (kind == "chars") declared = std::stoi(fields(l)["count"]);
            else if (kind == "char") {
                auto f = fields(l);
                // Keyed by character code, so a character described twice counts once and the size
                // check below shows the shortage.
                chars[std::stoi(f["id"])] = f;
            }
        }
        EXPECT_EQ(pageLine["file"], std::string("font-") + id + ".png");
        EXPECT_EQ(std::stoi(common["scaleW"]), page.w);
        EXPECT_EQ(std::stoi(common["scaleH"]), page.h);
        EXPECT_EQ(common["pages"], "1");
        EXPECT_EQ(declared, 95);
        // Asserted before the first and last entries are read, which an empty map does not have.
        // With 95 different codes, the lowest 32 and the highest 126, there is no room for a gap:
        // 126 - 32 + 1 = 95.
        ASSERT_EQ(chars.size(), 95u);
        EXPECT_EQ(chars.begin()->first, 32);
        EXPECT_EQ(chars.rbegin()->first, 126);
        for (auto& [c, f] : chars) {
            const int x = std::stoi(f["x"]), y = std::stoi(f["y"]), w = std::stoi(f["width"]), h = std::stoi(f["height"]);
            EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= page.w && y + h <= page.h) << "char " << c << " leaves the page";
            // A space may have an empty glyph, but it must still move the pen, as the next check
            // asks of every character.
            if (c != ' ') {
                EXPECT_GT(w * h, 0) << "char " << c;
            }
            EXPECT_GT(std::stoi(f["xadvance"]), 0) << "char " << c;
            // A glyph that reached below the line height would run into the line of text under it.
            EXPECT_LE(std::stoi(f["yoffset"]) + h, std::stoi(common["lineHeight"])) << "char " << c;
        }

        // Advancing through a text moves as far as the TrueType face renders it
        // (each glyph also carries the outline's extra pixel).
        const std::string face = info["bold"] == "1" ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf";
        // The face and size come from the font file itself, so the comparison follows whatever the
        // generator says it used.
        TTF_Font* font = TTF_OpenFont((std::string(TARVEX_DEJAVU_DIR) + face).c_str(), std::stoi(info["size"]));
        ASSERT_NE(font, nullptr);
        for (const std::string text : {"Scene Selection", "Coming Soon 0123456789", "W"}) {
            int rendered = 0, h = 0;
            TTF_SizeUTF8(font, text.c_str(), &rendered, &h);
            int advance = 0;
            // The outline is taken off once for each character, 15 times for "Scene Selection",
            // because every advance includes it.
            for (char ch : text) advance += std::stoi(chars[ch]["xadvance"]) - std::stoi(info["outline"]);
            // The 2 pixels are for the whole text and not for each glyph: an advance one pixel too
            // wide on all 15 characters of "Scene Selection" would be 15 off and fail.
            EXPECT_NEAR(advance, rendered, 2) << text;
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

// `valid` becomes true only after the whole header has passed, so the other fields mean nothing
// while it is false.
struct Wav {
    bool valid = false;
    int channels = 0, rate = 0, bits = 0;
    std::vector<std::int16_t> samples;
};

// Accepts just the plainest layout: a 44-byte header with a 16-byte format part, PCM, and the data
// part right behind it up to the end of the file. A WAV with further chunks comes back as not
// valid, even if a player would take it.
Wav readWav(const fs::path& p) {
    Wav w;
    const std::string b = readBytes(p);
    // Copied out byte by byte, as the offsets need not suit an integer's alignment. The bytes keep
    // their order, which is right where the machine is little-endian like the WAV fields.
    auto u32 = [&](size_t o) { std::uint32_t v; std::memcpy(&v, b.data() + o, 4); return v; };
    auto u16 = [&](size_t o) { std::uint16_t v; std::memcpy(&v, b.data() + o, 2); return v; };
    // The size has to be tested first: the rest reads fixed offsets within the first 44 bytes, and
    // the chain stops at the first condition that holds. compare() gives 0 for equal, so any other
    // value means a wrong tag.
    if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE") || b.compare(12, 4, "fmt ") ||
        u32(4) != b.size() - 8 || u32(16) != 16 || u16(20) != 1 || b.compare(36, 4, "data") || u32(40) != b.size() - 44)
        return w;
    w.channels = u16(22);
    w.rate = static_cast<int>(u32(24));
    w.bits = u16(34);
    // The bytes per second must agree with the other fields: 44100 * 1 * 16 / 8 = 88200 for the
    // sounds expected here.
    if (u32(28) != static_cast<std::uint32_t>(w.rate * w.channels * w.bits / 8)) return w;
    // Counts two bytes to a sample whatever the header says; the test checks the 16 bits for
    // itself.
    w.samples.resize((b.size() - 44) / 2);
    std::memcpy(w.samples.data(), b.data() + 44, w.samples.size() * 2);
    w.valid = true;
    return w;
}

TEST_F(GeneratedFixture, SoundsAreMonoPcmEffectsShortAndMusicLoopsSeamlessly) {
    struct Case { const char* file; double minSeconds, maxSeconds; bool loop; };
    const Case cases[] = {
        {"sfx/sound-68.wav", 0.05, 0.3, false},  // weapon 0, grenade throws, explosions
        {"sfx/sound-69.wav", 0.05, 0.3, false},
        {"sfx/sound-70.wav", 0.05, 0.3, false},
        {"sfx/sound-71.wav", 0.05, 0.15, false},  // the machine gun fires fastest
        {"music/sound-276.wav", 8, 16, true},
        {"music/sound-277.wav", 8, 16, true},
        {"music/sound-278.wav", 8, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Wav wav = readWav(*root_ / "assets" / c.file);
        ASSERT_TRUE(wav.valid);
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.rate, 44100);
        EXPECT_EQ(wav.bits, 16);
        // Samples divided by the rate is the length only because there is one channel; 8 seconds
        // are 352800 samples.
        const double seconds = static_cast<double>(wav.samples.size()) / wav.rate;
        EXPECT_GE(seconds, c.minSeconds);
        EXPECT_LE(seconds, c.maxSeconds);
        int peak = 0;
        // Holds the size of the change between each sample and the one before it, so one entry
        // fewer than there are samples.
        std::vector<int> steps;
        for (size_t i = 1; i < wav.samples.size(); ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(wav.samples[i])));
            steps.push_back(std::abs(wav.samples[i] - wav.samples[i - 1]));
        }
        // Above 10922, a third of the largest 16-bit sample; a file of silence or near silence
        // would otherwise pass every check.
        EXPECT_GT(peak, 32767 / 3) << "audible";
        if (c.loop) {
            // The jump from the last sample back to the first is no bigger than all
            // but the largest hundredth of the steps inside: no click at the restart.
            const auto k = steps.size() * 99 / 100;
            // Puts at index k the value a full sort would put there, without sorting the rest: of
            // 1000 steps it is number 990, with nine at least as large behind it. The order of the
            // steps is lost, which no longer matters.
            std::nth_element(steps.begin(), steps.begin() + static_cast<long>(k), steps.end());
            EXPECT_LE(std::abs(wav.samples.front() - wav.samples.back()), steps[k]);
        } else {
            // Below 64 of 32767, about 0.2 percent of full scale, so the sound does not break off
            // with a click.
            EXPECT_LT(std::abs(static_cast<int>(wav.samples.back())), 64) << "an effect ends in silence";
        }
    }
}

TEST_F(GeneratedFixture, AnotherRunWritesTheSameBytes) {
    // Another folder than the fixture's, so anything in the output that depended on where it is
    // written would show as well.
    const TempDir againDir("tarvex-tools-again");
    const fs::path& again = againDir.path();
    const Result r = runOn(TARVEX_GEN_FIXTURE, again);
    ASSERT_TRUE(r.ok()) << r.message;
    // Must hold before the bytes are compared, since the loop below goes by one list, and a file
    // missing from both folders would read as two equal empty texts.
    ASSERT_EQ(r.files, result_->files);
    for (const auto& f : r.files) EXPECT_EQ(readBytes(again / f), readBytes(*root_ / f)) << f;
}

// A copy of the fixture's data folder in `dir`, with some of its files replaced by
// the given texts; returns the copy's resources.xml.
fs::path fixtureCopy(const fs::path& dir, const std::map<std::string, std::string>& replaced) {
    // Expects the fixture's folder to hold files only and `dir` to have none of them yet:
    // copy_file throws for a folder and for a target that exists.
    for (const auto& e : fs::directory_iterator(fs::path(TARVEX_GEN_FIXTURE).parent_path()))
        fs::copy_file(e.path(), dir / e.path().filename());
    // Comes after the copying, so the given texts win; a name the fixture lacks becomes a new
    // file. Each stream closes at the end of its statement, so the text is on disk before the
    // generator reads it.
    for (const auto& [name, text] : replaced) std::ofstream(dir / name, std::ios::trunc) << text;
    return dir / "resources.xml";
}

// Level 1's preview (sprite 218, 250 x 170 for the 832 x 576 scene) drawn from the
// fixture's data with some files replaced.
Image levelPreview(const std::map<std::string, std::string>& replaced) {
    // The data and the output have separate folders, and both go when the function returns; by
    // then the picture is in memory.
    const TempDir dataDir("tarvex-tools-level-data"), rootDir("tarvex-tools-level");
    const Result r = runOn(fixtureCopy(dataDir.path(), replaced).string(), rootDir.path());
    // An ASSERT cannot stand in a function that returns a value, so a failed run goes on and gives
    // a 0 x 0 image, which the callers' size checks stop.
    EXPECT_TRUE(r.ok()) << r.message;
    return loadPng(rootDir.path() / "assets/graphics/1x/sprite-218-0.png");
}

// The map of an 832 x 576 scene in 32-pixel cells: 14 open rows, one of '#' and three of '%',
// which makes 18 rows of 26. An extra row is written "5:....", where the number says which of the
// 14 open rows, counted from 0, it replaces.
std::string floorMap(const std::vector<std::string>& extraRows = {}) {
    std::vector<std::string> rows(14, std::string(26, '.'));
    for (const auto& row : extraRows) {
        const auto at = row.find(':');
        rows[static_cast<size_t>(std::stoi(row.substr(0, at)))] = row.substr(at + 1);
    }
    rows.push_back(std::string(26, '#'));
    for (int i = 0; i < 3; ++i) rows.push_back(std::string(26, '%'));
    std::string text;
    for (const auto& r : rows) text += r + "\n";
    return text;
}

TEST(AssetGenerator, LevelPreviewShowsTheTilesAndPlanksOfTheLevelsScene) {
    const std::string sceneXml = readBytes(fs::path(TARVEX_GEN_FIXTURE).parent_path() / "scene-24.xml");
    const std::string plankLine = R"(<actor id="1" type="81" x="608" y="256" layer="1"/>)";
    // Guards the erase below, which throws when the line is not found; this fails with a clear
    // place instead if the fixture's plank is moved or written differently.
    ASSERT_NE(sceneXml.find(plankLine), std::string::npos);
    std::string noPlank = sceneXml;
    noPlank.erase(noPlank.find(plankLine), plankLine.size());
    // The floor alone, without the plank.
    const Image plain = levelPreview({{"scene-24.scn", floorMap()}, {"scene-24.xml", noPlank}});
    ASSERT_EQ(plain.w, 250);
    ASSERT_EQ(plain.h, 170);

    struct Case {
        const char* name;
        std::map<std::string, std::string> replaced;
        int x, y, w, h;  // where it differs from the plain floor, in scene pixels
    };
    // The rectangles follow from the data. The block is five cells from column 4 and two rows from
    // row 5, so it starts at 4 * 32 = 128 and 5 * 32 = 160 and measures 160 x 64. The plank case
    // replaces the map alone, so the scene keeps its plank at (608, 256).
    const Case cases[] = {
        {"a block of tiles in the map",
         {{"scene-24.scn", floorMap({"5:....#####...............", "6:....%%%%%..............."})}, {"scene-24.xml", noPlank}},
         128, 160, 160, 64},
        {"a plank placed in the scene", {{"scene-24.scn", floorMap()}}, 608, 256, 96, 8},
    };
    const double sx = 250.0 / 832, sy = 170.0 / 576;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image img = levelPreview(c.replaced);
        ASSERT_EQ(img.w, plain.w);
        ASSERT_EQ(img.h, plain.h);
        // Inside: the pixels the thing covers whole; outside: clear of its blurred edge.
        const int x0 = static_cast<int>(std::ceil(c.x * sx)), x1 = static_cast<int>(std::floor((c.x + c.w) * sx));
        // Rounding inwards leaves only pixels that are covered whole. The block comes to columns
        // 39 to 85 and rows 48 to 65; the plank, 8 scene pixels high, keeps a single row, 76, and
        // columns 183 to 210.
        const int y0 = static_cast<int>(std::ceil(c.y * sy)), y1 = static_cast<int>(std::floor((c.y + c.h) * sy));
        int inside = 0, changedInside = 0, changedOutside = 0;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x) {
                const bool changed = img.at(x, y) != plain.at(x, y);
                if (x >= x0 && x < x1 && y >= y0 && y < y1) {
                    ++inside;
                    changedInside += changed;
                } else if (x < x0 - 2 || x >= x1 + 2 || y < y0 - 2 || y >= y1 + 2) {
                    // Two pixels on each side belong to neither count, since scaling blends the
                    // edge into them; for the block these are columns 37, 38, 86 and 87.
                    changedOutside += changed;
                }
            }
        // With no pixel inside, the next check would compare 0 with 0 and pass.
        ASSERT_GT(inside, 0);
        // Three quarters in whole numbers, so 21 of the plank's 28 pixels; the rest may happen to
        // match the background.
        EXPECT_GE(changedInside * 4, inside * 3) << changedInside << " of " << inside << " pixels changed";
        EXPECT_EQ(changedOutside, 0) << "the preview changed away from the change in the scene";
    }
}

TEST(AssetGenerator, ALevelSceneThatCannotBeReadGivesAMessageNamingIt) {
    struct Case { const char* name; const char* file; const char* text; const char* expected; };
    // Each case spoils one file and leaves the others as the fixture has them. Where the expected
    // text ends in ":1", the message must give the line as well as the file.
    const Case cases[] = {
        {"map cut short", "scene-24.scn", "..........................\n##########################\n", "scene-24.scn"},
        {"unknown tile character", "scene-24.scn", "..x\n", "scene-24.scn:1"},
        {"plank of no actor type", "scene-24.xml",
         "<scene width=\"832\" height=\"576\"><layers><layer id=\"0\" name=\"L\"/></layers>"
         "<placement front=\"0\" middle=\"0\" back=\"0\"/><actors><actor id=\"1\" type=\"83\" x=\"0\" y=\"0\" layer=\"0\"/></actors></scene>\n",
         "scene-24.xml:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir dataDir("tarvex-tools-level-data"), rootDir("tarvex-tools-level");
        const Result r = runOn(fixtureCopy(dataDir.path(), {{c.file, c.text}}).string(), rootDir.path());
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
        EXPECT_FALSE(fs::exists(rootDir.path() / "manifest")) << "no list of assets that were not made";
    }
}

TEST(AssetGenerator, MissingResourcesSkipAndLeaveAnEmptyManifest) {
    const TempDir rootDir("tarvex-tools-missing");
    const fs::path& root = rootDir.path();
    const Result r = runOn((root / "no-such-resources.xml").string(), root);
    // Skipped and ok together: missing data is no failure, unlike data that is there but wrong.
    EXPECT_TRUE(r.skipped);
    EXPECT_TRUE(r.ok());
    EXPECT_NE(r.message.find("no-such-resources.xml"), std::string::npos) << r.message;
    // Asked separately, because a manifest that does not exist would also read as an empty text.
    EXPECT_TRUE(fs::exists(root / "manifest"));
    EXPECT_EQ(readBytes(root / "manifest"), "");
}

TEST(AssetGenerator, BadResourcesGiveAMessageNamingFileAndLine) {
    struct Case { const char* name; const char* xml; const char* expected; };
    const Case cases[] = {
        {"not xml", "<resources>\n<sprite id=\"1\">\n</resources>\n", ":3:"},
        {"wrong root", "<things/>\n", "<resources>"},
        {"size not a number", "<resources>\n<sprite id=\"1\">\n<animation id=\"0\" width=\"wide\" height=\"4\"/>\n</sprite>\n</resources>\n",
         ":3: attribute width=\"wide\" is not a whole number"},
        {"size missing", "<resources>\n<background id=\"54\" width=\"832\"/>\n</resources>\n", ":2: <background> lacks the attribute height"},
        {"zero frames", "<resources>\n<sprite id=\"1\"><animation id=\"0\" frames=\"0\" width=\"4\" height=\"4\"/></sprite>\n</resources>\n",
         "out of range"},
        {"sprite without animations", "<resources>\n\n<sprite id=\"7\"/>\n</resources>\n", ":3: sprite 7 has no <animation>"},
        {"unknown sound type", "<resources>\n<sound id=\"68\" folder=\"sfx\" type=\"ogg\"/>\n</resources>\n", "only wav"},
        {"bad solid list", "<resources>\n<tileset id=\"3\" tiles=\"2\" solid=\"1,x\"/>\n</resources>\n", ":2: solid="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempDir rootDir("tarvex-tools-bad");
        const fs::path& root = rootDir.path();
        const fs::path xml = root / "resources.xml";
        std::ofstream(xml) << c.xml;
        const Result r = runOn(xml.string(), root);
        EXPECT_FALSE(r.ok());
        EXPECT_FALSE(r.skipped);
        EXPECT_NE(r.message.find(c.expected), std::string::npos) << r.message;
        // An expected text that starts with a colon is the part after the file's path, so for
        // these cases the message must hold the path too.
        if (std::string(c.expected).front() == ':') {
            EXPECT_NE(r.message.find(xml.string()), std::string::npos) << r.message;
        }
        // The run started in a folder without a manifest, so one found here could only come from
        // the failed run.
        EXPECT_FALSE(fs::exists(root / "manifest")) << "no list of assets that were not made";
    }
}

}  // namespace
