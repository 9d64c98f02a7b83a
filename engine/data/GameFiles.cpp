/*
 * Fills the game definition with its size, gravity, attributes, groups, collision rules and
 * settings, then with the tables of scenes and behaviours. Each reader walks the child elements of
 * its root, builds one record per element, checks it against those already read and appends it in
 * file order. Ids that may name something read later are not looked up here: they go to the list
 * of pending references with their file and line, and the caller has to check them once everything
 * is known.
 */
#include "engine/data/FileReaders.h"

namespace tarvex {
namespace xmldata {

// ---------------------------------------------------------------------------
// game.xml, scenes.xml, behaviors.xml

void readGameFile(const XmlFile& file, GameDef& g, std::vector<PendingRef>& refs) {
    const Elem root = rootElement(file, "game");
    root.allow({"width", "height", "gravityX", "gravityY"});
    // A missing width or height takes the default given here; the last argument is the smallest
    // value accepted.
    g.width = root.integer("width", 832, 1);
    g.height = root.integer("height", 576, 1);
    g.gravityX = root.physicsNumber("gravityX", 0.0);
    g.gravityY = root.physicsNumber("gravityY", 0.0);
    Once sections;
    eachChild(root, {"attributes", "groups", "collisions", "settings"}, [&](const Elem& sec) {
        sections.add(sec, root);
        sec.allow({});
        if (sec.tag() == "attributes") {
            Unique<std::string> names;
            eachChild(sec, {"attr"}, [&](const Elem& e) {
                // An attribute value may refer to things by id, so readAttr also gets the pending
                // references; `names` spans the whole section and catches a repeated name.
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
                // Only the id has to be unique; two groups may share a name.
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
                // The pair is ordered so that 2,5 and 5,2 count as the same rule. The key puts the
                // lower id above the low 32 bits, here 2 * 4294967296 + 5 = 8589934597, so
                // different pairs of ints get different keys. The rule itself keeps a and b as
                // written.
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
                // A setting without a value is stored as an empty text, so its name is still found
                // in the map.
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
        // Ids and names are each unique, since a scene's own file may repeat both and is then
        // checked against this entry.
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
        // These are the two words that the resource and scene readers pass to readBehaviour, so a
        // new kind has to be added there too.
        if (b.kind != "actor" && b.kind != "scene")
            e.fail(kind, "kind=" + inQuotes(b.kind) + " is not actor or scene");
        ids.add(b.id, e, "behaviour id " + std::to_string(b.id));
        classes.add(b.className, e, "behaviour class " + inQuotes(b.className));
        g.behaviours.push_back(std::move(b));
    });
}

}  // namespace xmldata
}  // namespace tarvex
