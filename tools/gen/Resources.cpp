/*
 * Reads the XML resource list into a ResourceSet, checking every element before storing it. The
 * file is loaded into memory and parsed, then one pass over the root's children picks a branch by
 * element name; names without a branch are skipped. Reader does the attribute checks and keeps the
 * raw text, so that a node's byte offset can be turned into a line number for messages. The first
 * problem throws ResourceError, so a caller gets a complete set or none at all.
 */
#include "Resources.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tarvex::gen {

namespace {

class Reader {
public:
    Reader(std::string path, std::string text) : path_(std::move(path)), text_(std::move(text)) {}

    // Being noreturn lets callers use it as a final check: the code after a failed test can rely
    // on the value being good.
    [[noreturn]] void fail(const pugi::xml_node& n, const std::string& what) const {
        throw ResourceError(path_ + ":" + std::to_string(lineOf(n.offset_debug())) + ": " + what);
    }

    int lineOf(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        const auto end = text_.begin() + std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(text_.size()));
        return 1 + static_cast<int>(std::count(text_.begin(), end, '\n'));
    }

    // A whole number attribute; `required` ones must be present, all must be in range.
    int number(const pugi::xml_node& n, const char* name, bool required, int fallback, int lo, int hi) const {
        // The range applies only to a value that is present; the fallback is returned unchecked.
        // Required attributes can therefore pass a fallback of 0 even where the minimum is 1.
        const pugi::xml_attribute a = n.attribute(name);
        if (!a) {
            if (required) fail(n, std::string("<") + n.name() + "> lacks the attribute " + name);
            return fallback;
        }
        const char* s = a.value();
        char* end = nullptr;
        // strtol sets errno on overflow but never clears it, so an old error would otherwise
        // reject a good number.
        errno = 0;
        const long v = std::strtol(s, &end, 10);
        // The three tests catch no digits at all, trailing characters as in "12px", and overflow
        // of long.
        if (end == s || *end != '\0' || errno != 0)
            fail(n, std::string("attribute ") + name + "=\"" + s + "\" is not a whole number");
        // Compared while still a long, so the cast to int below cannot cut off digits.
        if (v < lo || v > hi)
            fail(n, std::string("attribute ") + name + "=" + s + " is out of range " + std::to_string(lo) + ".." +
                        std::to_string(hi));
        return static_cast<int>(v);
    }

    std::string text(const pugi::xml_node& n, const char* name, const std::string& fallback = "") const {
        const pugi::xml_attribute a = n.attribute(name);
        // The fallback stands in for an absent attribute only; one that is present but empty
        // returns an empty string.
        return a ? a.value() : fallback;
    }

    template <typename Map>
    void unique(const pugi::xml_node& n, const Map& m, int id) const {
        // Must run before the element is stored, because the assignment through [] would silently
        // replace the earlier one.
        if (m.count(id)) fail(n, std::string("a second <") + n.name() + "> with id " + std::to_string(id));
    }

private:
    std::string path_, text_;
};

constexpr int kMaxSide = 4096;
// Limits frames times width, or tiles times tile width: four frames of 4096 just fit, and so do
// 512 tiles of the default 32.
constexpr int kMaxStrip = 16384;

}  // namespace

ResourceSet readResources(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ResourceError(path + ": cannot be opened");
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    // Made before parsing so that a syntax error can also be given a line number.
    Reader r(path, text);

    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed)
        throw ResourceError(path + ":" + std::to_string(r.lineOf(parsed.offset)) + ": " + parsed.description());
    const pugi::xml_node root = doc.child("resources");
    if (!root) throw ResourceError(path + ": the root element is not <resources>");

    ResourceSet set;
    for (const pugi::xml_node& n : root.children()) {
        // Stray text between elements is a node too, but has no name or attributes to read.
        if (n.type() != pugi::node_element) continue;
        const std::string kind = n.name();
        if (kind == "actortype") {
            const int id = r.number(n, "id", true, 0, 0, 1000000);
            set.actorTypeNames[id] = r.text(n, "name");
        } else if (kind == "sprite") {
            SpriteDef s;
            s.id = r.number(n, "id", true, 0, 0, 1000000);
            r.unique(n, set.sprites, s.id);
            for (const pugi::xml_node& a : n.children("animation")) {
                AnimationDef d;
                d.id = r.text(a, "id");
                if (d.id.empty()) r.fail(a, "<animation> lacks the attribute id");
                // Animations are looked up by id, yet kept in a list in file order, so duplicates
                // are searched for by hand.
                for (const auto& other : s.animations)
                    if (other.id == d.id) r.fail(a, "a second animation with id " + d.id + " in sprite " + std::to_string(s.id));
                d.name = r.text(a, "name", d.id);
                d.frameCount = r.number(a, "frames", false, 1, 1, 256);
                d.width = r.number(a, "width", true, 0, 1, kMaxSide);
                d.height = r.number(a, "height", true, 0, 1, kMaxSide);
                // Cannot overflow an int, since both factors were range-checked above: at most 256
                // * 4096.
                if (d.frameCount * d.width > kMaxStrip)
                    r.fail(a, "the frame strip would be wider than " + std::to_string(kMaxStrip) + " pixels");
                s.animations.push_back(std::move(d));
            }
            if (s.animations.empty()) r.fail(n, "sprite " + std::to_string(s.id) + " has no <animation>");
            // The key is safe to read here, as std::move only casts and the id is a plain number.
            set.sprites[s.id] = std::move(s);
        } else if (kind == "background") {
            BackgroundDef b;
            b.id = r.number(n, "id", true, 0, 0, 1000000);
            r.unique(n, set.backgrounds, b.id);
            b.name = r.text(n, "name");
            b.frames = r.number(n, "frames", false, 1, 1, 64);
            b.width = r.number(n, "width", true, 0, 1, kMaxSide);
            b.height = r.number(n, "height", true, 0, 1, kMaxSide);
            set.backgrounds[b.id] = b;
        } else if (kind == "tileset") {
            TilesetDef t;
            t.id = r.number(n, "id", true, 0, 0, 1000000);
            r.unique(n, set.tilesets, t.id);
            t.tileWidth = r.number(n, "tileWidth", false, 32, 1, 512);
            t.tileHeight = r.number(n, "tileHeight", false, 32, 1, 512);
            t.tileCount = r.number(n, "tiles", true, 0, 1, 512);
            if (t.tileCount * t.tileWidth > kMaxStrip)
                r.fail(n, "the tile strip would be wider than " + std::to_string(kMaxStrip) + " pixels");
            const std::string solid = r.text(n, "solid");
            std::stringstream ss(solid);
            std::string item;
            while (std::getline(ss, item, ',')) {
                // Spaces are dropped first, so "1, 0,1" gives true, false, true. An empty item, as
                // in "1,,0", is rejected, while a missing attribute leaves the list empty.
                item.erase(std::remove_if(item.begin(), item.end(), [](char c) { return c == ' '; }), item.end());
                if (item != "0" && item != "1") r.fail(n, "solid=\"" + solid + "\" must be a comma list of 0 and 1");
                t.solid.push_back(item == "1");
            }
            set.tilesets[t.id] = std::move(t);
        } else if (kind == "font") {
            FontDef f;
            f.id = r.number(n, "id", true, 0, 0, 1000000);
            r.unique(n, set.fonts, f.id);
            f.name = r.text(n, "name");
            set.fonts[f.id] = f;
        } else if (kind == "sound") {
            SoundDef s;
            s.id = r.number(n, "id", true, 0, 0, 1000000);
            r.unique(n, set.sounds, s.id);
            s.name = r.text(n, "name");
            s.folder = r.text(n, "folder", "sfx");
            s.type = r.text(n, "type", "wav");
            // An explicit folder="" fails here, because the sfx default covers only a missing
            // attribute.
            if (s.folder != "sfx" && s.folder != "music")
                r.fail(n, "sound folder \"" + s.folder + "\" must be sfx or music");
            set.sounds[s.id] = s;
        }
    }
    return set;
}

}  // namespace tarvex::gen
