/*
 * Turns the level pictures of a resource set into maps of the levels they show. Level numbers are
 * collected from the animations first, and the data reader is opened only if that yields at least
 * one. Each distinct level then leads to its two-player scene, which is flattened into a LevelMap
 * whose themes and hues come from the look tables. The paths of the data files involved are
 * gathered along the way.
 */
#include "Levels.h"

#include <stdexcept>

#include "Art.h"
#include "engine/data/XmlGameData.h"
#include "scripts/setup/SetupTables.h"

namespace tarvex::gen {

// The 0 result doubles as false, so the caller can test and keep the level in one condition.
int levelShown(const AnimationDef& animation, int index) {
    const int level = animNumber(animation.name, index + 1);
    return level >= 1 && level <= scripts::setup::kLevelCount ? level : 0;
}

namespace {

// The scene a level's preview shows: its two-player match, the one with both fighters.
int previewScene(int level) {
    // Levels count from 1 and the table from 0: level 3 reads kLevels[2], and level 0 must not get
    // here.
    return scripts::setup::kLevels[level - 1].scene(scripts::setup::LevelSet::TwoPlayerVersus);
}

LevelMap mapOf(const GameDef& game, const SceneDef& scene) {
    LevelMap m;
    m.scene = scene.id;
    m.width = scene.width;
    m.height = scene.height;
    bool backdrop = false;
    for (const LayerDef& layer : scene.layers) {
        if (layer.backgrounds.empty()) continue;
        const BackgroundLook& look = backgroundLook(layer.backgrounds.front());
        m.backdrop = look.theme;
        m.backdropHue = look.hue;
        backdrop = true;
        break;
    }
    if (!scene.tileLayers.empty()) {
        const TileLayerDef& layer = scene.tileLayers.front();
        const TilesetDef& tileset = game.tilesets.at(layer.tilesetId);
        const TilesetLook& look = tilesetLook(layer.tilesetId);
        m.tiles = look.theme;
        m.tilesHue = look.hue;
        m.tileWidth = tileset.tileWidth;
        m.tileHeight = tileset.tileHeight;
        m.solid = tileset.solid;
        m.grid = layer;
        // A scene without backgrounds borrows the tileset's theme, while backdropHue stays 0.
        if (!backdrop) m.backdrop = look.theme;
    }
    for (const SceneActorDef& actor : scene.actors) {
        // Types 87 and 89 have the Invisible look, so they add no plank.
        if (spriteLook(actor.typeId).art != Art::Plank) continue;
        const ActorTypeDef& type = game.actorTypes.at(actor.typeId);
        const SpriteDef& sprite = game.sprites.at(type.spriteId);
        const AnimationDef* a = sprite.find(type.defaultAnimation);
        if (!a) a = &sprite.animations.front();
        m.planks.push_back({static_cast<int>(actor.x), static_cast<int>(actor.y), a->width, a->height});
    }
    return m;
}

}  // namespace

LevelMaps readLevelMaps(const std::string& folder, const ResourceSet& set) {
    LevelMaps maps;
    std::vector<int> levels;
    for (const auto& [id, sprite] : set.sprites) {
        // Sprite ids sit one above actor types here: sprite 218 gets the look of type 217.
        if (spriteLook(id - 1).art != Art::LevelPicture) continue;
        for (size_t i = 0; i < sprite.animations.size(); ++i)
            if (const int level = levelShown(sprite.animations[i], static_cast<int>(i))) levels.push_back(level);
    }
    if (levels.empty()) return maps;

    const auto path = [&](const std::string& name) { return (folder.empty() ? std::string(".") : folder) + "/" + name; };
    for (const char* name : {"game.xml", "scenes.xml", "behaviors.xml", "resources.xml"}) maps.files.push_back(path(name));
    XmlGameData data(folder.empty() ? "." : folder);
    for (const int level : levels) {
        // Repeated levels are skipped, which also keeps their files from being listed twice.
        if (maps.byLevel.count(level)) continue;
        const int scene = previewScene(level);
        const std::string base = "scene-" + std::to_string(scene);
        maps.files.push_back(path(base + ".xml"));
        maps.files.push_back(path(base + ".scn"));
        maps.byLevel[level] = mapOf(data.game(), *data.loadScene(scene));
    }
    return maps;
}

}  // namespace tarvex::gen
