#pragma once
// The game data as the engine holds it once read: actor types, sprites, sounds,
// fonts, the scene list, and one scene's contents. engine/data fills these from
// the files under assets/data (docs/data-format.md); tests may build them by hand.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarvex {

// Limits every reader of the game data keeps, far beyond what the game itself
// uses, so that broken or hostile data is refused with a message instead of
// overflowing the stack or handing the physics numbers it cannot hold.
struct DataLimits {
    // Lists inside lists, the outermost counting 1.
    static constexpr int kMaxListDepth = 64;
    // Every number that reaches the physics (gravity, friction, restitution,
    // density, damping, shape offsets and sizes, placed actors' positions) lies
    // within plus or minus this.
    static constexpr double kMaxPhysicsNumber = 1e6;
    // Pictures, as the graphics generator makes them: the side of a frame or a
    // background, the side of a tile, frames of an animation or a background,
    // tiles of a tileset, and the width of a strip of frames or tiles, in pixels.
    static constexpr int kMaxPictureSide = 4096;
    static constexpr int kMaxTileSide = 512;
    static constexpr int kMaxAnimationFrames = 256;
    static constexpr int kMaxBackgroundFrames = 64;
    static constexpr int kMaxTiles = 512;
    static constexpr int kMaxStripWidth = 16384;
    // A scene's tile grid, in tiles.
    static constexpr int kMaxGridColumns = 1024;
    static constexpr int kMaxGridRows = 1024;
};

// A value written in the data: an attribute value of a behaviour or a game attribute.
// References (actor type, scene actor, group, region, scene) are resolved when used.
struct DataValue {
    enum class Type { Null, Number, Boolean, Text, ActorType, Actor, Group, Region, Scene, List };
    Type type = Type::Null;
    double number = 0;
    bool boolean = false;
    std::string text;
    int ref = 0;  // id of the referenced actor type, scene actor, group, region or scene
    std::vector<DataValue> items;

    static DataValue makeNumber(double n) { DataValue v; v.type = Type::Number; v.number = n; return v; }
    static DataValue makeBoolean(bool b) { DataValue v; v.type = Type::Boolean; v.boolean = b; return v; }
    static DataValue makeText(std::string s) { DataValue v; v.type = Type::Text; v.text = std::move(s); return v; }
    static DataValue makeRef(Type t, int id) { DataValue v; v.type = t; v.ref = id; return v; }
};

struct AttributeValueDef {
    std::string name;  // internal name ("_Speed") or display name ("Speed")
    DataValue value;
};

// A behaviour attached to an actor type, a placed actor or a scene.
struct BehaviourDef {
    std::string name;       // behaviour name ("Control", "Sceneselect")
    std::string className;  // "scripts.Design_5_5_Control"
    bool enabled = true;
    std::vector<AttributeValueDef> attributes;
};

struct ShapeDef {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    // Offset and size inside the animation frame, in pixels; a circle uses radius
    // around (x + radius, y + radius).
    double x = 0, y = 0, width = 0, height = 0, radius = 0;
    bool sensor = false;
};

struct AnimationDef {
    std::string id;    // the id in the file name: sprite-<sprite>-<id>.png
    std::string name;  // the name scripts use ("WalkL", "1")
    int frameCount = 1;
    int width = 0, height = 0;       // size of one frame
    std::vector<int> durationsMs;    // per frame; one value means every frame
    bool loop = true;
    std::optional<ShapeDef> shape;   // no shape: the body touches nothing in this animation
};

struct SpriteDef {
    int id = 0;
    std::vector<AnimationDef> animations;
    const AnimationDef* find(const std::string& name) const {
        for (const auto& a : animations)
            if (a.name == name) return &a;
        return nullptr;
    }
};

struct BodyDef {
    enum class Kind { None, Dynamic, Static, Kinematic };
    Kind kind = Kind::None;   // None: no body at all (HUD pieces, portraits)
    bool sensor = false;      // touches and reports but never pushes
    bool fixedRotation = true;
    bool gravity = true;
    bool alwaysSimulate = false;
    bool bullet = false;      // continuous collision against terrain
    double friction = 0.0;
    double restitution = 0.0;
    double density = 1.0;
    double linearDamping = 0.0;
};

struct ActorTypeDef {
    int id = 0;
    std::string name;
    int spriteId = 0;
    int groupId = 0;
    std::string defaultAnimation;
    BodyDef body;
    std::string scriptClass;  // "scripts.ActorEvents_<id>"
    std::vector<AttributeValueDef> scriptAttributes;
    std::vector<BehaviourDef> behaviours;
};

struct GroupDef {
    int id = 0;
    std::string name;
};

// Which groups touch: pairs not listed never touch. `solid` pairs also block each
// other; the others only report collision events.
struct CollisionRule {
    int groupA = 0, groupB = 0;
    bool solid = true;
};

struct SoundDef {
    int id = 0;
    std::string name;
    std::string folder = "sfx";  // "sfx" or "music"
    std::string type = "wav";    // file extension
    std::string path() const { return "assets/" + folder + "/sound-" + std::to_string(id) + "." + type; }
};

struct FontDef {
    int id = 0;
    std::string name;
};

struct BackgroundDef {
    int id = 0;
    std::string name;
    int frames = 1;
    int width = 0, height = 0;
};

struct TilesetDef {
    int id = 0;
    int tileWidth = 32, tileHeight = 32;
    int tileCount = 0;
    std::vector<bool> solid;  // per tile index
};

struct GameAttributeDef {
    std::string name;
    DataValue value;
};

struct SceneInfo {
    int id = 0;
    std::string name;
};

struct BehaviourInfo {
    int id = 0;
    std::string className;
    std::string name;  // default behaviour name
    std::string kind;  // "actor" or "scene"
};

struct GameDef {
    int width = 832, height = 576;
    double gravityX = 0, gravityY = 0;  // default gravity of scenes, in velocity units per second
    std::vector<GameAttributeDef> attributes;
    std::vector<GroupDef> groups;
    std::vector<CollisionRule> collisions;
    std::map<std::string, std::string> settings;
    std::map<int, ActorTypeDef> actorTypes;
    std::map<int, SpriteDef> sprites;
    std::map<int, BackgroundDef> backgrounds;
    std::map<int, TilesetDef> tilesets;
    std::map<int, FontDef> fonts;
    std::map<int, SoundDef> sounds;
    std::vector<SceneInfo> scenes;
    std::vector<BehaviourInfo> behaviours;
};

struct LayerDef {
    int id = 0;
    std::string name;
    std::vector<int> backgrounds;  // background ids drawn in this layer, in order
};

struct SceneActorDef {
    int sceneActorId = 0;  // the id scripts use with Script::getActor
    int typeId = 0;
    double x = 0, y = 0;   // top-left, scene pixels
    int layerId = 0;
    std::string animation;  // empty: the type's default animation
    // Extra behaviours of this instance, and values for behaviours of its type
    // (by behaviour name; "" addresses the type's event script).
    std::vector<BehaviourDef> behaviours;
    struct Override { std::string behaviour; AttributeValueDef attribute; };
    std::vector<Override> overrides;
};

struct RegionDef {
    int id = 0;
    std::string name;
    double x = 0, y = 0, width = 0, height = 0;
};

struct TileLayerDef {
    int layerId = 0;
    int tilesetId = 0;
    int columns = 0, rows = 0;
    std::vector<int> cells;  // row-major tile indices, -1 for no tile
    int at(int col, int row) const {
        if (col < 0 || row < 0 || col >= columns || row >= rows) return -1;
        return cells[static_cast<size_t>(row * columns + col)];
    }
};

struct PointDef {
    std::string name;
    double x = 0, y = 0;
};

struct SceneDef {
    int id = 0;
    std::string name;
    int width = 832, height = 576;
    double gravityX = 0, gravityY = 0;
    std::uint32_t color = 0x000000;
    // Layers from back to front; FRONT, MIDDLE and BACK name three of them by id.
    std::vector<LayerDef> layers;
    int frontLayer = 0, middleLayer = 0, backLayer = 0;
    std::vector<TileLayerDef> tileLayers;
    std::vector<SceneActorDef> actors;
    std::vector<RegionDef> regions;
    std::vector<BehaviourDef> behaviours;
    std::vector<PointDef> points;  // named points that the data check verifies
};

// Where the engine gets its data: the whole game at start, one scene at each load.
class GameDataSource {
public:
    virtual ~GameDataSource() = default;
    virtual const GameDef& game() const = 0;
    // Throws std::runtime_error with a message naming the file and line.
    virtual std::shared_ptr<const SceneDef> loadScene(int id) = 0;
};

}  // namespace tarvex
