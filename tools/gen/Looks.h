#pragma once
// What each generated picture and sound shows, by id. The sizes come from
// assets/data/resources.xml; these tables only say what to draw in them.
// A sprite belongs to the actor type whose id is the sprite's id minus one.

#include <string>
#include <vector>

#include "Canvas.h"

namespace tarvex::gen {

// The game's palette: every drawer takes its colours from here or shades them.
namespace pal {
inline constexpr Color ink = rgb(0x1a1426);        // outlines, darkest shadow
inline constexpr Color night = rgb(0x222034);
inline constexpr Color slate = rgb(0x2f3350);
inline constexpr Color steel = rgb(0x5b6389);
inline constexpr Color mist = rgb(0x9badb7);
inline constexpr Color bone = rgb(0xeee6d0);
inline constexpr Color white = rgb(0xfbf7ef);
inline constexpr Color gold = rgb(0xffc83d);
inline constexpr Color orange = rgb(0xf27d2c);
inline constexpr Color brass = rgb(0xd9a440);
inline constexpr Color wood = rgb(0x9a5f2e);
inline constexpr Color leaf = rgb(0x5fa83a);
inline constexpr Color moss = rgb(0x3f6b32);
inline constexpr Color sand = rgb(0xd9b56a);
inline constexpr Color stone = rgb(0x7d7a86);
inline constexpr Color violet = rgb(0x8f4fd0);
inline constexpr Color cyan = rgb(0x52d6e8);
inline constexpr Color medRed = rgb(0xd8262e);
// The two players' colour schemes: trim of fighters, bullets, HUD displays.
inline constexpr Color p1 = rgb(0x3d7dff);
inline constexpr Color p1Light = rgb(0x9cc8ff);
inline constexpr Color p2 = rgb(0xe8403a);
inline constexpr Color p2Light = rgb(0xffa08a);
}  // namespace pal

Color playerColor(int player);       // 1: blue, 2: red, else neutral steel
Color playerLight(int player);

// ---- Fighters ---------------------------------------------------------------

enum class Hat { Hair, Cap, Helmet, Bandana, TopHat, Spiky, Hood, Beret, Mohawk, Horns };
enum class Eyes { Plain, Shades, Visor, Patch, Goggles, Mask };

struct FighterStyle {
    const char* name;  // for the reader; not drawn
    Color skin, hair, outfit, pants, hatColor, eyeColor;
    Hat hat;
    Eyes eyes;
    bool beard;
};

// Fighter 1..10 (the fighter choice number of the selection screens).
const FighterStyle& fighterStyle(int fighter);

// ---- Sprites ----------------------------------------------------------------

enum class Art {
    Fighter,         // variant: fighter 1..10, player: colour scheme; animations by name
    Portrait,        // variant: fighter 1..10 (the face shown in the level HUD)
    FighterPicture,  // player: colour scheme; animation "1".."10" picks the fighter
    Gun,             // animations "0".."3" weapons 0-3 facing left, "4".."7" facing right
    Bullet,          // variant: weapon 0..3 (1: shotgun pellet), player: colour
    Grenade,         // player
    Explosion,       // animation "1" player 1's blast, "2" player 2's
    Spark,
    MuzzleFlash,     // animations "left", "right"
    Casing,
    Grave,
    JumpPuff,
    Crate,
    HealthBox,
    Monster,         // variant 1 slow (big, green), 2 fast (small, purple); "1" left, "2" right, "3" corpse
    Plank,           // pass-through platform
    Popup,           // labels[0].text, variant: weapon 0..3, or -1 for the out-of-ammo warning
    LivesCounter,    // frame n shows n + 1 lives
    AmmoBar,         // frame n shows n of 15 segments
    GrenadeCounter,  // animation "0".."3": that many grenades
    HudIcon,         // variant 0 bullet, 1 grenade; player
    HealthBar,       // player
    TextButton,      // labels: one per animation, plain or highlighted
    Knob,
    Arrow,           // variant -1 left, +1 right
    StartButton,
    TemperSelector,
    LevelPicture,    // animation "1".."5": level previews; other animations blank
    WebButton,       // variant 0 link, 1 share; animations "normal", "hover", "pressed"
    Invisible,       // fully transparent (markers, the player-2 copies of planks)
    Placeholder,     // sprites no game code uses
};

// The text of one animation of a text picture, by the animation's name. A
// picture with one label shows it in all its animations; an animation whose name
// no label has is left blank.
struct Label {
    const char* animation;
    const char* text;
    bool highlighted = false;
};

struct SpriteLook {
    int type;         // actor type id; the sprite is type + 1
    Art art;
    int player = 0;   // 0 neutral, 1 or 2
    int variant = 0;
    std::vector<Label> labels = {};
    const char* what = "";  // for the reader
};

// The look of actor type `type`; types not in the table are placeholders.
const SpriteLook& spriteLook(int type);
const std::vector<SpriteLook>& spriteLooks();

// ---- Backgrounds and tilesets ------------------------------------------------

enum class Theme { Waterfall, Tomb, Future, Pyramid, Castle, Cavern };

enum class Screen {
    Splash, Start, Menu, Options, Controls, Credits, Scores, Selection, SelectionSingle,
    Tutorial, Arena, Spare,
};

struct BackgroundLook {
    int id;
    Screen screen;
    Theme theme = Theme::Waterfall;  // arenas (and the tint of front-end screens)
    int hue = 0;                     // small variation between backgrounds of one theme
    const char* what = "";
};
const BackgroundLook& backgroundLook(int id);

struct TilesetLook {
    int id;
    Theme theme;
    int hue = 0;
    const char* what = "";
};
const TilesetLook& tilesetLook(int id);

// ---- Fonts and sounds --------------------------------------------------------

enum class FontKind { Title, Score, Credits, Other };
struct FontLook {
    int id;
    FontKind kind;
    bool bold;
    int size;  // point size
    Color fill, fillBottom, outline;
    int outlinePx;
    const char* what = "";
};
const FontLook& fontLook(int id);

enum class SoundKind { Pop, Shotgun, Rifle, MachineGun, MenuMusic, LevelMusic, EndlessMusic, Blip };
struct SoundLook {
    int id;
    SoundKind kind;
    const char* what = "";
};
const SoundLook& soundLook(int id);

}  // namespace tarvex::gen
