/*
 * Turns the text of data files into checked values for the readers, throwing at the first fault.
 * XmlFile loads its text through readFile, rootElement hands out the top element, and
 * readBehaviour goes down through readAttr to readValue. Ids that point at other data can't be
 * judged while reading, so they pile up in a list owned by the caller, and checkRefs tests them
 * once a GameIndex exists. Apart from a constant table of type names, nothing here keeps state
 * between calls.
 */
#include "engine/data/XmlHelpers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace tarvex {
namespace xmldata {

// ---------------------------------------------------------------------------
// Files and error messages

std::string joinPath(const std::string& folder, const std::string& name) {
    // An empty folder must not gain a slash, or "game.xml" would become "/game.xml", a path from
    // the root.
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

[[noreturn]] void failFile(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

[[noreturn]] void failLine(const std::string& path, int line, const std::string& what) {
    // A line of 0 means the position is unknown, as XmlFile::lineOf reports it, so the message
    // names the file alone.
    if (line <= 0) failFile(path, what);
    throw std::runtime_error(path + ":" + std::to_string(line) + ": " + what);
}

// Reads a whole file into `out`. Returns false when there is no such file; any
// other trouble (a folder, a read error) throws.
bool readFile(const std::string& path, std::string& out) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    // Tested before ec, because a missing file can set ec as well and has to come back as false,
    // not as an exception.
    if (st.type() == fs::file_type::not_found) return false;
    if (ec) failFile(path, "cannot read file (" + ec.message() + ")");
    if (!fs::is_regular_file(st)) failFile(path, "not a regular file");
    // Binary mode keeps the bytes as they are on disk, so the size measured below matches what
    // read delivers.
    std::ifstream in(path, std::ios::binary);
    if (!in) failFile(path, "cannot open file");
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    // tellg gives -1 on failure, which must be caught before the cast to size_t makes it a huge
    // size.
    if (size < 0) failFile(path, "cannot read file");
    out.resize(static_cast<size_t>(size));
    // An empty file skips the read and succeeds with an empty `out`.
    if (size > 0 && !in.read(out.data(), size)) failFile(path, "cannot read file");
    return true;
}

bool startsWithBom(const std::string& text) {
    // The size test comes first so that short files are not read past their end. The casts matter
    // where char is signed: the byte 0xEF would be negative there and never equal 0xEF.
    return text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
           static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF;
}

// ---------------------------------------------------------------------------
// Text to numbers

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    // Still a view into the caller's text, so it must not outlive that text. Line breaks are not
    // trimmed.
    return s;
}

// Takes the whole text or nothing: "12" gives 12, while "12x", " 12", "+12" and a number too large
// for int give nullopt. Callers that allow spaces have to trim first.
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
    // from_chars also accepts "inf" and "nan", so isfinite is what keeps them out. "1e3" passes as
    // 1000, and "1e999" fails as out of range.
    if (s.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "0x1a2b3c" or "#1a2b3c".
std::optional<std::uint32_t> parseColor(std::string_view s) {
    // The exact lengths force six digits, so the result is at most 0xffffff. The prefix has to go
    // because from_chars does not accept "0x" even in base 16. For example, "#ff8000" leaves
    // "ff8000" and gives 16744448.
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
    // Without this, blank text would come out of the loop as a list with one empty item.
    if (trim(s).empty()) return items;
    size_t start = 0;
    while (true) {
        const size_t comma = s.find(',', start);
        // Empty items are kept for the caller to judge: "1,,2" gives "1", "" and "2", and "1,"
        // gives "1" and "". The items are views into `s`.
        items.push_back(trim(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return items;
}

std::string inQuotes(std::string_view s) { return "'" + std::string(s) + "'"; }

std::string shownNumber(double v) {
    char text[32];
    // Fifteen digits show 1000000 in full, where plain %g would print 1e+06, and still show 0.1
    // without rounding noise. The longest results, such as -1.23456789012345e-308, take 22
    // characters and fit the buffer.
    std::snprintf(text, sizeof text, "%.15g", v);
    return text;
}

// ---------------------------------------------------------------------------
// Elements

void noChildren(const Elem& e) {
    // With nothing allowed, eachChild fails on the first child element or stray text, so the empty
    // callback is never reached.
    eachChild(e, {}, [](const Elem&) {});
}

// The returned element keeps a pointer to `file`, which must therefore outlive it.
Elem rootElement(const XmlFile& file, std::string_view name) {
    pugi::xml_node root;
    for (pugi::xml_node c = file.doc().first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        // The loop goes on after the first element so that a second one is reported, at its own
        // line.
        if (root) Elem(file, c).fail("more than one root element");
        root = c;
    }
    if (!root) failFile(file.path(), "no root element");
    const Elem e(file, root);
    if (e.tag() != name) e.fail("the root element must be <" + std::string(name) + ">, not " + e.tagText());
    return e;
}

// ---------------------------------------------------------------------------
// Values

struct ValueTypeName {
    std::string_view name;
    DataValue::Type type;
};
// The words that type="..." may hold. A word added with a new type also needs its own branch in
// readValueAt, or the switch there will read its value as an id.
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

namespace {

// readValue for a value `depth` lists deep (an <attr> is at depth 1).
DataValue readValueAt(const Elem& e, std::vector<PendingRef>& refs, int depth) {
    const pugi::xml_attribute typeAttr = e.need("type");
    const std::string_view typeName = typeAttr.value();
    const auto known = std::find_if(kValueTypes.begin(), kValueTypes.end(),
                                    [&](const ValueTypeName& t) { return t.name == typeName; });
    if (known == kValueTypes.end()) e.fail(typeAttr, "unknown value type " + inQuotes(typeName));
    const DataValue::Type type = known->type;
    // May be a null handle, whose value() is an empty string; the branches below decide whether a
    // missing value is a fault.
    const pugi::xml_attribute valueAttr = e.attr("value");
    const std::string_view value = valueAttr.value();

    DataValue v;
    v.type = type;
    // Lists are handled before noChildren because they alone may have child elements.
    if (type == DataValue::Type::List) {
        if (valueAttr) e.fail(valueAttr, "a list takes <item> elements, not a value");
        // Checked before descending, which also bounds the recursion. A list exactly at the limit
        // is accepted and may hold plain values one level deeper, but no further list.
        if (depth > DataLimits::kMaxListDepth)
            e.fail("lists nested more than " + std::to_string(DataLimits::kMaxListDepth) + " deep");
        // Items keep their order in the file, and each may be of a different type.
        eachChild(e, {"item"}, [&](const Elem& item) {
            item.allow({"type", "value"});
            v.items.push_back(readValueAt(item, refs, depth + 1));
        });
        return v;
    }
    noChildren(e);
    if (type == DataValue::Type::Null) {
        if (valueAttr) e.fail(valueAttr, "a none value takes no value");
        return v;
    }
    if (type == DataValue::Type::Text) {
        // Text is taken untrimmed, and a missing value simply gives an empty text, which is why
        // this comes before the test for a value.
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
        // The remaining types, actor type, actor, group, region and scene, are written as an id.
        // Only its form is checked here; whether the target exists is left to checkRefs.
        default: {
            const std::optional<int> id = parseInt(value);
            if (!id) e.fail(valueAttr, "value " + inQuotes(value) + " is not a whole number (an id)");
            v.ref = *id;
            const int l = e.file().lineOf(valueAttr.name());
            // Path and line are copied so that a bad reference can still be reported after the
            // XmlFile is gone.
            refs.push_back({type, *id, e.file().path(), l > 0 ? l : e.line()});
            return v;
        }
    }
}

}  // namespace

DataValue readValue(const Elem& e, std::vector<PendingRef>& refs) { return readValueAt(e, refs, 1); }

// <attr name=".." type=".." value=".."/>; `names` catches a name given twice in one list.
AttributeValueDef readAttr(const Elem& e, Unique<std::string>& names, std::vector<PendingRef>& refs) {
    e.allow({"name", "type", "value"});
    AttributeValueDef a;
    a.name = e.word("name");
    // The caller owns `names` and passes the same one for all attributes of a list; a fresh one
    // for each call would find no duplicates.
    names.add(a.name, e, "attribute " + inQuotes(a.name));
    a.value = readValue(e, refs);
    return a;
}


// Checks references once their targets are known. Scene actors and regions are
// checked only in a scene file (`actors` and `regions` given).
void checkRefs(const std::vector<PendingRef>& refs, const GameDef& game, const GameIndex& index,
               const std::unordered_set<int>* actors, const std::unordered_set<int>* regions) {
    for (const PendingRef& r : refs) {
        const std::string id = std::to_string(r.id);
        switch (r.type) {
            case DataValue::Type::ActorType:
                // Looked up in the game itself, since GameIndex holds no actor types.
                if (!game.actorTypes.count(r.id)) failLine(r.path, r.line, "unknown actor type " + id);
                break;
            case DataValue::Type::Group:
                if (!index.groups.count(r.id)) failLine(r.path, r.line, "unknown group " + id);
                break;
            case DataValue::Type::Scene:
                if (!index.scenes.count(r.id)) failLine(r.path, r.line, "unknown scene " + id);
                break;
            case DataValue::Type::Actor:
                // A null `actors` means no scene is being checked, so the reference passes;
                // regions below work the same way.
                if (actors && !actors->count(r.id)) failLine(r.path, r.line, "no actor " + id + " in this scene");
                break;
            case DataValue::Type::Region:
                if (regions && !regions->count(r.id)) failLine(r.path, r.line, "no region " + id + " in this scene");
                break;
            // readValueAt records only the five types above, so there is nothing to check for
            // others.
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
    // The index must have been built after the behaviours were read, or every class would be
    // unknown here.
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
    // Without a name of its own, the behaviour takes the one listed for its class. The test that
    // follows covers both, and if the attribute is absent the fault is placed at the element's
    // line.
    b.name = e.text("name", info.name);
    if (b.name.empty()) e.fail(e.attr("name"), "'name' must not be empty");
    b.enabled = e.flag("enabled", true);
    // Made anew for each behaviour, so two behaviours may use the same attribute name but one may
    // not repeat it.
    Unique<std::string> names;
    eachChild(e, {"attr"}, [&](const Elem& a) { b.attributes.push_back(readAttr(a, names, refs)); });
    return b;
}
}  // namespace xmldata
}  // namespace tarvex
