#include "engine/data/XmlGameData.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarvex {
namespace {

// ---------------------------------------------------------------------------
// Files and error messages

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

[[noreturn]] void failFile(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

[[noreturn]] void failLine(const std::string& path, int line, const std::string& what) {
    if (line <= 0) failFile(path, what);
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// Reads a whole file into `out`. Returns false when there is no such file; any
// other trouble (a folder, a read error) throws.
bool readFile(const std::string& path, std::string& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return false;
    if (ec) failFile(path, "cannot read file (" + ec.message() + ")");
    if (!fs::is_regular_file(st)) failFile(path, "not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) failFile(path, "cannot open file");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0) failFile(path, "cannot read file");
    out.resize(static_cast<size_t>(size));
    if (size > 0 && !in.read(out.data(), size)) failFile(path, "cannot read file");
    return true;
}

bool startsWithBom(const std::string& text) {
    return text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
           static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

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

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::optional<int> parseInt(std::string_view s) {
    int v = 0;
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

std::optional<double> parseDouble(std::string_view s) {
    double v = 0;
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, v, std::chars_format::general);
    if (s.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "0x1a2b3c" or "#1a2b3c".
std::optional<std::uint32_t> parseColor(std::string_view s) {
    if (s.size() == 8 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.remove_prefix(2);
    else if (s.size() == 7 && s[0] == '#') s.remove_prefix(1);
    else return std::nullopt;
    std::uint32_t v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Splits "1, 2,3" into its trimmed items; "" gives no items.
std::vector<std::string_view> splitList(std::string_view s) {
    std::vector<std::string_view> items;
    if (trim(s).empty()) return items;
    size_t start = 0;
    while (true) {
        const size_t comma = s.find(',', start);
        items.push_back(trim(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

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

    int integer(const char* name, std::optional<int> def = std::nullopt, int min = INT_MIN) const {
        const pugi::xml_attribute a = def ? attr(name) : need(name);
        if (!a) return *def;
        const std::optional<int> v = parseInt(a.value());
        if (!v) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " is not a whole number");
        if (*v < min) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " must be at least " + std::to_string(min));
        return *v;
    }

    double number(const char* name, std::optional<double> def = std::nullopt,
                  double min = -std::numeric_limits<double>::infinity()) const {
        const pugi::xml_attribute a = def ? attr(name) : need(name);
        if (!a) return *def;
        const std::optional<double> v = parseDouble(a.value());
        if (!v) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " is not a number");
        if (*v < min) fail(a, std::string(name) + "=" + inQuotes(a.value()) + " must not be negative");
        return *v;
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

void noChildren(const Elem& e) {
    eachChild(e, {}, [](const Elem&) {});
}

Elem rootElement(const XmlFile& file, std::string_view name) {
    pugi::xml_node root;
    for (pugi::xml_node c = file.doc().first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (root) Elem(file, c).fail("more than one root element");
        root = c;
    }
    if (!root) failFile(file.path(), "no root element");
    const Elem e(file, root);
    if (e.tag() != name) e.fail("the root element must be <" + std::string(name) + ">, not " + e.tagText());
    return e;
}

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

struct ValueTypeName {
    std::string_view name;
    DataValue::Type type;
};
constexpr std::array<ValueTypeName, 10> kValueTypes{{
    {"number", DataValue::Type::Number},
    {"boolean", DataValue::Type::Boolean},
    {"text", DataValue::Type::Text},
    {"none", DataValue::Type::Null},
    {"actortype", DataValue::Type::ActorType},
    {"actor", DataValue::Type::Actor},
    {"group", DataValue::Type::Group},
    {"region", DataValue::Type::Region},
    {"scene", DataValue::Type::Scene},
    {"list", DataValue::Type::List},
}};

// Reads type="..." value="..." of an <attr> or <item>.
DataValue readValue(const Elem& e, std::vector<PendingRef>& refs) {
    const pugi::xml_attribute typeAttr = e.need("type");
    const std::string_view typeName = typeAttr.value();
    const auto known = std::find_if(kValueTypes.begin(), kValueTypes.end(),
                                    [&](const ValueTypeName& t) { return t.name == typeName; });
    if (known == kValueTypes.end()) e.fail(typeAttr, "unknown value type " + inQuotes(typeName));
    const DataValue::Type type = known->type;
    const pugi::xml_attribute valueAttr = e.attr("value");
    const std::string_view value = valueAttr.value();

    DataValue v;
    v.type = type;
    if (type == DataValue::Type::List) {
        if (valueAttr) e.fail(valueAttr, "a list takes <item> elements, not a value");
        eachChild(e, {"item"}, [&](const Elem& item) {
            item.allow({"type", "value"});
            v.items.push_back(readValue(item, refs));
        });
        return v;
    }
    noChildren(e);
    if (type == DataValue::Type::Null) {
        if (valueAttr) e.fail(valueAttr, "a none value takes no value");
        return v;
    }
    if (type == DataValue::Type::Text) {
        v.text = value;
        return v;
    }
    if (!valueAttr) e.fail("a " + std::string(typeName) + " value needs value=\"...\"");
    switch (type) {
        case DataValue::Type::Number: {
            const std::optional<double> n = parseDouble(value);
            if (!n) e.fail(valueAttr, "value " + inQuotes(value) + " is not a number");
            v.number = *n;
            return v;
        }
        case DataValue::Type::Boolean:
            if (value == "true") v.boolean = true;
            else if (value == "false") v.boolean = false;
            else e.fail(valueAttr, "value " + inQuotes(value) + " is not true or false");
            return v;
        default: {
            const std::optional<int> id = parseInt(value);
            if (!id) e.fail(valueAttr, "value " + inQuotes(value) + " is not a whole number (an id)");
            v.ref = *id;
            const int l = e.file().lineOf(valueAttr.name());
            refs.push_back({type, *id, e.file().path(), l > 0 ? l : e.line()});
            return v;
        }
    }
}

// <attr name=".." type=".." value=".."/>; `names` catches a name given twice in one list.
AttributeValueDef readAttr(const Elem& e, Unique<std::string>& names, std::vector<PendingRef>& refs) {
    e.allow({"name", "type", "value"});
    AttributeValueDef a;
    a.name = e.word("name");
    names.add(a.name, e, "attribute " + inQuotes(a.name));
    a.value = readValue(e, refs);
    return a;
}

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
               const std::unordered_set<int>* actors, const std::unordered_set<int>* regions) {
    for (const PendingRef& r : refs) {
        const std::string id = std::to_string(r.id);
        switch (r.type) {
            case DataValue::Type::ActorType:
                if (!game.actorTypes.count(r.id)) failLine(r.path, r.line, "unknown actor type " + id);
                break;
            case DataValue::Type::Group:
                if (!index.groups.count(r.id)) failLine(r.path, r.line, "unknown group " + id);
                break;
            case DataValue::Type::Scene:
                if (!index.scenes.count(r.id)) failLine(r.path, r.line, "unknown scene " + id);
                break;
            case DataValue::Type::Actor:
                if (actors && !actors->count(r.id)) failLine(r.path, r.line, "no actor " + id + " in this scene");
                break;
            case DataValue::Type::Region:
                if (regions && !regions->count(r.id)) failLine(r.path, r.line, "no region " + id + " in this scene");
                break;
            default:
                break;
        }
    }
}

// <behavior name=".." class=".." enabled=".."> with <attr> values; the class must be
// listed in behaviors.xml with the given kind ("actor" or "scene").
BehaviourDef readBehaviour(const Elem& e, std::string_view kind, const GameIndex& index,
                           std::vector<PendingRef>& refs) {
    e.allow({"name", "class", "enabled"});
    const pugi::xml_attribute classAttr = e.need("class");
    const auto it = index.behaviourByClass.find(classAttr.value());
    if (it == index.behaviourByClass.end())
        e.fail(classAttr, "unknown behaviour class " + inQuotes(classAttr.value()) + " (not in behaviors.xml)");
    const BehaviourInfo& info = *it->second;
    if (info.kind != kind)
        e.fail(classAttr, inQuotes(info.className) + " is " + (info.kind == "actor" ? "an actor" : "a scene") +
                              " behaviour in behaviors.xml, not " + (kind == "actor" ? "an actor" : "a scene") +
                              " behaviour");
    BehaviourDef b;
    b.className = info.className;
    b.name = e.text("name", info.name);
    if (b.name.empty()) e.fail(e.attr("name"), "'name' must not be empty");
    b.enabled = e.flag("enabled", true);
    Unique<std::string> names;
    eachChild(e, {"attr"}, [&](const Elem& a) { b.attributes.push_back(readAttr(a, names, refs)); });
    return b;
}

// ---------------------------------------------------------------------------
// game.xml, scenes.xml, behaviors.xml

void readGameFile(const XmlFile& file, GameDef& g, std::vector<PendingRef>& refs) {
    const Elem root = rootElement(file, "game");
    root.allow({"width", "height", "gravityX", "gravityY"});
    g.width = root.integer("width", 832, 1);
    g.height = root.integer("height", 576, 1);
    g.gravityX = root.number("gravityX", 0.0);
    g.gravityY = root.number("gravityY", 0.0);
    Once sections;
    eachChild(root, {"attributes", "groups", "collisions", "settings"}, [&](const Elem& sec) {
        sections.add(sec, root);
        sec.allow({});
        if (sec.tag() == "attributes") {
            Unique<std::string> names;
            eachChild(sec, {"attr"}, [&](const Elem& e) {
                AttributeValueDef a = readAttr(e, names, refs);
                g.attributes.push_back({std::move(a.name), std::move(a.value)});
            });
        } else if (sec.tag() == "groups") {
            Unique<int> ids;
            eachChild(sec, {"group"}, [&](const Elem& e) {
                e.allow({"id", "name"});
                noChildren(e);
                GroupDef gr;
                gr.id = e.integer("id");
                gr.name = e.word("name");
                ids.add(gr.id, e, "group id " + std::to_string(gr.id));
                g.groups.push_back(std::move(gr));
            });
        } else if (sec.tag() == "collisions") {
            Unique<long long> pairs;
            eachChild(sec, {"pair"}, [&](const Elem& e) {
                e.allow({"a", "b", "solid"});
                noChildren(e);
                CollisionRule rule;
                rule.groupA = e.integer("a");
                rule.groupB = e.integer("b");
                rule.solid = e.flag("solid", true);
                const long long lo = std::min(rule.groupA, rule.groupB), hi = std::max(rule.groupA, rule.groupB);
                pairs.add(lo * (1LL << 32) + hi, e,
                          "pair of groups " + std::to_string(lo) + " and " + std::to_string(hi));
                // The groups may be listed after the collisions: checked at the end.
                refs.push_back({DataValue::Type::Group, rule.groupA, file.path(), file.lineOf(e.attr("a").name())});
                refs.push_back({DataValue::Type::Group, rule.groupB, file.path(), file.lineOf(e.attr("b").name())});
                g.collisions.push_back(rule);
            });
        } else {
            Unique<std::string> names;
            eachChild(sec, {"setting"}, [&](const Elem& e) {
                e.allow({"name", "value"});
                noChildren(e);
                std::string name = e.word("name");
                names.add(name, e, "setting " + inQuotes(name));
                g.settings[std::move(name)] = e.text("value", "");
            });
        }
    });
}

void readScenesFile(const XmlFile& file, GameDef& g) {
    const Elem root = rootElement(file, "scenes");
    root.allow({});
    Unique<int> ids;
    Unique<std::string> names;
    eachChild(root, {"scene"}, [&](const Elem& e) {
        e.allow({"id", "name"});
        noChildren(e);
        SceneInfo s;
        s.id = e.integer("id");
        s.name = e.word("name");
        ids.add(s.id, e, "scene id " + std::to_string(s.id));
        names.add(s.name, e, "scene name " + inQuotes(s.name));
        g.scenes.push_back(std::move(s));
    });
}

void readBehavioursFile(const XmlFile& file, GameDef& g) {
    const Elem root = rootElement(file, "behaviors");
    root.allow({});
    Unique<int> ids;
    Unique<std::string> classes;
    eachChild(root, {"behavior"}, [&](const Elem& e) {
        e.allow({"id", "class", "name", "kind"});
        noChildren(e);
        BehaviourInfo b;
        b.id = e.integer("id");
        b.className = e.word("class");
        b.name = e.word("name");
        const pugi::xml_attribute kind = e.need("kind");
        b.kind = kind.value();
        if (b.kind != "actor" && b.kind != "scene")
            e.fail(kind, "kind=" + inQuotes(b.kind) + " is not actor or scene");
        ids.add(b.id, e, "behaviour id " + std::to_string(b.id));
        classes.add(b.className, e, "behaviour class " + inQuotes(b.className));
        g.behaviours.push_back(std::move(b));
    });
}

// ---------------------------------------------------------------------------
// resources.xml

ShapeDef readShape(const Elem& e) {
    ShapeDef s;
    const pugi::xml_attribute kind = e.need("kind");
    const std::string_view k = kind.value();
    if (k == "box") {
        e.allow({"kind", "x", "y", "width", "height", "sensor"});
        s.kind = ShapeDef::Kind::Box;
        s.width = e.number("width", std::nullopt, 0.0);
        s.height = e.number("height", std::nullopt, 0.0);
    } else if (k == "circle") {
        e.allow({"kind", "x", "y", "radius", "sensor"});
        s.kind = ShapeDef::Kind::Circle;
        s.radius = e.number("radius", std::nullopt, 0.0);
    } else {
        e.fail(kind, "unknown shape kind " + inQuotes(k) + " (box or circle)");
    }
    s.x = e.number("x", 0.0);
    s.y = e.number("y", 0.0);
    s.sensor = e.flag("sensor", false);
    noChildren(e);
    return s;
}

AnimationDef readAnimation(const Elem& e) {
    e.allow({"id", "name", "frames", "width", "height", "durations", "loop"});
    AnimationDef a;
    a.id = e.word("id");
    a.name = e.word("name");
    a.frameCount = e.integer("frames", 1, 1);
    a.width = e.integer("width", std::nullopt, 1);
    a.height = e.integer("height", std::nullopt, 1);
    if (const pugi::xml_attribute d = e.attr("durations")) {
        for (std::string_view item : splitList(d.value())) {
            const std::optional<int> ms = parseInt(item);
            if (!ms || *ms < 1) e.fail(d, "durations: " + inQuotes(item) + " is not a whole number of at least 1");
            a.durationsMs.push_back(*ms);
        }
        const size_t n = a.durationsMs.size();
        if (n != 1 && n != static_cast<size_t>(a.frameCount))
            e.fail(d, "durations gives " + std::to_string(n) + " values for " + std::to_string(a.frameCount) +
                          " frames (give one, or one per frame)");
    } else if (a.frameCount > 1) {
        e.fail("an animation of " + std::to_string(a.frameCount) + " frames needs durations");
    } else {
        a.durationsMs.push_back(100);
    }
    a.loop = e.flag("loop", true);
    Once once;
    eachChild(e, {"shape"}, [&](const Elem& s) {
        once.add(s, e);
        a.shape = readShape(s);
    });
    return a;
}

SpriteDef readSprite(const Elem& e) {
    e.allow({"id"});
    SpriteDef s;
    s.id = e.integer("id");
    Unique<std::string> ids, names;
    eachChild(e, {"animation"}, [&](const Elem& a) {
        AnimationDef anim = readAnimation(a);
        ids.add(anim.id, a, "animation id " + inQuotes(anim.id));
        names.add(anim.name, a, "animation name " + inQuotes(anim.name));
        s.animations.push_back(std::move(anim));
    });
    return s;
}

BodyDef readBody(const Elem& e) {
    e.allow({"kind", "fixedRotation", "gravity", "sensor", "friction", "restitution", "density", "damping",
             "alwaysSimulate", "bullet"});
    noChildren(e);
    BodyDef b;
    const pugi::xml_attribute kind = e.need("kind");
    const std::string_view k = kind.value();
    if (k == "none") b.kind = BodyDef::Kind::None;
    else if (k == "dynamic") b.kind = BodyDef::Kind::Dynamic;
    else if (k == "static") b.kind = BodyDef::Kind::Static;
    else if (k == "kinematic") b.kind = BodyDef::Kind::Kinematic;
    else e.fail(kind, "unknown body kind " + inQuotes(k) + " (none, dynamic, static or kinematic)");
    b.fixedRotation = e.flag("fixedRotation", b.fixedRotation);
    b.gravity = e.flag("gravity", b.gravity);
    b.sensor = e.flag("sensor", b.sensor);
    b.alwaysSimulate = e.flag("alwaysSimulate", b.alwaysSimulate);
    b.bullet = e.flag("bullet", b.bullet);
    b.friction = e.number("friction", b.friction);
    b.restitution = e.number("restitution", b.restitution);
    b.density = e.number("density", b.density, 0.0);
    b.linearDamping = e.number("damping", b.linearDamping, 0.0);
    return b;
}

ActorTypeDef readActorType(const Elem& e, const GameDef& g, const GameIndex& index, std::vector<PendingRef>& refs) {
    e.allow({"id", "name", "sprite", "group", "animation", "script"});
    ActorTypeDef t;
    t.id = e.integer("id");
    t.name = e.word("name");
    t.spriteId = e.integer("sprite");
    const auto sprite = g.sprites.find(t.spriteId);
    if (sprite == g.sprites.end()) e.fail(e.attr("sprite"), "unknown sprite " + std::to_string(t.spriteId));
    t.groupId = e.integer("group");
    if (!index.groups.count(t.groupId)) e.fail(e.attr("group"), "unknown group " + std::to_string(t.groupId));
    if (const pugi::xml_attribute anim = e.attr("animation")) {
        t.defaultAnimation = anim.value();
        if (!sprite->second.find(t.defaultAnimation))
            e.fail(anim, "sprite " + std::to_string(t.spriteId) + " has no animation " + inQuotes(t.defaultAnimation));
    } else if (!sprite->second.animations.empty()) {
        t.defaultAnimation = sprite->second.animations.front().name;
    }
    t.scriptClass = e.text("script", "scripts.ActorEvents_" + std::to_string(t.id));
    if (t.scriptClass.empty()) e.fail(e.attr("script"), "'script' must not be empty");

    Once once;
    Unique<std::string> behaviourNames;
    eachChild(e, {"body", "script", "behavior"}, [&](const Elem& c) {
        if (c.tag() == "behavior") {
            BehaviourDef b = readBehaviour(c, "actor", index, refs);
            behaviourNames.add(b.name, c, "behaviour " + inQuotes(b.name));
            t.behaviours.push_back(std::move(b));
            return;
        }
        once.add(c, e);
        if (c.tag() == "body") {
            t.body = readBody(c);
        } else {
            c.allow({});
            Unique<std::string> names;
            eachChild(c, {"attr"}, [&](const Elem& a) { t.scriptAttributes.push_back(readAttr(a, names, refs)); });
        }
    });
    return t;
}

void readResourcesFile(const XmlFile& file, GameDef& g, const GameIndex& index, std::vector<PendingRef>& refs) {
    const Elem root = rootElement(file, "resources");
    root.allow({});
    // Actor types name sprites that may come later in the file: they are read last.
    std::vector<Elem> actorTypes;
    Unique<int> sprites, backgrounds, tilesets, fonts, sounds;
    eachChild(root, {"actortype", "sprite", "background", "tileset", "font", "sound"}, [&](const Elem& e) {
        const std::string_view tag = e.tag();
        if (tag == "actortype") {
            actorTypes.push_back(e);
        } else if (tag == "sprite") {
            SpriteDef s = readSprite(e);
            sprites.add(s.id, e, "sprite id " + std::to_string(s.id));
            g.sprites.emplace(s.id, std::move(s));
        } else if (tag == "background") {
            e.allow({"id", "name", "frames", "width", "height"});
            noChildren(e);
            BackgroundDef b;
            b.id = e.integer("id");
            b.name = e.word("name");
            b.frames = e.integer("frames", 1, 1);
            b.width = e.integer("width", std::nullopt, 1);
            b.height = e.integer("height", std::nullopt, 1);
            backgrounds.add(b.id, e, "background id " + std::to_string(b.id));
            g.backgrounds.emplace(b.id, std::move(b));
        } else if (tag == "tileset") {
            e.allow({"id", "tileWidth", "tileHeight", "tiles", "solid"});
            noChildren(e);
            TilesetDef t;
            t.id = e.integer("id");
            t.tileWidth = e.integer("tileWidth", 32, 1);
            t.tileHeight = e.integer("tileHeight", 32, 1);
            t.tileCount = e.integer("tiles", std::nullopt, 1);
            if (const pugi::xml_attribute s = e.attr("solid")) {
                for (std::string_view item : splitList(s.value())) {
                    if (item != "0" && item != "1") e.fail(s, "solid: " + inQuotes(item) + " is not 0 or 1");
                    t.solid.push_back(item == "1");
                }
                if (t.solid.size() != static_cast<size_t>(t.tileCount))
                    e.fail(s, "solid gives " + std::to_string(t.solid.size()) + " values for " +
                                  std::to_string(t.tileCount) + " tiles");
            } else {
                t.solid.assign(static_cast<size_t>(t.tileCount), true);
            }
            tilesets.add(t.id, e, "tileset id " + std::to_string(t.id));
            g.tilesets.emplace(t.id, std::move(t));
        } else if (tag == "font") {
            e.allow({"id", "name"});
            noChildren(e);
            FontDef f;
            f.id = e.integer("id");
            f.name = e.word("name");
            fonts.add(f.id, e, "font id " + std::to_string(f.id));
            g.fonts.emplace(f.id, std::move(f));
        } else {
            e.allow({"id", "name", "folder", "type"});
            noChildren(e);
            SoundDef s;
            s.id = e.integer("id");
            s.name = e.word("name");
            s.folder = e.text("folder", "sfx");
            if (s.folder != "sfx" && s.folder != "music")
                e.fail(e.attr("folder"), "folder=" + inQuotes(s.folder) + " is not sfx or music");
            s.type = e.text("type", "wav");
            if (s.type.empty()) e.fail(e.attr("type"), "'type' must not be empty");
            sounds.add(s.id, e, "sound id " + std::to_string(s.id));
            g.sounds.emplace(s.id, std::move(s));
        }
    });
    Unique<int> typeIds;
    for (const Elem& e : actorTypes) {
        ActorTypeDef t = readActorType(e, g, index, refs);
        typeIds.add(t.id, e, "actor type id " + std::to_string(t.id));
        g.actorTypes.emplace(t.id, std::move(t));
    }
}

// ---------------------------------------------------------------------------
// scene-N.xml and scene-N.scn

class SceneReader {
public:
    SceneReader(const XmlFile& file, const GameDef& game, const GameIndex& index, SceneDef& scene)
        : file_(file), game_(game), index_(index), scene_(scene) {
        legend_.fill(-2);
    }

    // Reads the scene file; `tiles` is the <tiles> element, if any, whose grid is
    // read from the .scn file afterwards.
    void read(const SceneInfo& info) {
        const Elem root = rootElement(file_, "scene");
        root.allow({"id", "name", "width", "height", "gravityX", "gravityY", "color"});
        if (const pugi::xml_attribute id = root.attr("id"); id && root.integer("id") != info.id)
            root.fail(id, "id=" + inQuotes(id.value()) + " but this is the file of scene " + std::to_string(info.id));
        if (const pugi::xml_attribute name = root.attr("name"); name && info.name != name.value())
            root.fail(name, "name=" + inQuotes(name.value()) + " but scenes.xml calls scene " +
                                std::to_string(info.id) + " " + inQuotes(info.name));
        scene_.id = info.id;
        scene_.name = info.name;
        scene_.width = root.integer("width", game_.width, 1);
        scene_.height = root.integer("height", game_.height, 1);
        scene_.gravityX = root.number("gravityX", game_.gravityX);
        scene_.gravityY = root.number("gravityY", game_.gravityY);
        if (const pugi::xml_attribute c = root.attr("color")) {
            const std::optional<std::uint32_t> color = parseColor(c.value());
            if (!color) root.fail(c, "color=" + inQuotes(c.value()) + " is not a colour like 0x1a2b3c or #1a2b3c");
            scene_.color = *color;
        }

        // The sections may come in any order; layers are needed by the others.
        std::optional<Elem> layers, placement, tiles, actors, regions, behaviours, points;
        Once once;
        eachChild(root, {"layers", "placement", "tiles", "actors", "regions", "behaviors", "points"},
                  [&](const Elem& sec) {
                      once.add(sec, root);
                      const std::string_view t = sec.tag();
                      if (t == "layers") layers = sec;
                      else if (t == "placement") placement = sec;
                      else if (t == "tiles") tiles = sec;
                      else if (t == "actors") actors = sec;
                      else if (t == "regions") regions = sec;
                      else if (t == "behaviors") behaviours = sec;
                      else points = sec;
                  });
        if (layers) readLayers(*layers);
        if (scene_.layers.empty()) root.fail("a scene needs <layers> with at least one <layer>");
        if (!placement) root.fail("a scene needs <placement front=\"..\" middle=\"..\" back=\"..\"/>");
        readPlacement(*placement);
        if (tiles) readTiles(*tiles);
        if (regions) readRegions(*regions);
        if (actors) readActors(*actors);
        if (behaviours) {
            behaviours->allow({});
            Unique<std::string> names;
            eachChild(*behaviours, {"behavior"}, [&](const Elem& e) {
                BehaviourDef b = readBehaviour(e, "scene", index_, refs_);
                names.add(b.name, e, "behaviour " + inQuotes(b.name));
                scene_.behaviours.push_back(std::move(b));
            });
        }
        if (points) readPoints(*points);
        checkRefs(refs_, game_, index_, &actorIds_, &regionIds_);
    }

    bool hasTiles() const { return tilesLine_ > 0; }
    int tilesLine() const { return tilesLine_; }

    // Reads the grid of scene-N.scn into the tile layer.
    void readGrid(const std::string& path, const std::string& text) {
        std::vector<std::vector<int>> rows;
        size_t lastContentRow = 0;  // rows after the last non-blank one are dropped
        size_t pos = startsWithBom(text) ? 3 : 0;
        int lineNo = 0;
        while (pos < text.size()) {
            ++lineNo;
            size_t end = text.find('\n', pos);
            if (end == std::string::npos) end = text.size();
            std::string_view line(text.data() + pos, end - pos);
            pos = end + 1;
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
                line.remove_suffix(1);
            if (!line.empty() && line.front() == ';') continue;
            if (!line.empty() && !hasTiles())
                failLine(path, lineNo, "a tile grid, but " + file_.path() + " has no <tiles>");
            std::vector<int>& row = rows.emplace_back();
            row.reserve(line.size());
            for (size_t col = 0; col < line.size(); ++col) {
                const unsigned char c = static_cast<unsigned char>(line[col]);
                if (c == '.') {
                    row.push_back(-1);
                    continue;
                }
                const int tile = legend_[c];
                if (tile < 0) {
                    const std::string shown = (c >= ' ' && c < 0x7f) ? inQuotes(std::string(1, static_cast<char>(c)))
                                                                   : "byte " + std::to_string(c);
                    failLine(path, lineNo,
                             "unknown tile character " + shown + " in column " + std::to_string(col + 1) +
                                 " (not in the <legend> of " + file_.path() + ")");
                }
                row.push_back(tile);
            }
            if (!row.empty()) lastContentRow = rows.size();
        }
        if (!hasTiles()) return;
        rows.resize(lastContentRow);
        TileLayerDef& layer = scene_.tileLayers.front();
        layer.rows = static_cast<int>(rows.size());
        size_t columns = 0;
        for (const auto& r : rows) columns = std::max(columns, r.size());
        layer.columns = static_cast<int>(columns);
        layer.cells.assign(columns * rows.size(), -1);
        for (size_t r = 0; r < rows.size(); ++r)
            std::copy(rows[r].begin(), rows[r].end(), layer.cells.begin() + static_cast<std::ptrdiff_t>(r * columns));
    }

private:
    void readLayers(const Elem& sec) {
        sec.allow({});
        Unique<int> ids;
        eachChild(sec, {"layer"}, [&](const Elem& e) {
            e.allow({"id", "name", "backgrounds"});
            noChildren(e);
            LayerDef l;
            l.id = e.integer("id");
            l.name = e.word("name");
            if (const pugi::xml_attribute b = e.attr("backgrounds")) {
                for (std::string_view item : splitList(b.value())) {
                    const std::optional<int> id = parseInt(item);
                    if (!id) e.fail(b, "backgrounds: " + inQuotes(item) + " is not a whole number");
                    if (!game_.backgrounds.count(*id)) e.fail(b, "unknown background " + std::to_string(*id));
                    l.backgrounds.push_back(*id);
                }
            }
            ids.add(l.id, e, "layer id " + std::to_string(l.id));
            layerIds_.insert(l.id);
            scene_.layers.push_back(std::move(l));
        });
    }

    int layerRef(const Elem& e, const char* name) const {
        const int id = e.integer(name);
        if (!layerIds_.count(id)) e.fail(e.attr(name), "unknown layer " + std::to_string(id));
        return id;
    }

    void readPlacement(const Elem& e) {
        e.allow({"front", "middle", "back"});
        noChildren(e);
        scene_.frontLayer = layerRef(e, "front");
        scene_.middleLayer = layerRef(e, "middle");
        scene_.backLayer = layerRef(e, "back");
    }

    void readTiles(const Elem& e) {
        e.allow({"layer", "tileset"});
        TileLayerDef t;
        t.layerId = layerRef(e, "layer");
        t.tilesetId = e.integer("tileset");
        const auto tileset = game_.tilesets.find(t.tilesetId);
        if (tileset == game_.tilesets.end()) e.fail(e.attr("tileset"), "unknown tileset " + std::to_string(t.tilesetId));
        legend_.fill(-2);
        Unique<char> chars;
        eachChild(e, {"legend"}, [&](const Elem& l) {
            l.allow({"char", "tile"});
            noChildren(l);
            const pugi::xml_attribute ch = l.need("char");
            const std::string_view c = ch.value();
            if (c.size() != 1 || c[0] <= ' ' || c[0] >= 0x7f || c[0] == '.' || c[0] == ';')
                l.fail(ch, "char=" + inQuotes(c) + " must be one printable character other than '.' and ';'");
            const int tile = l.integer("tile", std::nullopt, 0);
            if (tile >= tileset->second.tileCount)
                l.fail(l.attr("tile"), "tile " + std::to_string(tile) + " is beyond the " +
                                           std::to_string(tileset->second.tileCount) + " tiles of tileset " +
                                           std::to_string(t.tilesetId));
            chars.add(c[0], l, "legend character " + inQuotes(c));
            legend_[static_cast<unsigned char>(c[0])] = tile;
        });
        tilesLine_ = e.line() > 0 ? e.line() : 1;
        scene_.tileLayers.push_back(std::move(t));
    }

    void readRegions(const Elem& sec) {
        sec.allow({});
        eachChild(sec, {"region"}, [&](const Elem& e) {
            e.allow({"id", "name", "x", "y", "width", "height"});
            noChildren(e);
            RegionDef r;
            r.id = e.integer("id");
            r.name = e.word("name");
            r.x = e.number("x");
            r.y = e.number("y");
            r.width = e.number("width", std::nullopt, 0.0);
            r.height = e.number("height", std::nullopt, 0.0);
            regionLines_.add(r.id, e, "region id " + std::to_string(r.id));
            regionIds_.insert(r.id);
            scene_.regions.push_back(std::move(r));
        });
    }

    void readActors(const Elem& sec) {
        sec.allow({});
        Unique<int> ids;
        eachChild(sec, {"actor"}, [&](const Elem& e) {
            e.allow({"id", "type", "x", "y", "layer", "animation"});
            SceneActorDef a;
            a.sceneActorId = e.integer("id");
            ids.add(a.sceneActorId, e, "actor id " + std::to_string(a.sceneActorId));
            a.typeId = e.integer("type");
            const auto type = game_.actorTypes.find(a.typeId);
            if (type == game_.actorTypes.end()) e.fail(e.attr("type"), "unknown actor type " + std::to_string(a.typeId));
            a.x = e.number("x");
            a.y = e.number("y");
            a.layerId = layerRef(e, "layer");
            a.animation = e.text("animation", "");
            if (!a.animation.empty()) {
                const auto sprite = game_.sprites.find(type->second.spriteId);
                if (sprite == game_.sprites.end() || !sprite->second.find(a.animation))
                    e.fail(e.attr("animation"), "actor type " + std::to_string(a.typeId) + " has no animation " +
                                                    inQuotes(a.animation));
            }
            Unique<std::string> behaviourNames;
            Unique<std::string> overridden;
            eachChild(e, {"behavior", "set"}, [&](const Elem& c) {
                if (c.tag() == "behavior") {
                    BehaviourDef b = readBehaviour(c, "actor", index_, refs_);
                    behaviourNames.add(b.name, c, "behaviour " + inQuotes(b.name));
                    a.behaviours.push_back(std::move(b));
                    return;
                }
                c.allow({"behavior"});
                const std::string behaviour = c.text("behavior", "");
                if (!behaviour.empty()) {
                    const auto& list = type->second.behaviours;
                    if (std::none_of(list.begin(), list.end(), [&](const BehaviourDef& b) { return b.name == behaviour; }))
                        c.fail(c.attr("behavior"), "actor type " + std::to_string(a.typeId) + " has no behaviour " +
                                                       inQuotes(behaviour));
                }
                Unique<std::string> names;  // one <set> may not name an attribute twice
                eachChild(c, {"attr"}, [&](const Elem& at) {
                    AttributeValueDef v = readAttr(at, names, refs_);
                    overridden.add(behaviour + '\n' + v.name, at,
                                   "value for " + inQuotes(v.name) + " of " +
                                       (behaviour.empty() ? std::string("the event script") : inQuotes(behaviour)));
                    a.overrides.push_back({behaviour, std::move(v)});
                });
            });
            actorIds_.insert(a.sceneActorId);
            scene_.actors.push_back(std::move(a));
        });
    }

    void readPoints(const Elem& sec) {
        sec.allow({});
        Unique<std::string> names;
        eachChild(sec, {"point"}, [&](const Elem& e) {
            e.allow({"name", "x", "y"});
            noChildren(e);
            PointDef p;
            p.name = e.word("name");
            names.add(p.name, e, "point " + inQuotes(p.name));
            p.x = e.number("x");
            p.y = e.number("y");
            scene_.points.push_back(std::move(p));
        });
    }

    const XmlFile& file_;
    const GameDef& game_;
    const GameIndex& index_;
    SceneDef& scene_;
    std::vector<PendingRef> refs_;
    std::unordered_set<int> layerIds_, actorIds_, regionIds_;
    Unique<int> regionLines_;
    std::array<int, 256> legend_{};  // tile index per character, -2 for none
    int tilesLine_ = 0;
};

}  // namespace

XmlGameData::XmlGameData(std::string folder) : folder_(std::move(folder)) {
    std::vector<PendingRef> refs;
    {
        const XmlFile file(joinPath(folder_, "game.xml"));
        readGameFile(file, game_, refs);
    }
    {
        const XmlFile file(joinPath(folder_, "scenes.xml"));
        readScenesFile(file, game_);
    }
    {
        const XmlFile file(joinPath(folder_, "behaviors.xml"));
        readBehavioursFile(file, game_);
    }
    const GameIndex index(game_);
    {
        const XmlFile file(joinPath(folder_, "resources.xml"));
        readResourcesFile(file, game_, index, refs);
    }
    checkRefs(refs, game_, index, nullptr, nullptr);
}

std::shared_ptr<const SceneDef> XmlGameData::loadScene(int id) {
    const auto info = std::find_if(game_.scenes.begin(), game_.scenes.end(),
                                   [&](const SceneInfo& s) { return s.id == id; });
    if (info == game_.scenes.end())
        failFile(joinPath(folder_, "scenes.xml"), "no scene with id " + std::to_string(id));

    const std::string base = joinPath(folder_, "scene-" + std::to_string(id));
    auto scene = std::make_shared<SceneDef>();
    const GameIndex index(game_);
    const XmlFile file(base + ".xml");
    SceneReader reader(file, game_, index, *scene);
    reader.read(*info);

    const std::string gridPath = base + ".scn";
    std::string grid;
    if (readFile(gridPath, grid)) {
        reader.readGrid(gridPath, grid);
    } else if (reader.hasTiles()) {
        failFile(gridPath, "file not found (the scene has <tiles> at " + file.path() + ":" +
                               std::to_string(reader.tilesLine()) + ")");
    }
    return scene;
}

}  // namespace tarvex
