#pragma once
// The helpers shared by the readers of the data files: files and error messages,
// text to numbers, elements with checked attribute readers, and attribute values
// with the references they make. Internal to engine/data.

#include <pugixml.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/GameData.h"

namespace tarvex {
namespace xmldata {

// ---------------------------------------------------------------------------
// Files and error messages

std::string joinPath(const std::string& folder, const std::string& name);
[[noreturn]] void failFile(const std::string& path, const std::string& what);
[[noreturn]] void failLine(const std::string& path, int line, const std::string& what);

// Reads a whole file into `out`. Returns false when there is no such file; any
// other trouble (a folder, a read error) throws.
bool readFile(const std::string& path, std::string& out);

bool startsWithBom(const std::string& text);

// One XML data file in memory: its text (parsed in place, so every name and value
// pugixml hands out points into it), where each line starts, and the document.
class XmlFile {
public:
    explicit XmlFile(std::string path) : path_(std::move(path)) {
        if (!readFile(path_, text_)) failFile(path_, "file not found");
        lineStarts_.push_back(0);
        for (size_t i = 0; i < text_.size(); ++i)
            if (text_[i] == '\n') lineStarts_.push_back(i + 1);
        const size_t skip = startsWithBom(text_) ? 3 : 0;
        const pugi::xml_parse_result result = doc_.load_buffer_inplace(
            text_.data() + skip, text_.size() - skip, pugi::parse_default, pugi::encoding_utf8);
        if (!result)
            failLine(path_, lineAt(static_cast<size_t>(result.offset) + skip),
                     std::string("malformed XML: ") + result.description());
    }
    XmlFile(const XmlFile&) = delete;
    XmlFile& operator=(const XmlFile&) = delete;

    const std::string& path() const { return path_; }
    const pugi::xml_document& doc() const { return doc_; }

    // Line of a character that pugixml handed out; 0 when it is not in the text.
    int lineOf(const char* p) const {
        const char* begin = text_.data();
        if (p == nullptr || p < begin || p >= begin + text_.size()) return 0;
        return lineAt(static_cast<size_t>(p - begin));
    }

private:
    int lineAt(size_t offset) const {
        const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        return static_cast<int>(it - lineStarts_.begin());
    }

    std::string path_;
    std::string text_;
    std::vector<size_t> lineStarts_;
    pugi::xml_document doc_;
};

// ---------------------------------------------------------------------------
// Text to numbers

std::string_view trim(std::string_view s);
std::optional<int> parseInt(std::string_view s);
std::optional<double> parseDouble(std::string_view s);
// "0x1a2b3c" or "#1a2b3c".
std::optional<std::uint32_t> parseColor(std::string_view s);
// Splits "1, 2,3" into its trimmed items; "" gives no items.
std::vector<std::string_view> splitList(std::string_view s);
std::string inQuotes(std::string_view s);
// A number as a message shows it: 1000000, -0.5.
std::string shownNumber(double v);

// ---------------------------------------------------------------------------
// Elements

// An element of a data file with the checked readers of its attributes. Every
// fault names the file and the line of the element or attribute at fault.
class Elem {
public:
    Elem(const XmlFile& file, pugi::xml_node node) : file_(&file), node_(node) {}

    const XmlFile& file() const { return *file_; }
    pugi::xml_node node() const { return node_; }
    std::string_view tag() const { return node_.name(); }
    std::string tagText() const { return "<" + std::string(tag()) + ">"; }
    int line() const { return file_->lineOf(node_.name()); }

    [[noreturn]] void fail(const std::string& what) const { failLine(file_->path(), line(), what); }
    [[noreturn]] void fail(pugi::xml_attribute a, const std::string& what) const {
        const int l = file_->lineOf(a.name());
        failLine(file_->path(), l > 0 ? l : line(), what);
    }

    // Rejects attributes that the element does not take, and repeated ones.
    void allow(std::initializer_list<std::string_view> names) const {
        for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view n = a.name();
            if (std::find(names.begin(), names.end(), n) == names.end())
                fail(a, tagText() + " has no attribute " + inQuotes(n));
            for (pugi::xml_attribute b = node_.first_attribute(); b != a; b = b.next_attribute())
                if (n == b.name()) fail(a, "attribute " + inQuotes(n) + " given twice");
        }
    }

    bool has(const char* name) const { return static_cast<bool>(node_.attribute(name)); }
    pugi::xml_attribute attr(const char* name) const { return node_.attribute(name); }
    pugi::xml_attribute need(const char* name) const {
        const pugi::xml_attribute a = node_.attribute(name);
        if (!a) fail(tagText() + " needs attribute " + inQuotes(name));
        return a;
    }

    std::string text(const char* name) const { return need(name).value(); }
    std::string text(const char* name, const std::string& def) const {
        const pugi::xml_attribute a = attr(name);
        return a ? std::string(a.value()) : def;
    }
    // A text that must not be empty.
    std::string word(const char* name) const {
        const pugi::xml_attribute a = need(name);
        if (*a.value() == '\0') fail(a, inQuotes(name) + " must not be empty");
        return a.value();
    }

    int integer(const char* name, std::optional<int> def = std::nullopt, int min = INT_MIN, int max = INT_MAX) const {
        const pugi::xml_attribute a = def ? attr(name) : need(name);
        if (!a) return *def;
        const std::optional<int> v = parseInt(a.value());
        if (!v) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " is not a whole number");
        if (*v < min) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " must be at least " + std::to_string(min));
        if (*v > max) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " must be at most " + std::to_string(max));
        return *v;
    }

    double number(const char* name, std::optional<double> def = std::nullopt,
                  double min = -std::numeric_limits<double>::infinity(),
                  double max = std::numeric_limits<double>::infinity()) const {
        const pugi::xml_attribute a = def ? attr(name) : need(name);
        if (!a) return *def;
        const std::optional<double> v = parseDouble(a.value());
        if (!v) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " is not a number");
        if (*v < min && min == 0) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " must not be negative");
        if (*v < min || *v > max)
            fail(a, std::string(name) + "=" + inQuotes(a.value()) + " is out of range (" + shownNumber(min) + " to " +
                        shownNumber(max) + ")");
        return *v;
    }

    // A number that reaches the physics: within DataLimits::kMaxPhysicsNumber
    // either way, or from 0 when it may not be negative.
    double physicsNumber(const char* name, std::optional<double> def = std::nullopt, bool negative = true) const {
        constexpr double limit = DataLimits::kMaxPhysicsNumber;
        return number(name, def, negative ? -limit : 0.0, limit);
    }

    bool flag(const char* name, bool def) const {
        const pugi::xml_attribute a = attr(name);
        if (!a) return def;
        const std::string_view v = a.value();
        if (v == "true") return true;
        if (v == "false") return false;
        fail(a, std::string(name) + "=" + inQuotes(v) + " is not true or false");
    }

private:
    const XmlFile* file_;
    pugi::xml_node node_;
};

// Calls f for every child element, rejecting elements not in `allowed` and stray
// text. Whitespace and comments are skipped by the parser.
template <class F>
void eachChild(const Elem& parent, std::initializer_list<std::string_view> allowed, F&& f) {
    for (pugi::xml_node c = parent.node().first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            const Elem child(parent.file(), c);
            if (std::find(allowed.begin(), allowed.end(), child.tag()) == allowed.end())
                child.fail("unknown element " + child.tagText() + " in " + parent.tagText());
            f(child);
        } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            const char* p = c.value();
            while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
            const int l = parent.file().lineOf(p);
            failLine(parent.file().path(), l > 0 ? l : parent.line(), "unexpected text in " + parent.tagText());
        }
    }
}

void noChildren(const Elem& e);
Elem rootElement(const XmlFile& file, std::string_view name);

// Keeps the first line of every key, so a repeated id or name is reported with
// both places.
template <class Key>
class Unique {
public:
    void add(const Key& key, const Elem& e, const std::string& what) {
        const auto [it, fresh] = lines_.emplace(key, e.line());
        if (!fresh) e.fail("duplicate " + what + " (first at line " + std::to_string(it->second) + ")");
    }

private:
    std::unordered_map<Key, int> lines_;
};

// Sections that may appear once in their parent.
class Once {
public:
    void add(const Elem& e, const Elem& parent) {
        for (const auto& [tag, line] : seen_)
            if (tag == e.tag())
                e.fail("second " + e.tagText() + " in " + parent.tagText() + " (first at line " +
                       std::to_string(line) + ")");
        seen_.emplace_back(e.tag(), e.line());
    }

private:
    std::vector<std::pair<std::string_view, int>> seen_;
};

// ---------------------------------------------------------------------------
// Values

// A reference written in a value, checked once everything it may point at is read.
struct PendingRef {
    DataValue::Type type;
    int id;
    std::string path;
    int line;
};

// Reads type="..." value="..." of an <attr> or <item>.
DataValue readValue(const Elem& e, std::vector<PendingRef>& refs);

// <attr name=".." type=".." value=".."/>; `names` catches a name given twice in one list.
AttributeValueDef readAttr(const Elem& e, Unique<std::string>& names, std::vector<PendingRef>& refs);

// What the references of the game may point at, and the behaviours by class.
struct GameIndex {
    std::unordered_map<std::string, const BehaviourInfo*> behaviourByClass;
    std::unordered_set<int> groups;
    std::unordered_set<int> scenes;

    explicit GameIndex(const GameDef& g) {
        for (const auto& b : g.behaviours) behaviourByClass.emplace(b.className, &b);
        for (const auto& gr : g.groups) groups.insert(gr.id);
        for (const auto& s : g.scenes) scenes.insert(s.id);
    }
};

// Checks references once their targets are known. Scene actors and regions are
// checked only in a scene file (`actors` and `regions` given).
void checkRefs(const std::vector<PendingRef>& refs, const GameDef& game, const GameIndex& index,
               const std::unordered_set<int>* actors, const std::unordered_set<int>* regions);

// <behavior name=".." class=".." enabled=".."> with <attr> values; the class must be
// listed in behaviors.xml with the given kind ("actor" or "scene").
BehaviourDef readBehaviour(const Elem& e, std::string_view kind, const GameIndex& index,
                           std::vector<PendingRef>& refs);

}  // namespace xmldata
}  // namespace tarvex
