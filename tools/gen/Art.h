#pragma once
// The drawers: one picture (a sprite frame, a background, a tileset strip) at the
// size the game data asks for.

#include <string>
#include <vector>

#include "Canvas.h"
#include "Levels.h"
#include "Looks.h"

namespace tarvex::gen {

// One frame of one animation of a sprite.
struct FrameRequest {
    std::string animId;    // the id in the file name
    std::string animName;  // the name scripts use ("WalkL", "s1", "3")
    int animIndex = 0;     // position of the animation among the sprite's, by id
    int animCount = 1;
    int frame = 0, frames = 1;
    int width = 0, height = 0;
    const LevelMap* level = nullptr;  // Art::LevelPicture: the level it shows (none: blank)
};

Canvas drawSpriteFrame(const SpriteLook& look, int spriteId, const FrameRequest& req);

// Characters (Characters.cpp).
enum class Pose { Idle, Walk, Jump };
Canvas drawFighter(int fighter, int player, Pose pose, bool faceLeft, int frame, int frames);  // 32 x 40
Canvas drawPortrait(int fighter, int w, int h);
Canvas drawMonster(int kind, int anim /*1 left, 2 right, 3 corpse*/, int frame, int frames);    // 32 x 32

// Items, effects, HUD displays and front-end buttons (Items.cpp).
Canvas drawItem(const SpriteLook& look, const FrameRequest& req);
Canvas drawPlaceholder(int w, int h, int spriteId);
Canvas drawPlank(int w, int h);  // the pass-through platform

// Backgrounds, tiles and previews (Scenery.cpp).
Canvas drawBackground(const BackgroundLook& look, int w, int h, int frame, int frames);
Canvas drawThemeBackdrop(Theme theme, int hue, int w, int h, int frame, int frames);
Canvas drawTile(Theme theme, int hue, int index, bool solid, int w, int h);
Canvas drawTileset(const TilesetLook& look, int tileW, int tileH, int tiles, const std::vector<bool>& solid);
Canvas drawLevelPreview(const LevelMap& level, int w, int h);

// Shared small helpers.
// Reads an animation name or id as a whole number; `fallback` when it is not one.
int animNumber(const std::string& text, int fallback);
// Scales a picture drawn at its design size to the requested size (nearest
// neighbour, integer factors when they fit exactly).
Canvas fitTo(const Canvas& art, int w, int h);

}  // namespace tarvex::gen
