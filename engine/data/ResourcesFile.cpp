/*
 * Reads sprites, backgrounds, tilesets, fonts, sounds and actor types into the maps of the game
 * definition, keyed by id. One pass over the root stores all but the actor types, which are set
 * aside and read in a second pass, when the sprite map is complete. The helpers above the entry
 * point each turn one element into a record and refuse it at the attribute that is wrong. Groups
 * are looked up in the index, which must therefore already hold them, while references inside
 * attribute values are left pending for the caller.
 */
#include "engine/data/FileReaders.h"

namespace tarvex {
namespace xmldata {

// ---------------------------------------------------------------------------
// resources.xml

namespace {

// The picture of `count` frames or tiles of `width` pixels side by side.
std::string stripTooWide(int count, const char* what, int width) {
    return std::to_string(count) + " " + what + " of " + std::to_string(width) + " pixels make a strip wider than " +
           std::to_string(DataLimits::kMaxStripWidth) + " pixels";
}

// The list of allowed attributes depends on the kind, so the kind is read first: a radius on a box
// is refused instead of being ignored. A shape has no default size, but its position defaults to
// 0,0 and it is no sensor unless marked so.
ShapeDef readShape(const Elem& e) {
    ShapeDef s;
    const pugi::xml_attribute kind = e.need("kind");
    const std::string_view k = kind.value();
    if (k == "box") {
        e.allow({"kind", "x", "y", "width", "height", "sensor"});
        s.kind = ShapeDef::Kind::Box;
        s.width = e.physicsNumber("width", std::nullopt, false);
        s.height = e.physicsNumber("height", std::nullopt, false);
    } else if (k == "circle") {
        e.allow({"kind", "x", "y", "radius", "sensor"});
        s.kind = ShapeDef::Kind::Circle;
        s.radius = e.physicsNumber("radius", std::nullopt, false);
    } else {
        // fail throws, so the common part below runs only for a known kind.
        e.fail(kind, "unknown shape kind " + inQuotes(k) + " (box or circle)");
    }
    s.x = e.physicsNumber("x", 0.0);
    s.y = e.physicsNumber("y", 0.0);
    s.sensor = e.flag("sensor", false);
    noChildren(e);
    return s;
}

AnimationDef readAnimation(const Elem& e) {
    e.allow({"id", "name", "frames", "width", "height", "durations", "loop"});
    AnimationDef a;
    a.id = e.word("id");
    a.name = e.word("name");
    a.frameCount = e.integer("frames", 1, 1, DataLimits::kMaxAnimationFrames);
    a.width = e.integer("width", std::nullopt, 1, DataLimits::kMaxPictureSide);
    a.height = e.integer("height", std::nullopt, 1, DataLimits::kMaxPictureSide);
    // The frames lie side by side in one picture, so the limit applies to the product as well as
    // to each side: 10 frames of 200 pixels need a strip of 2000.
    if (a.frameCount * a.width > DataLimits::kMaxStripWidth)
        e.fail(stripTooWide(a.frameCount, "frames", a.width));
    // The list holds either one duration for all frames or one per frame. With frames at 3, one or
    // three values pass and two are refused. A single value is stored as it stands and not
    // repeated, so code that steps through the frames must expect one entry for many frames.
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
        // A single frame needs no timing, but it gets an entry all the same, so durationsMs is
        // never empty after this function.
        a.durationsMs.push_back(100);
    }
    a.loop = e.flag("loop", true);
    Once once;
    // An animation takes one shape at most; without one, a.shape keeps its initial state.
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
    // Ids and names are unique within this sprite only, so another sprite may use the same ones.
    Unique<std::string> ids, names;
    eachChild(e, {"animation"}, [&](const Elem& a) {
        AnimationDef anim = readAnimation(a);
        ids.add(anim.id, a, "animation id " + inQuotes(anim.id));
        names.add(anim.name, a, "animation name " + inQuotes(anim.name));
        s.animations.push_back(std::move(anim));
    });
    return s;
}

// Reads the physics settings of an actor type. Apart from the kind, which is required, each
// attribute falls back to the value a fresh BodyDef holds, so changing a default in that struct
// changes what existing data files mean.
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
    b.friction = e.physicsNumber("friction", b.friction);
    b.restitution = e.physicsNumber("restitution", b.restitution);
    b.density = e.physicsNumber("density", b.density, false);
    b.linearDamping = e.physicsNumber("damping", b.linearDamping, false);
    return b;
}

// Builds one actor type and resolves its sprite, group and default animation at once. It may run
// only after all sprites are in g.sprites, or a sprite further down the file would count as
// unknown.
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
    // A named animation must exist in the sprite. Without the attribute the sprite's first
    // animation is the default, and for a sprite with no animations the name stays empty.
    if (const pugi::xml_attribute anim = e.attr("animation")) {
        t.defaultAnimation = anim.value();
        if (!sprite->second.find(t.defaultAnimation))
            e.fail(anim, "sprite " + std::to_string(t.spriteId) + " has no animation " + inQuotes(t.defaultAnimation));
    } else if (!sprite->second.animations.empty()) {
        t.defaultAnimation = sprite->second.animations.front().name;
    }
    // Without the attribute the class name is made from the id, so type 7 gets
    // scripts.ActorEvents_7. The test below can therefore fail only when the attribute is present
    // and empty.
    t.scriptClass = e.text("script", "scripts.ActorEvents_" + std::to_string(t.id));
    if (t.scriptClass.empty()) e.fail(e.attr("script"), "'script' must not be empty");

    Once once;
    Unique<std::string> behaviourNames;
    eachChild(e, {"body", "script", "behavior"}, [&](const Elem& c) {
        // Behaviours may appear many times under different names, so they return before the check
        // that limits <body> and <script> to one each.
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
            // The <script> child holds only attribute values for the event script; the class
            // itself comes from the script attribute of the actor type.
            c.allow({});
            Unique<std::string> names;
            eachChild(c, {"attr"}, [&](const Elem& a) { t.scriptAttributes.push_back(readAttr(a, names, refs)); });
        }
    });
    return t;
}

}  // namespace

// Reads the whole file in two passes over its elements. References found in attribute values are
// only appended to `refs`, so the data is not fully checked when this returns.
void readResourcesFile(const XmlFile& file, GameDef& g, const GameIndex& index, std::vector<PendingRef>& refs) {
    const Elem root = rootElement(file, "resources");
    root.allow({});
    // Actor types name sprites that may come later in the file: they are read last.
    std::vector<Elem> actorTypes;
    // Each kind has its own set of ids, so a sprite and a sound may both have the id 5.
    Unique<int> sprites, backgrounds, tilesets, fonts, sounds;
    eachChild(root, {"actortype", "sprite", "background", "tileset", "font", "sound"}, [&](const Elem& e) {
        const std::string_view tag = e.tag();
        if (tag == "actortype") {
            actorTypes.push_back(e);
        } else if (tag == "sprite") {
            SpriteDef s = readSprite(e);
            // The id is registered before the record is stored, because emplace on a map keeps the
            // first entry and drops a second one with the same key without any error. The other
            // kinds below follow the same order.
            sprites.add(s.id, e, "sprite id " + std::to_string(s.id));
            g.sprites.emplace(s.id, std::move(s));
        } else if (tag == "background") {
            e.allow({"id", "name", "frames", "width", "height"});
            noChildren(e);
            BackgroundDef b;
            b.id = e.integer("id");
            b.name = e.word("name");
            // Without the attribute a background has one frame; its width and height have no
            // default and must be given.
            b.frames = e.integer("frames", 1, 1, DataLimits::kMaxBackgroundFrames);
            b.width = e.integer("width", std::nullopt, 1, DataLimits::kMaxPictureSide);
            b.height = e.integer("height", std::nullopt, 1, DataLimits::kMaxPictureSide);
            backgrounds.add(b.id, e, "background id " + std::to_string(b.id));
            g.backgrounds.emplace(b.id, std::move(b));
        } else if (tag == "tileset") {
            e.allow({"id", "tileWidth", "tileHeight", "tiles", "solid"});
            noChildren(e);
            TilesetDef t;
            t.id = e.integer("id");
            t.tileWidth = e.integer("tileWidth", 32, 1, DataLimits::kMaxTileSide);
            t.tileHeight = e.integer("tileHeight", 32, 1, DataLimits::kMaxTileSide);
            t.tileCount = e.integer("tiles", std::nullopt, 1, DataLimits::kMaxTiles);
            // Tiles lie side by side in one strip like animation frames, so their total width has
            // the same limit.
            if (t.tileCount * t.tileWidth > DataLimits::kMaxStripWidth)
                e.fail(stripTooWide(t.tileCount, "tiles", t.tileWidth));
            // Here each tile needs its own flag, with no short form as for durations: a tileset of
            // 3 tiles takes exactly three values. Without the attribute every tile is solid, so
            // t.solid has tileCount entries in both cases and can be indexed by tile number.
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
            // The default passes this test too; only a folder written in the file can fail it.
            if (s.folder != "sfx" && s.folder != "music")
                e.fail(e.attr("folder"), "folder=" + inQuotes(s.folder) + " is not sfx or music");
            s.type = e.text("type", "wav");
            if (s.type.empty()) e.fail(e.attr("type"), "'type' must not be empty");
            sounds.add(s.id, e, "sound id " + std::to_string(s.id));
            g.sounds.emplace(s.id, std::move(s));
        }
    });
    Unique<int> typeIds;
    // The sprite map is complete now, so an actor type may stand before its sprite in the file.
    // Reading in file order means that of two types with the same id the later one is reported.
    for (const Elem& e : actorTypes) {
        ActorTypeDef t = readActorType(e, g, index, refs);
        typeIds.add(t.id, e, "actor type id " + std::to_string(t.id));
        g.actorTypes.emplace(t.id, std::move(t));
    }
}

}  // namespace xmldata
}  // namespace tarvex
