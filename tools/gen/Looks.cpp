/*
 * Maps the numeric ids found in the game data to descriptions of what to draw or play for them.
 * The data sits in constant tables, and small lookup functions hand out references into them, so
 * callers share the rows and copy nothing. Sprite looks go through an index built on first use,
 * while the shorter tables are scanned from the top. An id without a row gets a stand-by row, so a
 * lookup by id has a result for every number.
 */
#include "Looks.h"

#include <algorithm>
#include <map>

namespace tarvex::gen {

// Any number other than 1 or 2 gets the neutral steel, so sprites that belong to no player can
// pass 0 here without a special case.
Color playerColor(int player) { return player == 1 ? pal::p1 : player == 2 ? pal::p2 : pal::steel; }
// Pairs with playerColor and must branch the same way: 1 gives p1 with p1Light, 2 gives p2 with
// p2Light, and the rest give steel with mist.
Color playerLight(int player) { return player == 1 ? pal::p1Light : player == 2 ? pal::p2Light : pal::mist; }

// The ten fighters. Their own colours avoid the players' blue and red, which
// only the trim (scarf, belt, gloves, boots) carries.
static const FighterStyle kFighters[10] = {
    // name     skin            hair            outfit          pants           hat colour      eyes/visor
    {"Rook",  rgb(0xf0c8a0), rgb(0x4a2e1c), rgb(0x6f8a3a), rgb(0x4b5530), rgb(0x56702c), rgb(0x1a1426), Hat::Cap, Eyes::Shades, false},
    {"Vex",   rgb(0xe8b890), rgb(0x2a2030), rgb(0xf0c030), rgb(0x33303c), rgb(0xf5d040), rgb(0x52d6e8), Hat::Helmet, Eyes::Visor, false},
    {"Bolt",  rgb(0xf2cfa8), rgb(0xffe060), rgb(0xf08030), rgb(0x5a4a3a), rgb(0xffe060), rgb(0x1a1426), Hat::Spiky, Eyes::Plain, false},
    {"Mara",  rgb(0xd8a07a), rgb(0x20182a), rgb(0x7a48b0), rgb(0x3a2a50), rgb(0x5c3590), rgb(0xf5f0e0), Hat::Hood, Eyes::Mask, false},
    {"Gus",   rgb(0xc88a60), rgb(0x5a3a22), rgb(0x8a5a32), rgb(0x4a3624), rgb(0x2a2428), rgb(0x1a1426), Hat::TopHat, Eyes::Plain, true},
    {"Kit",   rgb(0xf5d0b5), rgb(0xff70c0), rgb(0xeeeae0), rgb(0x5a5a66), rgb(0xff70c0), rgb(0xffa030), Hat::Mohawk, Eyes::Goggles, false},
    {"Brick", rgb(0xe0a888), rgb(0xc8602a), rgb(0x2f9a8a), rgb(0x3e4a4a), rgb(0x9098a0), rgb(0x1a1426), Hat::Horns, Eyes::Plain, true},
    {"Nova",  rgb(0xb8805a), rgb(0x1e1a1e), rgb(0x8a8e98), rgb(0x40424a), rgb(0x2a2630), rgb(0x1a1426), Hat::Beret, Eyes::Patch, false},
    {"Juno",  rgb(0x8a5a3c), rgb(0x1a1414), rgb(0xa0d040), rgb(0x3c4a2a), rgb(0xd8e860), rgb(0x1a1426), Hat::Bandana, Eyes::Plain, false},
    {"Sly",   rgb(0xe6bc98), rgb(0x30283a), rgb(0xd8c090), rgb(0x6a5a40), rgb(0x4a4050), rgb(0x9af060), Hat::Hair, Eyes::Visor, false},
};

// Fighter numbers start at 1, in the row order of the table, so moving a row changes which fighter
// a number means.
const FighterStyle& fighterStyle(int fighter) {
    // Clamping comes before the subtraction, which keeps the index within 0 to 9: fighter 3 reads
    // row 2 (Bolt), 0 ends up at row 0 (Rook) and 11 at row 9 (Sly).
    return kFighters[std::clamp(fighter, 1, 10) - 1];
}

// What every actor type's sprite shows. Fighter n of player p: Art::Fighter,
// variant n, player p. Types missing here get a placeholder picture.
static const std::vector<SpriteLook> kSprites = {
    // ---- fighters, player 1 (blue trim) and player 2 (red trim)
    {136, Art::Fighter, 1, 1, {}, "Fighter 1 P1"},   {10, Art::Fighter, 2, 1, {}, "Fighter 1 P2"},
    {0, Art::Fighter, 1, 2, {}, "Fighter 2 P1"},     {134, Art::Fighter, 2, 2, {}, "Fighter 2 P2"},
    {138, Art::Fighter, 1, 3, {}, "Fighter 3 P1"},   {140, Art::Fighter, 2, 3, {}, "Fighter 3 P2"},
    {144, Art::Fighter, 1, 4, {}, "Fighter 4 P1"},   {146, Art::Fighter, 2, 4, {}, "Fighter 4 P2"},
    {154, Art::Fighter, 1, 5, {}, "Fighter 5 P1"},   {166, Art::Fighter, 2, 5, {}, "Fighter 5 P2"},
    {156, Art::Fighter, 1, 6, {}, "Fighter 6 P1"},   {168, Art::Fighter, 2, 6, {}, "Fighter 6 P2"},
    {158, Art::Fighter, 1, 7, {}, "Fighter 7 P1"},   {170, Art::Fighter, 2, 7, {}, "Fighter 7 P2"},
    {160, Art::Fighter, 1, 8, {}, "Fighter 8 P1"},   {172, Art::Fighter, 2, 8, {}, "Fighter 8 P2"},
    {162, Art::Fighter, 1, 9, {}, "Fighter 9 P1"},   {174, Art::Fighter, 2, 9, {}, "Fighter 9 P2"},
    {164, Art::Fighter, 1, 10, {}, "Fighter 10 P1"}, {176, Art::Fighter, 2, 10, {}, "Fighter 10 P2"},

    // ---- portraits: the face of the fighter whose level HUD shows it
    {52, Art::Portrait, 0, 1, {}, "Portrait 1"},   {40, Art::Portrait, 0, 2, {}, "Portrait 2"},
    {142, Art::Portrait, 0, 3, {}, "Portrait 3"},  {148, Art::Portrait, 0, 4, {}, "Portrait 4"},
    {178, Art::Portrait, 0, 5, {}, "Portrait 5"},  {182, Art::Portrait, 0, 6, {}, "Portrait 6"},
    {184, Art::Portrait, 0, 7, {}, "Portrait 7"},  {186, Art::Portrait, 0, 8, {}, "Portrait 8"},
    {180, Art::Portrait, 0, 9, {}, "Portrait 9"},  {188, Art::Portrait, 0, 10, {}, "Portrait 10"},

    // ---- weapons and what they throw
    {20, Art::Gun, 1, 0, {}, "Gun P1"},
    {22, Art::Gun, 2, 0, {}, "Gun P2"},
    {4, Art::Bullet, 1, 0, {}, "pistol bullet P1"},    {24, Art::Bullet, 2, 0, {}, "pistol bullet P2"},
    {28, Art::Bullet, 1, 1, {}, "shotgun pellet P1"},  {30, Art::Bullet, 2, 1, {}, "shotgun pellet P2"},
    {32, Art::Bullet, 1, 2, {}, "rifle bullet P1"},    {34, Art::Bullet, 2, 2, {}, "rifle bullet P2"},
    {42, Art::Bullet, 1, 3, {}, "machine-gun bullet P1"}, {44, Art::Bullet, 2, 3, {}, "machine-gun bullet P2"},
    {105, Art::Grenade, 1, 0, {}, "Grenade P1"},
    {109, Art::Grenade, 2, 0, {}, "Grenade P2"},
    {107, Art::Explosion, 0, 0, {}, "Explosion (\"1\" player 1, \"2\" player 2)"},

    // ---- effects and decals
    {91, Art::Spark, 0, 0, {}, "Bullet Spark"},
    {93, Art::MuzzleFlash, 0, 0, {}, "Muzzle Flash"},
    {99, Art::Casing, 0, 0, {}, "Shell Casing"},
    {95, Art::Grave, 0, 0, {}, "Grave"},
    {103, Art::JumpPuff, 0, 0, {}, "Jump Puff"},
    {119, Art::Popup, 0, 0, {{"", "PISTOL"}}, "Weapon Popup 0"},
    {38, Art::Popup, 0, 1, {{"", "SHOTGUN"}}, "Weapon Popup 1"},
    {36, Art::Popup, 0, 2, {{"", "RIFLE"}}, "Weapon Popup 2"},
    {117, Art::Popup, 0, 3, {{"", "MACHINE GUN"}}, "Weapon Popup 3"},
    {46, Art::Popup, 0, -1, {{"", "NO AMMO!"}}, "Out Of Ammo Popup"},

    // ---- pickups, monsters, platforms
    {16, Art::Crate, 0, 0, {}, "Crate (ammo)"},
    {101, Art::HealthBox, 0, 0, {}, "Health Box"},
    {195, Art::Monster, 0, 1, {}, "Slow Monster"},
    {197, Art::Monster, 0, 2, {}, "Fast Monster"},
    {81, Art::Plank, 1, 0, {}, "Drop Platform P1 A"},
    {83, Art::Plank, 1, 0, {}, "Drop Platform P1 B"},
    {85, Art::Plank, 0, 0, {}, "spare drop platform"},
    {87, Art::Invisible, 2, 0, {}, "Drop Platform P2 A (the P1 plank above it shows)"},
    {89, Art::Invisible, 2, 0, {}, "Drop Platform P2 B"},
    {262, Art::Invisible, 0, 0, {}, "AI jump point"},
    {264, Art::Invisible, 0, 0, {}, "invisible obstacle marker"},
    {279, Art::Invisible, 0, 0, {}, "Monster Warp Marker"},

    // ---- HUD
    {48, Art::LivesCounter, 1, 0, {}, "Lives Counter P1"},
    {50, Art::LivesCounter, 2, 0, {}, "Lives Counter P2"},
    {252, Art::AmmoBar, 1, 0, {}, "Ammo Bar P1"},
    {256, Art::AmmoBar, 2, 0, {}, "Ammo Bar P2"},
    {248, Art::GrenadeCounter, 1, 0, {}, "Grenade Counter P1"},
    {254, Art::GrenadeCounter, 2, 0, {}, "Grenade Counter P2"},
    {244, Art::HudIcon, 1, 0, {}, "HUD Icon A P1 (bullet)"},
    {246, Art::HudIcon, 2, 0, {}, "HUD Icon A P2 (bullet)"},
    {270, Art::HudIcon, 1, 1, {}, "HUD Icon B P1 (grenade)"},
    {272, Art::HudIcon, 2, 1, {}, "HUD Icon B P2 (grenade)"},
    {72, Art::HealthBar, 1, 0, {}, "player 1 health bar"},
    {74, Art::HealthBar, 2, 0, {}, "player 2 health bar"},

    // ---- front end
    {193, Art::TextButton, 0, 0,
     {{"1", "SOLO"}, {"s1", "SOLO", true}, {"2", "2 PLAYERS"}, {"s2", "2 PLAYERS", true},
      {"3", "OPTIONS"}, {"s3", "OPTIONS", true}, {"4", "CREDITS"}, {"s4", "CREDITS", true},
      {"5", "TUTORIAL"}, {"s5", "TUTORIAL", true}, {"6", "ENDLESS"}, {"s6", "ENDLESS", true},
      {"7", "VERSUS"}, {"s7", "VERSUS", true}, {"8", "SCORES"}, {"s8", "SCORES", true},
      {"Exit", "EXIT"}, {"Exits", "EXIT", true}},
     "main menu entries"},
    {240, Art::TextButton, 0, 0,
     {{"1", "SFX VOLUME"}, {"2", "SFX VOLUME", true}, {"3", "MUSIC VOLUME"}, {"4", "MUSIC VOLUME", true}},
     "options row labels"},
    {205, Art::TextButton, 0, 0, {{"5", "BACK"}, {"6", "BACK", true}}, "options back button"},
    {207, Art::TextButton, 0, 0, {{"5", "CONTROLS"}, {"s5", "CONTROLS", true}}, "options controls button"},
    {223, Art::TextButton, 0, 0, {{"", "BACK"}}, "controls-screen back button"},
    {221, Art::Knob, 0, 0, {}, "options slider knob"},
    {225, Art::Arrow, 0, -1, {}, "left arrow"},
    {227, Art::Arrow, 0, 1, {}, "right arrow"},
    {232, Art::StartButton, 0, 0, {}, "START diamond"},
    {266, Art::TemperSelector, 0, 0, {}, "CPU temper row"},
    {217, Art::LevelPicture, 0, 0, {}, "level previews \"1\"..\"5\""},
    {236, Art::FighterPicture, 1, 0, {}, "player 1 fighter picture \"1\"..\"10\""},
    {268, Art::FighterPicture, 2, 0, {}, "player 2 fighter picture \"1\"..\"10\""},
    {55, Art::WebButton, 0, 0, {}, "link button"},
    {57, Art::WebButton, 0, 1, {}, "share button"},
};

// Gives the rows in table order for callers that walk all of them. Types without a row don't
// appear here, although spriteLook still answers for them.
const std::vector<SpriteLook>& spriteLooks() { return kSprites; }

// Takes an actor type, not a sprite id; readLevelMaps subtracts 1 from the sprite id before it
// asks. The returned reference stays good until the program's static data is torn down.
const SpriteLook& spriteLook(int type) {
    // Built once, on the first call, and kept from then on. The table must already be constructed
    // at that moment: a call from another static initializer that ran earlier would fix an empty
    // index for the whole run.
    static const std::map<int, const SpriteLook*> index = [] {
        std::map<int, const SpriteLook*> m;
        // The index stores pointers into the table, which is sound because a const vector never
        // grows or moves its rows. If a type were listed twice, the later row would win here,
        // unlike in the scanning lookups below, where the first match wins.
        for (const auto& l : kSprites) m[l.type] = &l;
        return m;
    }();
    // Its type is -1, not the number asked for, so a caller that needs the type has to keep its
    // own copy.
    static const SpriteLook placeholder{-1, Art::Placeholder, 0, 0, {}, "unused"};
    auto it = index.find(type);
    // Type 217 is in the index and yields the LevelPicture row; type 5 has no row and yields the
    // placeholder.
    return it == index.end() ? placeholder : *it->second;
}

// Values are matched to members by position, so a new row has to keep this order. Arena rows that
// share a theme differ in the number after it: 203, 204, 219 and 220 are all Cavern, with 0 to 3.
// The level previews take just the theme and that number from a row.
static const std::vector<BackgroundLook> kBackgrounds = {
    {54, Screen::Splash, Theme::Castle, 0, "title logo"},
    {66, Screen::Start, Theme::Castle, 0, "PRESS ANY KEY"},
    {67, Screen::Menu, Theme::Castle, 0, "main menu"},
    {121, Screen::Options, Theme::Future, 0, "options: slider tracks"},
    {122, Screen::Controls, Theme::Future, 0, "key bindings"},
    {125, Screen::Credits, Theme::Pyramid, 0, "credits"},
    {126, Screen::Scores, Theme::Pyramid, 0, "scores"},
    {127, Screen::Selection, Theme::Waterfall, 0, "two-player selection labels"},
    {132, Screen::SelectionSingle, Theme::Waterfall, 0, "one-player selection labels"},
    {133, Screen::Tutorial, Theme::Tomb, 0, "tutorial (single)"},
    {150, Screen::Tutorial, Theme::Tomb, 1, "tutorial (multi)"},
    {190, Screen::Arena, Theme::Waterfall, 0, "level 1 Waterfall"},
    {199, Screen::Arena, Theme::Tomb, 0, "level 2 Tomb"},
    {200, Screen::Arena, Theme::Future, 0, "level 3 Future"},
    {201, Screen::Arena, Theme::Pyramid, 0, "level 4 Pyramid"},
    {202, Screen::Arena, Theme::Castle, 0, "level 5 Castle"},
    {203, Screen::Arena, Theme::Cavern, 0, "Level6"},
    {204, Screen::Arena, Theme::Cavern, 1, "Level7"},
    {219, Screen::Arena, Theme::Cavern, 2, "single2"},
    {220, Screen::Arena, Theme::Cavern, 3, "single3"},
    {258, Screen::Spare, Theme::Future, 0, "spare"},
    {260, Screen::Spare, Theme::Tomb, 0, "spare"},
    {281, Screen::Spare, Theme::Waterfall, 0, "spare"},
};

// A plain scan is enough for a table this short, and it returns the first row with the id. For a
// scene whose first background is 202, the preview gets Castle with hue 0.
const BackgroundLook& backgroundLook(int id) {
    for (const auto& b : kBackgrounds)
        if (b.id == id) return b;
    // An unlisted background still counts as a background for the level previews: they draw Cavern
    // with hue 0 and don't fall back to the tileset's theme.
    static const BackgroundLook spare{-1, Screen::Spare, Theme::Cavern, 0, "spare"};
    return spare;
}

// The theme is set apart from that of the backgrounds, so a scene may mix the two. It also serves
// as the preview's backdrop when the scene has no background at all, so tileset 80 alone would
// give Tomb for both.
static const std::vector<TilesetLook> kTilesets = {
    {3, Theme::Waterfall, 0, "level 1: mossy rock with grass"},
    {80, Theme::Tomb, 0, "level 2: dark tomb bricks"},
    {152, Theme::Future, 0, "level 3: metal panels with neon"},
    {153, Theme::Pyramid, 0, "level 4: sandstone blocks"},
    {229, Theme::Castle, 0, "level 5: castle stone"},
    {259, Theme::Cavern, 0, "Level6 / Level7: cave rock"},
    {261, Theme::Cavern, 1, "spawner scenes and spare"},
};

// Works from the tileset id alone; tile sizes and solid flags come from the game data, not from
// this table.
const TilesetLook& tilesetLook(int id) {
    for (const auto& t : kTilesets)
        if (t.id == id) return t;
    // Hue 2 appears in no row above, where Cavern has 0 and 1, so an unlisted tileset doesn't
    // share its look with a listed one.
    static const TilesetLook spare{-1, Theme::Cavern, 2, "spare"};
    return spare;
}

// Each row has three colours in a fixed order, and the last is ink in all of them. Adjacent values
// of the same type can be swapped without an error from the compiler, so check a new row against
// the ones here.
static const std::vector<FontLook> kFonts = {
    {12, FontKind::Title, true, 18, rgb(0xfff3b0), rgb(0xffa62b), pal::ink, 1, "Title Font"},
    {274, FontKind::Score, true, 16, pal::white, rgb(0xc8d4ff), pal::ink, 1, "Score Font"},
    {275, FontKind::Credits, false, 14, pal::white, rgb(0xd8e6f0), pal::ink, 1, "Credits Font"},
};

// Fonts 12, 274 and 275 have rows of their own; every other id shares the single row below.
const FontLook& fontLook(int id) {
    for (const auto& f : kFonts)
        if (f.id == id) return f;
    // Carries its own kind, FontKind::Other, so code that switches on the kind can tell an
    // unlisted font from the three listed ones.
    static const FontLook other{-1, FontKind::Other, true, 16, pal::white, pal::mist, pal::ink, 1, "other"};
    return other;
}

// One id can serve several events: 68 is the pistol shot, the grenade throw and the explosion, so
// its sound has to suit all three. Changing the kind in a row changes it for every event that uses
// the id.
static const std::vector<SoundLook> kSounds = {
    {68, SoundKind::Pop, "pistol shot, grenade throw and explosion: a generic pop/boom"},
    {69, SoundKind::Rifle, "rifle (weapon 2) crack"},
    {70, SoundKind::Shotgun, "shotgun (weapon 1) blast; also the options test sound"},
    {71, SoundKind::MachineGun, "machine gun (weapon 3) burst round"},
    {276, SoundKind::MenuMusic, "menu music loop: calm minor arpeggios"},
    {277, SoundKind::EndlessMusic, "endless level loop: fast and tense"},
    {278, SoundKind::LevelMusic, "level loop: driving rock beat"},
};

// The kind is what selects the sound; the text beside it is a description and plays no part in the
// lookup.
const SoundLook& soundLook(int id) {
    for (const auto& s : kSounds)
        if (s.id == id) return s;
    // Unlisted ids get a Blip, a kind that no row above uses.
    static const SoundLook other{-1, SoundKind::Blip, "other"};
    return other;
}

}  // namespace tarvex::gen
