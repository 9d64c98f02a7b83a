// Reading the game data: the fixture under tests/data/fixture read whole, and
// broken copies of it, whose messages must name the file and the line at fault.

#include "engine/data/XmlGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using tarvex::DataValue;
using tarvex::XmlGameData;
using tarvex::testsupport::readText;
using tarvex::testsupport::writeText;

namespace {

// The folder comes from a macro that must expand to a string literal. Tests that just read use
// this path directly, and tests that change a file work on a DataCopy, so the fixture stays the
// same whatever order the tests run in.
const std::string kFixture = TARVEX_DATA_FIXTURE;

// A copy of the fixture in a fresh temporary folder, to break one file of it.
class DataCopy {
public:
    // dir_ has a default initializer, so the folder exists before this body runs. The copy is
    // flat: copy_file throws on an entry that is not a regular file, so a subfolder added to the
    // fixture would make every test that uses a copy fail here.
    DataCopy() {
        for (const auto& entry : fs::directory_iterator(kFixture))
            fs::copy_file(entry.path(), dir_ / entry.path().filename());
    }

    // This exact spelling goes to XmlGameData and also into the expected messages, which are
    // compared character for character.
    std::string path() const { return dir_.path().string(); }
    // Joined with the path operator, to give the prefix that an error message about this file must
    // start with.
    std::string path(const std::string& file) const { return (dir_ / file).string(); }

    // Gives the file entirely new contents, where edit() changes one place in it. It is const
    // because it changes the disk and not the object, which lets the cases in MissingAndEmptyFiles
    // take a const DataCopy.
    void write(const std::string& file, const std::string& text) const { writeText(dir_ / file, text); }
    // Removing a file that does not exist is no error for fs::remove, so a misspelt name goes
    // unnoticed here. The test then fails later, when the message it expects does not come.
    void remove(const std::string& file) const { fs::remove(dir_ / file); }

    // Replaces the first `from` in the file; false when it is not there.
    bool edit(const std::string& file, const std::string& from, const std::string& to) const {
        std::string text = readText(dir_ / file);
        // Only the first match is changed, so `from` must hold enough text to pick its place. For
        // example, the cases write frames="4" width="32" rather than the width alone.
        const size_t at = text.find(from);
        // The callers assert on this result. If the fixture is reworded and `from` no longer
        // occurs, the case stops there instead of loading an unchanged copy.
        if (at == std::string::npos) return false;
        text.replace(at, from.size(), to);
        writeText(dir_ / file, text);
        return true;
    }

    // Line of the first `marker` in the file, 0 when it is not there.
    int lineOf(const std::string& file, const std::string& marker) const {
        // Reads the file as it is now, so after edit() the line is the one in the changed text,
        // even when the replacement added line breaks.
        const std::string text = readText(dir_ / file);
        const size_t at = text.find(marker);
        if (at == std::string::npos) return 0;
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }

private:
    // Belongs to this one copy. The loops below make a new DataCopy for each case, so the faults
    // of two cases never meet in one folder.
    tarvex::testsupport::TempDir dir_{"tarvex-data"};
};

// Reads the whole data set the way the game would: the game, then every scene.
std::string loadError(const std::string& folder) {
    // Both steps are inside the try because either can report a fault: the constructor reads the
    // game's files, and loadScene reads a scene's own. The first exception ends the reading, so a
    // case sees one message. An exception that is not a runtime_error passes through and fails the
    // test.
    try {
        XmlGameData data(folder);
        for (const auto& scene : data.game().scenes) data.loadScene(scene.id);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Ordinary text rather than an empty string, so that a comparison with an expected message
    // fails readably. ValuesAtTheLimitsAreRead compares with these exact words.
    return "(no error)";
}

// Turns a value into text so that a test can check its type and contents in one comparison. The
// leading word keeps "actor 2" apart from "region 2", although both are stored in ref, and the
// quotes make an empty text visible as text ''.
std::string describe(const DataValue& v) {
    using T = DataValue::Type;
    // The stream prints a number with its default six significant digits, so 1234567 would come
    // out as 1.23457e+06. Expected strings must be written that way, and numbers that differ only
    // beyond those digits look equal.
    std::ostringstream s;
    // There is no default branch: a type added to DataValue without a case here gives an empty
    // string, and compilers that check switches over enums can point out the gap.
    switch (v.type) {
        case T::Null: s << "none"; break;
        case T::Number: s << "number " << v.number; break;
        case T::Boolean: s << "boolean " << (v.boolean ? "true" : "false"); break;
        case T::Text: s << "text '" << v.text << "'"; break;
        case T::ActorType: s << "actortype " << v.ref; break;
        case T::Actor: s << "actor " << v.ref; break;
        case T::Group: s << "group " << v.ref; break;
        case T::Region: s << "region " << v.ref; break;
        case T::Scene: s << "scene " << v.ref; break;
        case T::List:
            s << "list [";
            // The separator goes before every item but the first, and each item is described by a
            // recursive call. A list holding a number and a list thus gives "list [number -150,
            // list [boolean true]]", and an empty one gives "list []".
            for (size_t i = 0; i < v.items.size(); ++i) s << (i ? ", " : "") << describe(v.items[i]);
            s << "]";
            break;
    }
    return s.str();
}

// The innermost item of the fixture's nested list in game.xml, and `n` lists nested
// inside each other on one line to put in its place.
const std::string kInnerItem = R"(<item type="boolean" value="true"/>)";
// All opening tags come first and then as many closing ones, so n = 2 gives a list that holds one
// empty list. There are no line breaks, so an error at any depth is reported on the line that was
// edited.
std::string nestedLists(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += R"(<item type="list">)";
    for (int i = 0; i < n; ++i) s += "</item>";
    return s;
}

// Joins n copies of the text with nothing between them, so a caller who wants rows must include
// the line break in s. For n = 0 the result is empty.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(XmlGameData, ReadsGameAttributesGroupsCollisionsAndSettings) {
    const XmlGameData data(kFixture);
    const tarvex::GameDef& g = data.game();
    EXPECT_EQ(g.width, 640);
    EXPECT_EQ(g.height, 480);
    EXPECT_EQ(g.gravityX, 0);
    EXPECT_EQ(g.gravityY, 40);

    // Every value type, in the order written; names exactly as written.
    const std::vector<std::pair<std::string, std::string>> attributes = {
        {"Lives", "number 3"},
        {"1player", "boolean false"},
        {"Player name", "text 'Ann & Bo'"},
        {"Empty", "text ''"},
        {"Nothing", "none"},
        {"Fighter", "actortype 0"},
        {"Heroes", "group 4"},
        {"First scene", "scene 1"},
        {"Target", "actor 7"},
        {"Goal", "region 2"},
        {"Scores", "list [number -150, text 'x', list [boolean true]]"},
    };
    // This must be an ASSERT: the loop below indexes both vectors by the expected size, and a
    // shorter list from the reader would be read past its end.
    ASSERT_EQ(g.attributes.size(), attributes.size());
    for (size_t i = 0; i < attributes.size(); ++i) {
        EXPECT_EQ(g.attributes[i].name, attributes[i].first);
        EXPECT_EQ(describe(g.attributes[i].value), attributes[i].second) << attributes[i].first;
    }

    ASSERT_EQ(g.groups.size(), 3u);
    // Index 1 is the position in the file and 4 is the id written there. The two differ, so the
    // check would notice ids made from positions.
    EXPECT_EQ(g.groups[1].id, 4);
    EXPECT_EQ(g.groups[1].name, "P1 Fighters");

    ASSERT_EQ(g.collisions.size(), 3u);
    EXPECT_EQ(g.collisions[1].groupA, 4);
    EXPECT_EQ(g.collisions[1].groupB, 7);
    EXPECT_FALSE(g.collisions[1].solid);
    EXPECT_TRUE(g.collisions[2].solid);  // solid unless said otherwise

    // at() throws when the name is missing, which fails the test, so a lost setting cannot pass as
    // an empty one. The next line depends on this: a blank setting must be present with an empty
    // value.
    EXPECT_EQ(g.settings.at("linkURL"), "https://example.org/");
    EXPECT_EQ(g.settings.at("blank"), "");
}

TEST(XmlGameData, ReadsActorTypesWithBodiesScriptsAndBehaviours) {
    const XmlGameData data(kFixture);
    const auto& types = data.game().actorTypes;
    ASSERT_EQ(types.size(), 3u);

    const tarvex::ActorTypeDef& fighter = types.at(0);
    EXPECT_EQ(fighter.name, "Fighter");
    EXPECT_EQ(fighter.spriteId, 1);
    EXPECT_EQ(fighter.groupId, 4);
    EXPECT_EQ(fighter.defaultAnimation, "IdleR");
    EXPECT_EQ(fighter.scriptClass, "scripts.ActorEvents_0");
    EXPECT_EQ(fighter.body.kind, tarvex::BodyDef::Kind::Dynamic);
    EXPECT_FALSE(fighter.body.fixedRotation);
    EXPECT_TRUE(fighter.body.gravity);
    EXPECT_TRUE(fighter.body.alwaysSimulate);
    EXPECT_DOUBLE_EQ(fighter.body.friction, 0.5);
    EXPECT_DOUBLE_EQ(fighter.body.restitution, 0.1);
    EXPECT_DOUBLE_EQ(fighter.body.density, 2);
    EXPECT_DOUBLE_EQ(fighter.body.linearDamping, 0.25);
    // The sizes of these vectors are asserted before they are indexed, since operator[] does not
    // check its range.
    ASSERT_EQ(fighter.scriptAttributes.size(), 1u);
    EXPECT_EQ(fighter.scriptAttributes[0].name, "_Up");
    EXPECT_EQ(describe(fighter.scriptAttributes[0].value), "text 'up'");
    ASSERT_EQ(fighter.behaviours.size(), 2u);
    EXPECT_EQ(fighter.behaviours[0].name, "Control");
    EXPECT_EQ(fighter.behaviours[0].className, "scripts.Design_5_5_Control");
    EXPECT_TRUE(fighter.behaviours[0].enabled);
    ASSERT_EQ(fighter.behaviours[0].attributes.size(), 2u);
    // The reference reads as the id of an actor type. BrokenDataNamesFileAndLine changes this kind
    // of value to 9 and expects it to be refused, so references are checked against the types that
    // exist.
    EXPECT_EQ(describe(fighter.behaviours[0].attributes[1].value), "actortype 2");
    // Without a name the behaviour takes the one behaviors.xml gives its class.
    EXPECT_EQ(fighter.behaviours[1].name, "Blink");
    EXPECT_FALSE(fighter.behaviours[1].enabled);

    // Left out: no body, the sprite's first animation, the type's own event script.
    const tarvex::ActorTypeDef& title = types.at(1);
    EXPECT_EQ(title.body.kind, tarvex::BodyDef::Kind::None);
    EXPECT_EQ(title.defaultAnimation, "1");
    EXPECT_EQ(title.scriptClass, "scripts.ActorEvents_1");
    EXPECT_TRUE(title.behaviours.empty());

    const tarvex::BodyDef& bullet = types.at(2).body;
    EXPECT_EQ(bullet.kind, tarvex::BodyDef::Kind::Kinematic);
    EXPECT_TRUE(bullet.sensor);
    EXPECT_TRUE(bullet.bullet);
    EXPECT_TRUE(bullet.fixedRotation);
    EXPECT_DOUBLE_EQ(bullet.density, 1);
}

TEST(XmlGameData, ReadsSpritesAndOtherResources) {
    const XmlGameData data(kFixture);
    const tarvex::GameDef& g = data.game();

    const tarvex::SpriteDef& fighter = g.sprites.at(1);
    ASSERT_EQ(fighter.animations.size(), 2u);
    const tarvex::AnimationDef* walk = fighter.find("WalkL");
    // find() gives a pointer, and every check below goes through it. The ASSERT ends the test on
    // null instead of letting it crash.
    ASSERT_NE(walk, nullptr);
    // Animation ids are text, not numbers: this one is "0", and the bullet's animation further
    // down has the id "a".
    EXPECT_EQ(walk->id, "0");
    EXPECT_EQ(walk->frameCount, 4);
    EXPECT_EQ(walk->width, 32);
    EXPECT_EQ(walk->height, 40);
    // One duration for four frames stays a single entry and is not repeated for each frame. Code
    // that uses the list must expect either one value or one for each frame.
    EXPECT_EQ(walk->durationsMs, std::vector<int>{100});
    EXPECT_TRUE(walk->loop);
    // Reading through an empty optional is undefined, so the presence of the shape is asserted
    // before its fields are used.
    ASSERT_TRUE(walk->shape.has_value());
    EXPECT_EQ(walk->shape->kind, tarvex::ShapeDef::Kind::Box);
    EXPECT_EQ(walk->shape->x, 2);
    EXPECT_EQ(walk->shape->width, 28);
    EXPECT_FALSE(walk->shape->sensor);

    const tarvex::AnimationDef* idle = fighter.find("IdleR");
    ASSERT_NE(idle, nullptr);
    // Three frames with a time each, written as "50, 60,70" in the file, so spaces after the
    // commas are accepted. The extra parentheses are needed because the macro would otherwise
    // split its arguments at the commas inside the braces.
    EXPECT_EQ(idle->durationsMs, (std::vector<int>{50, 60, 70}));
    EXPECT_FALSE(idle->loop);
    EXPECT_FALSE(idle->shape.has_value());

    const tarvex::AnimationDef& still = g.sprites.at(2).animations.at(0);
    EXPECT_EQ(still.frameCount, 1);
    EXPECT_EQ(still.durationsMs, std::vector<int>{100});

    const tarvex::AnimationDef& fly = g.sprites.at(3).animations.at(0);
    EXPECT_EQ(fly.id, "a");
    ASSERT_TRUE(fly.shape.has_value());
    EXPECT_EQ(fly.shape->kind, tarvex::ShapeDef::Kind::Circle);
    EXPECT_EQ(fly.shape->radius, 3);
    EXPECT_TRUE(fly.shape->sensor);

    // Backgrounds are looked up by the id from the file, not by position, as are the tilesets,
    // fonts and sounds below.
    EXPECT_EQ(g.backgrounds.at(54).frames, 2);
    EXPECT_EQ(g.backgrounds.at(55).frames, 1);
    EXPECT_EQ(g.backgrounds.at(55).name, "Sky");

    const tarvex::TilesetDef& ts = g.tilesets.at(3);
    EXPECT_EQ(ts.tileWidth, 16);
    EXPECT_EQ(ts.tileHeight, 24);
    // One flag for each tile, indexed by tile number. The four flags also mean that 3 is the last
    // tile a scene's legend may name for this tileset.
    EXPECT_EQ(ts.solid, (std::vector<bool>{true, true, true, false}));
    // The file gives this tileset just an id and a count of 2, so these two lines check the
    // defaults: tiles 32 pixels wide, and every one of them solid.
    EXPECT_EQ(g.tilesets.at(4).tileWidth, 32);
    EXPECT_EQ(g.tilesets.at(4).solid, (std::vector<bool>{true, true}));

    EXPECT_EQ(g.fonts.at(12).name, "Title Font");
    EXPECT_EQ(g.sounds.at(68).path(), "assets/sfx/sound-68.wav");
    EXPECT_EQ(g.sounds.at(70).path(), "assets/music/sound-70.ogg");

    ASSERT_EQ(g.scenes.size(), 2u);
    EXPECT_EQ(g.scenes[1].id, 1);
    EXPECT_EQ(g.scenes[1].name, "Title Menu");
    ASSERT_EQ(g.behaviours.size(), 3u);
    EXPECT_EQ(g.behaviours[2].className, "scripts.Design_20_20_Sceneselect");
    // The kind decides where a behaviour may be used. BrokenDataNamesFileAndLine puts this scene
    // behaviour on an actor and expects an error.
    EXPECT_EQ(g.behaviours[2].kind, "scene");
}

TEST(XmlGameData, LoadsASceneWithTilesActorsRegionsBehavioursAndPoints) {
    XmlGameData data(kFixture);
    const std::shared_ptr<const tarvex::SceneDef> scene = data.loadScene(0);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->id, 0);
    EXPECT_EQ(scene->name, "Arena");
    EXPECT_EQ(scene->width, 960);
    EXPECT_EQ(scene->height, 120);
    EXPECT_EQ(scene->gravityX, 0);   // from game.xml
    EXPECT_EQ(scene->gravityY, 30);  // the scene's own
    // The file spells the colour #1a2B3c, so this also shows that capital and small hex digits mix
    // freely. The u suffix keeps both sides of the comparison unsigned.
    EXPECT_EQ(scene->color, 0x1a2b3cu);

    ASSERT_EQ(scene->layers.size(), 4u);
    EXPECT_EQ(scene->layers[0].name, "Background");
    EXPECT_EQ(scene->layers[0].backgrounds, (std::vector<int>{54, 55}));
    EXPECT_EQ(scene->frontLayer, 3);
    EXPECT_EQ(scene->middleLayer, 2);
    EXPECT_EQ(scene->backLayer, 1);

    // The grid: comments skipped, trailing spaces and blank end rows dropped,
    // short rows padded, a blank row inside kept.
    ASSERT_EQ(scene->tileLayers.size(), 1u);
    const tarvex::TileLayerDef& tiles = scene->tileLayers[0];
    EXPECT_EQ(tiles.layerId, 2);
    EXPECT_EQ(tiles.tilesetId, 3);
    // The grid may be narrower than the scene: 960 pixels would take 60 tiles of 16, and 8 columns
    // are accepted. The height is held to more strictly, since 120 pixels need all 5 rows of 24.
    EXPECT_EQ(tiles.columns, 8);
    EXPECT_EQ(tiles.rows, 5);
    const std::vector<int> cells = {
        -1, -1, 0,  0,  -1, -1, -1, -1,  //
        1,  1,  1,  1,  1,  1,  1,  1,   //
        3,  -1, -1, -1, -1, -1, -1, -1,  //
        -1, -1, -1, -1, -1, -1, -1, -1,  //
        -1, 0,  -1, -1, -1, -1, -1, -1,
    };
    // The cells are stored row by row, 5 rows of 8, with -1 for an empty cell and otherwise the
    // tile's number in the tileset.
    EXPECT_EQ(tiles.cells, cells);
    // The arguments are column, then row. at(3, 0) is cell 3 and at(1, 4) is cell 4 * 8 + 1 = 33,
    // both tile 0. With the arguments swapped the two calls would find -1 and 1, so a mix-up
    // shows.
    EXPECT_EQ(tiles.at(3, 0), 0);
    EXPECT_EQ(tiles.at(1, 4), 0);

    ASSERT_EQ(scene->actors.size(), 2u);
    const tarvex::SceneActorDef& fighter = scene->actors[0];
    // This is the number that attributes use to refer to the actor, as "actor 20" does below. It
    // is not the actor's position in the list.
    EXPECT_EQ(fighter.sceneActorId, 20);
    EXPECT_EQ(fighter.typeId, 0);
    EXPECT_EQ(fighter.x, 44);
    EXPECT_EQ(fighter.y, 4.5);
    EXPECT_EQ(fighter.layerId, 3);
    // An empty name means that the scene chose no animation for this actor.
    EXPECT_EQ(fighter.animation, "");
    ASSERT_EQ(fighter.behaviours.size(), 1u);
    EXPECT_EQ(fighter.behaviours[0].name, "Blinker");
    EXPECT_EQ(describe(fighter.behaviours[0].attributes.at(0).value), "number 2");
    // An override changes one attribute of a behaviour that the actor has from its type, while the
    // behaviours above are ones the scene adds. The name must match a behaviour of the type:
    // "Contrl" is an error in the cases below.
    ASSERT_EQ(fighter.overrides.size(), 2u);
    EXPECT_EQ(fighter.overrides[0].behaviour, "Control");
    EXPECT_EQ(fighter.overrides[0].attribute.name, "_Speed");
    EXPECT_EQ(describe(fighter.overrides[0].attribute.value), "number 45");
    EXPECT_EQ(fighter.overrides[1].behaviour, "");  // the type's event script
    EXPECT_EQ(describe(fighter.overrides[1].attribute.value), "text 'w'");
    EXPECT_EQ(scene->actors[1].animation, "Fly");
    // A position outside the scene is valid, so an actor can start beyond the left edge.
    EXPECT_EQ(scene->actors[1].x, -10);

    ASSERT_EQ(scene->regions.size(), 1u);
    EXPECT_EQ(scene->regions[0].name, "Goal");
    EXPECT_EQ(scene->regions[0].height, 50);

    ASSERT_EQ(scene->behaviours.size(), 1u);
    const auto& select = scene->behaviours[0].attributes;
    ASSERT_EQ(select.size(), 3u);
    // Actor and region references are checked against this scene: changing them to actor 21 or
    // region 3 is an error in the cases below.
    EXPECT_EQ(describe(select[0].value), "actor 20");
    EXPECT_EQ(describe(select[1].value), "region 2");
    EXPECT_EQ(describe(select[2].value), "scene 1");

    ASSERT_EQ(scene->points.size(), 1u);
    EXPECT_EQ(scene->points[0].name, "spawn P1");
    EXPECT_EQ(scene->points[0].x, 70);
}

TEST(XmlGameData, SceneWithoutTilesNeedsNoGridAndTakesTheGameDefaults) {
    XmlGameData data(kFixture);
    const auto scene = data.loadScene(1);
    EXPECT_EQ(scene->name, "Title Menu");
    // Size and gravity match the values checked for game.xml in the first test, and the colour
    // falls back to 0.
    EXPECT_EQ(scene->width, 640);
    EXPECT_EQ(scene->height, 480);
    EXPECT_EQ(scene->gravityY, 40);
    EXPECT_EQ(scene->color, 0u);
    EXPECT_TRUE(scene->tileLayers.empty());
    ASSERT_EQ(scene->actors.size(), 1u);
    EXPECT_EQ(scene->actors[0].typeId, 1);
}

TEST(XmlGameData, GridLayouts) {
    struct Case {
        const char* name;
        std::string scn;
        std::vector<std::string> rows;  // in legend characters, before padding
    };
    const std::vector<Case> cases = {
        {"CRLF line ends, no final newline", "##\r\n.%\r\n=", {"##", ".%", "="}},
        {"blank rows inside kept, at the end dropped", "#\n\n#\n\n \n", {"#", "", "#"}},
        {"blank row at the top kept", "\n#", {"", "#"}},
        {"trailing tabs and spaces", "#\t \n%  ", {"#", "%"}},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF#%", {"#%"}},
    };
    // Must agree with the legend in scene-0.xml. Any other character, such as '.', counts as empty
    // here, although the reader itself refuses a character that the legend lacks.
    const auto tileOf = [](char c) { return c == '#' ? 0 : c == '%' ? 1 : c == '=' ? 3 : -1; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataCopy copy;
        // One row of 24-pixel tiles: any grid of a row or more covers the scene.
        ASSERT_TRUE(copy.edit("scene-0.xml", R"(height="120")", R"(height="24")"));
        copy.write("scene-0.scn", c.scn);
        XmlGameData data(copy.path());
        const auto scene = data.loadScene(0);
        const tarvex::TileLayerDef& tiles = scene->tileLayers.at(0);
        size_t columns = 0;
        // The widest row sets the width of the whole grid, and shorter rows are padded to it.
        for (const auto& r : c.rows) columns = std::max(columns, r.size());
        // Every cell starts empty, so filling in the characters that are there leaves the padding
        // right. The rows "##", ".%" and "=" give two columns and the cells 0, 0, -1, 1, 3, -1.
        std::vector<int> cells(columns * c.rows.size(), -1);
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (size_t col = 0; col < c.rows[r].size(); ++col) cells[r * columns + col] = tileOf(c.rows[r][col]);
        EXPECT_EQ(tiles.rows, static_cast<int>(c.rows.size()));
        EXPECT_EQ(tiles.columns, static_cast<int>(columns));
        EXPECT_EQ(tiles.cells, cells);
    }
}

// One fault in one file of a good data set: the message is
// "<file>:<line of the marker>: <message>".
TEST(XmlGameData, BrokenDataNamesFileAndLine) {
    struct Case {
        std::string file;
        // Must occur in the file, and its first occurrence is the one replaced.
        std::string from;
        std::string to;
        std::string message;     // "{dir}" stands for the data folder
        // Needed when the first match of `to` is not on the line reported. A tag left open is
        // noticed at </groups>, and after the duplicate id is put in, the first background 54 is
        // the good one, so name="Sky" finds the second.
        std::string marker = "";  // where the fault is reported; default `to`
    };
    const std::vector<Case> cases = {
        // Malformed XML.
        {"game.xml", R"(name="P1 Fighters"/>)", R"(name="P1 Fighters">)", "malformed XML: Start-end tags mismatch",
         "</groups>"},
        {"resources.xml", R"(<font id="12")", R"(<font id=12)", "malformed XML: Error parsing element attribute"},
        {"game.xml", "<groups>", "<groups>oops", "unexpected text in <groups>"},
        // Values.
        {"scene-0.xml", R"(type="number" value="45")", R"(type="nubmer" value="45")", "unknown value type 'nubmer'"},
        {"game.xml", R"(type="number" value="3")", R"(type="number" value="3x")", "value '3x' is not a number"},
        {"game.xml", R"(type="boolean" value="false")", R"(type="boolean" value="no")",
         "value 'no' is not true or false"},
        {"game.xml", R"(type="none")", R"(type="none" value="0")", "a none value takes no value"},
        {"game.xml", R"(type="group" value="4")", R"(type="group" value="four")",
         "value 'four' is not a whole number (an id)"},
        // Attributes and elements.
        {"resources.xml", R"(width="200")", R"(width="wide")", "width='wide' is not a whole number"},
        {"scene-0.xml", R"(y="4.5")", R"(y="4,5")", "y='4,5' is not a number"},
        {"resources.xml", R"(damping="0.25")", R"(damping="-1")", "damping='-1' must not be negative"},
        {"resources.xml", R"(script="scripts.ActorEvents_0")", R"(script="")", "'script' must not be empty"},
        {"scene-0.xml", R"(color="#1a2B3c")", R"(color="1a2B3c")",
         "color='1a2B3c' is not a colour like 0x1a2b3c or #1a2b3c"},
        {"game.xml", "<setting name", "<settin name", "unknown element <settin> in <settings>"},
        {"resources.xml", R"(<font id="12" name=)", R"(<font id="12" nmae=)", "<font> has no attribute 'nmae'"},
        {"scenes.xml", R"(<scene id="1" name="Title Menu"/>)", R"(<scene id="1"/>)", "<scene> needs attribute 'name'"},
        {"resources.xml", R"(durations="50, 60,70")", R"(durations="50,60")",
         "durations gives 2 values for 3 frames (give one, or one per frame)"},
        // Duplicates.
        {"resources.xml", R"(<background id="55")", R"(<background id="54")",
         "duplicate background id 54 (first at line 37)", R"(name="Sky")"},
        // References.
        {"scene-0.xml", R"(tileset="3")", R"(tileset="9")", "unknown tileset 9"},
        {"scene-0.xml", R"(tile="3")", R"(tile="4")", "tile 4 is beyond the 4 tiles of tileset 3"},
        {"scene-0.xml", R"(type="2" x="-10")", R"(type="5" x="-10")", "unknown actor type 5"},
        {"scene-0.xml", R"(layer="3">)", R"(layer="8">)", "unknown layer 8"},
        {"resources.xml", R"(type="actortype" value="2")", R"(type="actortype" value="9")", "unknown actor type 9"},
        {"resources.xml", R"(animation="IdleR")", R"(animation="Idle")", "sprite 1 has no animation 'Idle'"},
        {"game.xml", R"(<pair a="4" b="7")", R"(<pair a="4" b="8")", "unknown group 8", R"(b="8")"},
        {"scene-0.xml", R"(type="actor" value="20")", R"(type="actor" value="21")", "no actor 21 in this scene"},
        {"scene-0.xml", R"(type="region" value="2")", R"(type="region" value="3")", "no region 3 in this scene"},
        {"scene-0.xml", R"(<set behavior="Control">)", R"(<set behavior="Contrl">)",
         "actor type 0 has no behaviour 'Contrl'"},
        {"resources.xml", R"(class="scripts.Design_9_9_Blink")", R"(class="scripts.Design_9_9_Blnk")",
         "unknown behaviour class 'scripts.Design_9_9_Blnk' (not in behaviors.xml)"},
        {"scene-0.xml", R"(class="scripts.Design_9_9_Blink")", R"(class="scripts.Design_20_20_Sceneselect")",
         "'scripts.Design_20_20_Sceneselect' is a scene behaviour in behaviors.xml, not an actor behaviour"},
        {"scene-0.xml", R"(<scene id="0")", R"(<scene id="1")", "id='1' but this is the file of scene 0"},
        // The grid.
        {"scene-0.scn", "%%%%%%%%", "%%%x%%%%",
         "unknown tile character 'x' in column 4 (not in the <legend> of {dir}/scene-0.xml)"},
        {"scene-0.scn", ".#\n", "# #\n", "unknown tile character ' ' in column 2 (not in the <legend> of {dir}/scene-0.xml)"},
        // Limits. The fixture's inner list is 2 deep, so 63 more lists are one too many.
        {"game.xml", kInnerItem, nestedLists(63), "lists nested more than 64 deep"},
        {"game.xml", kInnerItem, nestedLists(50000), "lists nested more than 64 deep"},
        // Every number that reaches the physics lies within a million either way.
        {"game.xml", R"(gravityY="40")", R"(gravityY="1e39")", "gravityY='1e39' is out of range (-1000000 to 1000000)"},
        {"game.xml", R"(gravityX="0")", R"(gravityX="-1000000.5")",
         "gravityX='-1000000.5' is out of range (-1000000 to 1000000)"},
        {"scene-0.xml", R"(gravityY="30")", R"(gravityY="-2e6")", "gravityY='-2e6' is out of range (-1000000 to 1000000)"},
        {"resources.xml", R"(friction="0.5")", R"(friction="3e38")", "friction='3e38' is out of range (-1000000 to 1000000)"},
        {"resources.xml", R"(friction="0.5")", R"(friction="nan")", "friction='nan' is not a number"},
        {"resources.xml", R"(restitution="0.1")", R"(restitution="-1e7")",
         "restitution='-1e7' is out of range (-1000000 to 1000000)"},
        {"resources.xml", R"(density="2")", R"(density="1e39")", "density='1e39' is out of range (0 to 1000000)"},
        {"resources.xml", R"(damping="0.25")", R"(damping="1e300")", "damping='1e300' is out of range (0 to 1000000)"},
        {"resources.xml", R"(x="2" y="0" width="28")", R"(x="2" y="0" width="5e6")",
         "width='5e6' is out of range (0 to 1000000)"},
        {"resources.xml", R"(kind="box" x="2")", R"(kind="box" x="2e6")", "x='2e6' is out of range (-1000000 to 1000000)"},
        {"resources.xml", R"(radius="3")", R"(radius="1e7")", "radius='1e7' is out of range (0 to 1000000)"},
        {"scene-0.xml", R"(type="2" x="-10")", R"(type="2" x="-1e9")", "x='-1e9' is out of range (-1000000 to 1000000)"},
        {"scene-0.xml", R"(y="4.5")", R"(y="inf")", "y='inf' is not a number"},
        // Pictures: sides, frames and strips as the graphics generator makes them.
        {"resources.xml", R"(frames="4" width="32")", R"(frames="4" width="4097")", "width='4097' must be at most 4096"},
        {"resources.xml", R"(width="32" height="40" durations="100")", R"(width="32" height="20000" durations="100")",
         "height='20000' must be at most 4096"},
        {"resources.xml", R"(frames="4" width="32")", R"(frames="257" width="32")", "frames='257' must be at most 256"},
        {"resources.xml", R"(frames="4" width="32")", R"(frames="200" width="100")",
         "200 frames of 100 pixels make a strip wider than 16384 pixels", R"(<animation id="0")"},
        {"resources.xml", R"(name="Sky" width="640")", R"(name="Sky" width="2000000000")",
         "width='2000000000' must be at most 4096"},
        {"resources.xml", R"(frames="2" width="640")", R"(frames="65" width="640")", "frames='65' must be at most 64"},
        {"resources.xml", R"(tileWidth="16")", R"(tileWidth="513")", "tileWidth='513' must be at most 512"},
        {"resources.xml", R"(<tileset id="4" tiles="2"/>)", R"(<tileset id="4" tiles="513"/>)",
         "tiles='513' must be at most 512"},
        {"resources.xml", R"(<tileset id="4" tiles="2"/>)", R"(<tileset id="4" tileWidth="40" tiles="500"/>)",
         "500 tiles of 40 pixels make a strip wider than 16384 pixels"},
        // The tile grid: at most 1024 x 1024 tiles (20000 x 20000 would take gigabytes).
        {"scene-0.scn", "%%%%%%%%", std::string(1025, '%'), "the tile grid is more than 1024 columns wide"},
        {"scene-0.scn", "%%%%%%%%", std::string(20000, '%'), "the tile grid is more than 1024 columns wide"},
        {"scene-0.scn", ".#\n", ".#\n" + std::string(1019, '\n') + "=#=\n", "the tile grid is more than 1024 rows tall",
         "=#="},
    };
    for (const Case& c : cases) {
        // The replacement is cut to 80 characters because some are huge: 50000 nested lists come
        // to more than a million characters.
        SCOPED_TRACE(c.file + ": " + c.to.substr(0, 80));
        DataCopy copy;
        ASSERT_TRUE(copy.edit(c.file, c.from, c.to));
        // Looked up after the edit, in the changed file, since that is the text whose lines the
        // reader counts.
        const int line = copy.lineOf(c.file, c.marker.empty() ? c.to : c.marker);
        ASSERT_GT(line, 0);
        std::string message = c.message;
        // 5 is the length of "{dir}". Only the first one is replaced, so a message can hold one at
        // most. The folder is known only now, because each copy has its own.
        if (const size_t at = message.find("{dir}"); at != std::string::npos) message.replace(at, 5, copy.path());
        // The whole message must match, not a part of it. The rest of the copy is good data, so
        // the planted fault is the one that gets reported.
        EXPECT_EQ(loadError(copy.path()), copy.path(c.file) + ":" + std::to_string(line) + ": " + message);
    }
}

// One value at the limit in a good data set: still read.
TEST(XmlGameData, ValuesAtTheLimitsAreRead) {
    struct Case {
        std::string file, from, to;
    };
    // These mirror the error cases from the allowed side. 62 lists inside the fixture's two make
    // exactly 64, and 256 frames of 64 pixels, 4 of 4096 and 32 tiles of 512 each make a strip of
    // exactly 16384. With 1018 blank rows after row 5, "=#=" is row 1024, the last one allowed.
    const std::vector<Case> cases = {
        {"game.xml", kInnerItem, nestedLists(62)},
        {"game.xml", R"(gravityY="40")", R"(gravityY="1e6")"},
        {"scene-0.xml", R"(gravityY="30")", R"(gravityY="-1000000")"},
        {"resources.xml", R"(density="2")", R"(density="1e6")"},
        {"resources.xml", R"(restitution="0.1")", R"(restitution="-1e6")"},
        {"resources.xml", R"(radius="3")", R"(radius="1e6")"},
        {"scene-0.xml", R"(type="2" x="-10")", R"(type="2" x="-1e6")"},
        {"resources.xml", R"(frames="4" width="32")", R"(frames="4" width="4096")"},
        {"resources.xml", R"(frames="4" width="32")", R"(frames="256" width="64")"},
        {"resources.xml", R"(name="Sky" width="640" height="480")", R"(name="Sky" width="4096" height="4096")"},
        {"resources.xml", R"(<tileset id="4" tiles="2"/>)", R"(<tileset id="4" tileWidth="512" tileHeight="512" tiles="32"/>)"},
        {"resources.xml", R"(<tileset id="4" tiles="2"/>)", R"(<tileset id="4" tiles="512"/>)"},
        // A grid of 1024 x 1024 tiles (the fixture has four more rows), and blank lines
        // after the last row however many.
        {"scene-0.scn", "%%%%%%%%\n", repeated(std::string(1024, '%') + "\n", 1020)},
        {"scene-0.scn", ".#\n", ".#\n" + std::string(1018, '\n') + "=#=\n"},
        {"scene-0.scn", ".#\n", ".#\n" + std::string(100000, '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + ": " + c.to.substr(0, 80));
        DataCopy copy;
        ASSERT_TRUE(copy.edit(c.file, c.from, c.to));
        // Checks that the value is accepted, not what was stored for it. All scenes are loaded
        // too, so a limit applied late would still show.
        EXPECT_EQ(loadError(copy.path()), "(no error)");
    }
}

TEST(XmlGameData, MissingAndEmptyFiles) {
    struct Case {
        const char* name;
        // Applied to a fresh copy before anything is loaded. It may remove a file or write one,
        // which the single replacement of the tests above could not do.
        std::function<void(const DataCopy&)> change;
        std::string expected;  // after "{dir}/"
    };
    const std::vector<Case> cases = {
        {"no game.xml", [](const DataCopy& d) { d.remove("game.xml"); }, "game.xml: file not found"},
        {"no behaviors.xml", [](const DataCopy& d) { d.remove("behaviors.xml"); }, "behaviors.xml: file not found"},
        {"no scene file", [](const DataCopy& d) { d.remove("scene-1.xml"); }, "scene-1.xml: file not found"},
        {"empty resources.xml", [](const DataCopy& d) { d.write("resources.xml", ""); },
         "resources.xml:1: malformed XML: No document element found"},
        {"wrong root element", [](const DataCopy& d) { d.write("scenes.xml", "\n<scene id=\"0\" name=\"Arena\"/>\n"); },
         "scenes.xml:2: the root element must be <scenes>, not <scene>"},
        {"no grid for a scene with tiles", [](const DataCopy& d) { d.remove("scene-0.scn"); },
         "scene-0.scn: file not found (the scene has <tiles> at {dir}/scene-0.xml:9)"},
        {"a grid for a scene without tiles", [](const DataCopy& d) { d.write("scene-1.scn", "; menu\n\n..#\n"); },
         "scene-1.scn:3: a tile grid, but {dir}/scene-1.xml has no <tiles>"},
        // The scene is 120 pixels tall, five rows of its tileset's 24-pixel tiles.
        {"an empty grid for a scene with tiles", [](const DataCopy& d) { d.write("scene-0.scn", ""); },
         "scene-0.scn:1: no tile grid, but the scene has <tiles> at {dir}/scene-0.xml:9 (a scene without tiles has "
         "no <tiles>)"},
        {"only comments and blank lines", [](const DataCopy& d) { d.write("scene-0.scn", "; Arena\n\n; none yet\n"); },
         "scene-0.scn:3: no tile grid, but the scene has <tiles> at {dir}/scene-0.xml:9 (a scene without tiles has "
         "no <tiles>)"},
        {"a grid cut after three rows",
         [](const DataCopy& d) { d.write("scene-0.scn", "; Arena\n..##..\n%%%%%%%%\n=\n"); },
         "scene-0.scn:4: the tile grid ends after 3 rows, but the scene is 5 rows of tiles tall (120 pixels, tiles 24 "
         "high; write an empty row as '.')"},
        {"empty rows at the bottom left out", [](const DataCopy& d) { d.write("scene-0.scn", "#\n#\n#\n#\n\n\n"); },
         "scene-0.scn:6: the tile grid ends after 4 rows, but the scene is 5 rows of tiles tall (120 pixels, tiles 24 "
         "high; write an empty row as '.')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataCopy copy;
        c.change(copy);
        std::string expected = c.expected;
        if (const size_t at = expected.find("{dir}"); at != std::string::npos) expected.replace(at, 5, copy.path());
        // The expected text starts with the file's name, so the folder and a slash are put before
        // it by hand.
        EXPECT_EQ(loadError(copy.path()), copy.path() + "/" + expected);
    }
}

TEST(XmlGameData, CommentOnlyGridIsFineForASceneWithoutTiles) {
    DataCopy copy;
    // Comments and blank lines do not make a grid, so the file may exist for a scene without
    // tiles. One row of tiles in it is an error, as the "..#" case above shows.
    copy.write("scene-1.scn", "; the menu has no tiles\n\n");
    XmlGameData data(copy.path());
    EXPECT_TRUE(data.loadScene(1)->tileLayers.empty());
}

TEST(XmlGameData, LoadingASceneNotInTheSceneListFails) {
    XmlGameData data(kFixture);
    // Written as try and catch because the message is compared as well as the type of the
    // exception.
    try {
        data.loadScene(5);
        // Reached only when nothing was thrown. FAIL records the failure and returns from the
        // test.
        FAIL() << "loaded scene 5";
    } catch (const std::runtime_error& e) {
        // The message names the scene list with no line number, since the id is absent and no line
        // of the file is at fault.
        EXPECT_EQ(std::string(e.what()), kFixture + "/scenes.xml: no scene with id 5");
    }
}

}  // namespace
