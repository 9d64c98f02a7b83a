#include "engine/data/FileReaders.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace tarvex {
namespace xmldata {
namespace {

// ---------------------------------------------------------------------------
// scene-N.xml and scene-N.scn

class SceneReader {
public:
    // The reader keeps references to all four arguments, so they must outlive it. It serves one
    // scene: the id sets, the legend and the pending references pile up in its members.
    SceneReader(const XmlFile& file, const GameDef& game, const GameIndex& index, SceneDef& scene)
        : file_(file), game_(game), index_(index), scene_(scene) {
        // The member's own initialiser gives zeros, and 0 is a valid tile index; -2 marks a
        // character that has no meaning.
        legend_.fill(-2);
    }

    // Reads the scene file; `tiles` is the <tiles> element, if any, whose grid is
    // read from the .scn file afterwards.
    void read(const SceneInfo& info) {
        const Elem root = rootElement(file_, "scene");
        root.allow({"id", "name", "width", "height", "gravityX", "gravityY", "color"});
        // The id and the name are optional here. If present they must match the scene table, which
        // catches a file saved under the wrong number; the values stored below come from the table
        // either way.
        if (const pugi::xml_attribute id = root.attr("id"); id && root.integer("id") != info.id)
            root.fail(id, "id=" + inQuotes(id.value()) + " but this is the file of scene " + std::to_string(info.id));
        if (const pugi::xml_attribute name = root.attr("name"); name && info.name != name.value())
            root.fail(name, "name=" + inQuotes(name.value()) + " but scenes.xml calls scene " +
                                std::to_string(info.id) + " " + inQuotes(info.name));
        scene_.id = info.id;
        scene_.name = info.name;
        // Size and gravity fall back to those of the game, so the game file has to be read before
        // any scene.
        scene_.width = root.integer("width", game_.width, 1);
        scene_.height = root.integer("height", game_.height, 1);
        scene_.gravityX = root.physicsNumber("gravityX", game_.gravityX);
        scene_.gravityY = root.physicsNumber("gravityY", game_.gravityY);
        if (const pugi::xml_attribute c = root.attr("color")) {
            const std::optional<std::uint32_t> color = parseColor(c.value());
            if (!color) root.fail(c, "color=" + inQuotes(c.value()) + " is not a colour like 0x1a2b3c or #1a2b3c");
            scene_.color = *color;
        }

        // The sections may come in any order; layers are needed by the others.
        std::optional<Elem> layers, placement, tiles, actors, regions, behaviours, points;
        Once once;
        // This pass only remembers where each section is, so that their order in the file does not
        // matter.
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
        // This covers both a missing <layers> and an empty one.
        if (scene_.layers.empty()) root.fail("a scene needs <layers> with at least one <layer>");
        if (!placement) root.fail("a scene needs <placement front=\"..\" middle=\"..\" back=\"..\"/>");
        readPlacement(*placement);
        // Tiles and actors look up layer ids, so these calls must stay below readLayers. Regions
        // and actors could swap places, since references to them wait for checkRefs.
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
        // Actor and region ids belong to this scene alone, so they are passed beside the game's
        // index. Checking last lets an attribute name an actor or region that stands further down.
        checkRefs(refs_, game_, index_, &actorIds_, &regionIds_);
    }

    // The line number doubles as the flag: 0 means no <tiles>, and readTiles stores at least 1.
    bool hasTiles() const { return tilesLine_ > 0; }
    int tilesLine() const { return tilesLine_; }

    // Reads the grid of scene-N.scn into the tile layer.
    void readGrid(const std::string& path, const std::string& text) {
        std::vector<std::vector<int>> rows;  // up to the last non-blank row
        size_t rowCount = 0;                 // blank rows after it included (dropped at the end)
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
            if (line.empty()) {
                ++rowCount;
                continue;
            }
            if (!hasTiles()) failLine(path, lineNo, "a tile grid, but " + file_.path() + " has no <tiles>");
            if (rowCount >= static_cast<size_t>(DataLimits::kMaxGridRows))
                failLine(path, lineNo,
                         "the tile grid is more than " + std::to_string(DataLimits::kMaxGridRows) + " rows tall");
            if (line.size() > static_cast<size_t>(DataLimits::kMaxGridColumns))
                failLine(path, lineNo,
                         "the tile grid is more than " + std::to_string(DataLimits::kMaxGridColumns) + " columns wide");
            rows.resize(rowCount);  // the blank rows before this one
            ++rowCount;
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
        }
        if (!hasTiles()) return;
        // A scene with <tiles> has its grid, down to the scene's last row of tiles:
        // an empty or short grid is a file cut short (or emptied) by mistake.
        const std::string tilesAt = file_.path() + ":" + std::to_string(tilesLine_);
        if (rows.empty())
            failLine(path, std::max(lineNo, 1),
                     "no tile grid, but the scene has <tiles> at " + tilesAt + " (a scene without tiles has no <tiles>)");
        const int tileHeight = game_.tilesets.at(scene_.tileLayers.front().tilesetId).tileHeight;
        const size_t sceneRows = static_cast<size_t>(scene_.height / tileHeight + (scene_.height % tileHeight != 0));
        if (rows.size() < sceneRows)
            failLine(path, lineNo,
                     "the tile grid ends after " + std::to_string(rows.size()) + " rows, but the scene is " +
                         std::to_string(sceneRows) + " rows of tiles tall (" + std::to_string(scene_.height) +
                         " pixels, tiles " + std::to_string(tileHeight) + " high; write an empty row as '.')");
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
    // Reads the layers in file order and fills layerIds_, on which layerRef depends. Backgrounds
    // are resolved against the game at once, and their order in the list is kept.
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

    // Reads a required layer id and checks that this scene has it. Before readLayers has run,
    // every id would be unknown.
    int layerRef(const Elem& e, const char* name) const {
        const int id = e.integer(name);
        if (!layerIds_.count(id)) e.fail(e.attr(name), "unknown layer " + std::to_string(id));
        return id;
    }

    void readPlacement(const Elem& e) {
        e.allow({"front", "middle", "back"});
        noChildren(e);
        // The three may name the same layer, so a scene with a single layer can give its id for
        // all of them.
        scene_.frontLayer = layerRef(e, "front");
        scene_.middleLayer = layerRef(e, "middle");
        scene_.backLayer = layerRef(e, "back");
    }

    // Creates the tile layer without its cells and fills the legend. The tileset must be known
    // here, because its tile count limits the indices in the legend.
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
            // '.' is taken by the empty cell and ';' by comment lines. Bytes outside ASCII are
            // refused whether char is signed or not: as negative values they fall under the first
            // comparison, otherwise under the second.
            if (c.size() != 1 || c[0] <= ' ' || c[0] >= 0x7f || c[0] == '.' || c[0] == ';')
                l.fail(ch, "char=" + inQuotes(c) + " must be one printable character other than '.' and ';'");
            // Indices start at 0, so a tileset of 3 tiles accepts 0 to 2. Only the character must
            // be unique; two characters may stand for the same tile.
            const int tile = l.integer("tile", std::nullopt, 0);
            if (tile >= tileset->second.tileCount)
                l.fail(l.attr("tile"), "tile " + std::to_string(tile) + " is beyond the " +
                                           std::to_string(tileset->second.tileCount) + " tiles of tileset " +
                                           std::to_string(t.tilesetId));
            chars.add(c[0], l, "legend character " + inQuotes(c));
            legend_[static_cast<unsigned char>(c[0])] = tile;
        });
        // Falls back to 1 when no line is known, because 0 would make hasTiles say that there are
        // no tiles.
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
            // A region may have zero width or height, but not a negative one.
            r.width = e.number("width", std::nullopt, 0.0);
            r.height = e.number("height", std::nullopt, 0.0);
            // The two containers have different jobs: regionLines_ refuses a repeated id, and
            // regionIds_ is the set that checkRefs searches.
            regionLines_.add(r.id, e, "region id " + std::to_string(r.id));
            regionIds_.insert(r.id);
            scene_.regions.push_back(std::move(r));
        });
    }

    // Reads the placed actors. Type, layer and animation are resolved at once, since the game and
    // the layers are already known, while references inside attribute values wait in refs_.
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
            a.x = e.physicsNumber("x");
            a.y = e.physicsNumber("y");
            a.layerId = layerRef(e, "layer");
            a.animation = e.text("animation", "");
            // An empty animation means that the actor names none of its own. Otherwise the name is
            // looked up in the sprite of the actor's type, as an actor has no sprite attribute.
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
                // A <set> changes attribute values of something the type already has: the named
                // behaviour or, without a name, the event script. A behaviour added to this actor
                // by a <behavior> child is not searched, as it carries its own values.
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
                    // `names` sees one <set> only, while this set spans the actor and catches two
                    // <set> elements that give the same attribute of the same behaviour. The line
                    // break between the parts keeps "ab" with "c" apart from "a" with "bc"; for
                    // the event script the key starts with it.
                    overridden.add(behaviour + '\n' + v.name, at,
                                   "value for " + inQuotes(v.name) + " of " +
                                       (behaviour.empty() ? std::string("the event script") : inQuotes(behaviour)));
                    // The behaviour name is copied and not moved, because the next attribute of
                    // this <set> needs it again.
                    a.overrides.push_back({behaviour, std::move(v)});
                });
            });
            // The id is known to checkRefs only from here on, which is enough even for an actor
            // whose own attributes refer to it.
            actorIds_.insert(a.sceneActorId);
            scene_.actors.push_back(std::move(a));
        });
    }

    // Points have no id, so the name is what must be unique.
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
    // Collected from the attributes of behaviours and actors, and checked once at the end of
    // read().
    std::vector<PendingRef> refs_;
    std::unordered_set<int> layerIds_, actorIds_, regionIds_;
    Unique<int> regionLines_;
    std::array<int, 256> legend_{};  // tile index per character, -2 for none
    int tilesLine_ = 0;
};

}  // namespace

// Reads the XML fully before the grid, since readGrid needs the legend and the tile layer. The
// scene is filled in place, so after an exception it may be partly filled and should not be used.
void readScene(const std::string& base, const GameDef& game, const SceneInfo& info, SceneDef& scene) {
    // The index and the file are locals declared before the reader, which refers to them, so they
    // are destroyed after it.
    const GameIndex index(game);
    const XmlFile file(base + ".xml");
    SceneReader reader(file, game, index, scene);
    reader.read(info);

    const std::string gridPath = base + ".scn";
    std::string grid;
    // The grid is tried even when the XML has no <tiles>, so that a leftover grid with rows is
    // reported and not ignored. A missing grid file is an error only when there is a <tiles>
    // element waiting for it.
    if (readFile(gridPath, grid)) {
        reader.readGrid(gridPath, grid);
    } else if (reader.hasTiles()) {
        failFile(gridPath, "file not found (the scene has <tiles> at " + file.path() + ":" +
                               std::to_string(reader.tilesLine()) + ")");
    }
}

}  // namespace xmldata
}  // namespace tarvex
