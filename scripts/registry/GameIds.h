#pragma once
// The game's names for its numbers: the scenes of the scene table, the actor
// types, the actor groups, the sounds, the sound channels the game plays on and
// the bitmap fonts, each by its role. The game data (assets/data) addresses them
// by these numbers; scripts, tests and benchmarks use the names.

namespace scripts::ids {

// Scenes, by their id in the scene table.
namespace scene {
inline constexpr int kLevel1Single = 0;
inline constexpr int kStart = 1;
inline constexpr int kLevel2Single = 2;
inline constexpr int kTwoPlayerSelection = 3;  // "SelectionScreen"
inline constexpr int kLevel3Single = 4;
inline constexpr int kLevel4Single = 5;
inline constexpr int kLevel5Single = 6;
inline constexpr int kLevel6 = 7;
inline constexpr int kMenu = 8;
inline constexpr int kTutorialSingle = 9;
inline constexpr int kTutorialMulti = 10;
inline constexpr int kOptions = 11;
inline constexpr int kControls = 12;
inline constexpr int kCredits = 13;
inline constexpr int kLevel7 = 14;
inline constexpr int kSplash = 15;
inline constexpr int kSingle1 = 16;
inline constexpr int kSingle2 = 17;
inline constexpr int kSingle3 = 18;
inline constexpr int kSingle4 = 19;
inline constexpr int kSingle5 = 20;
inline constexpr int kOnePlayerSelection = 21;  // "SelectionSingle"
inline constexpr int kVersus5 = 22;
inline constexpr int kLevel1Endless = 23;
inline constexpr int kLevel1Multiplayer = 24;
inline constexpr int kLevel2Endless = 25;
inline constexpr int kLevel3Endless = 26;
inline constexpr int kLevel4Multiplayer = 27;
inline constexpr int kLevel5Endless = 28;
inline constexpr int kLevel2Multiplayer = 29;
inline constexpr int kLevel3Multiplayer = 30;
inline constexpr int kLevel4Endless = 31;
inline constexpr int kLevel5Multiplayer = 32;
inline constexpr int kScores = 33;
inline constexpr int kCount = 34;
}  // namespace scene

// Actor types. Each type N has the event script "ActorEvents_N" and the sprite N + 1.
namespace type {
// The fighters of the ten fighter choices, as player 1 and as player 2, and their portraits.
inline constexpr int kFighter1P1 = 136;
inline constexpr int kFighter1P2 = 10;
inline constexpr int kFighter2P1 = 0;
inline constexpr int kFighter2P2 = 134;
inline constexpr int kFighter3P1 = 138;
inline constexpr int kFighter3P2 = 140;
inline constexpr int kFighter4P1 = 144;
inline constexpr int kFighter4P2 = 146;
inline constexpr int kFighter5P1 = 154;
inline constexpr int kFighter5P2 = 166;
inline constexpr int kFighter6P1 = 156;
inline constexpr int kFighter6P2 = 168;
inline constexpr int kFighter7P1 = 158;
inline constexpr int kFighter7P2 = 170;
inline constexpr int kFighter8P1 = 160;
inline constexpr int kFighter8P2 = 172;
inline constexpr int kFighter9P1 = 162;
inline constexpr int kFighter9P2 = 174;
inline constexpr int kFighter10P1 = 164;
inline constexpr int kFighter10P2 = 176;
inline constexpr int kPortrait1 = 52;
inline constexpr int kPortrait2 = 40;
inline constexpr int kPortrait3 = 142;
inline constexpr int kPortrait4 = 148;
inline constexpr int kPortrait5 = 178;
inline constexpr int kPortrait6 = 182;
inline constexpr int kPortrait7 = 184;
inline constexpr int kPortrait8 = 186;
inline constexpr int kPortrait9 = 180;
inline constexpr int kPortrait10 = 188;

// In the arenas.
inline constexpr int kCrate = 16;
inline constexpr int kHealthBox = 101;
inline constexpr int kGunP1 = 20;
inline constexpr int kGunP2 = 22;
inline constexpr int kDropPlatformP1A = 81;
inline constexpr int kDropPlatformP1B = 83;
inline constexpr int kDropPlatformP2A = 87;
inline constexpr int kDropPlatformP2B = 89;
inline constexpr int kSparePlank = 85;
inline constexpr int kMonsterWarpMarker = 279;
inline constexpr int kAIJumpPoint = 262;
inline constexpr int kSpareMarker = 264;

// Bullets by weapon: 0 pistol, 1 shotgun, 2 rifle, 3 machine gun.
inline constexpr int kPistolBulletP1 = 4;
inline constexpr int kPistolBulletP2 = 24;
inline constexpr int kShotgunPelletP1 = 28;
inline constexpr int kShotgunPelletP2 = 30;
inline constexpr int kRifleBulletP1 = 32;
inline constexpr int kRifleBulletP2 = 34;
inline constexpr int kMachineGunBulletP1 = 42;
inline constexpr int kMachineGunBulletP2 = 44;
inline constexpr int kGrenadeP1 = 105;
inline constexpr int kGrenadeP2 = 109;
inline constexpr int kExplosion = 107;

// Effects and decals.
inline constexpr int kBulletSpark = 91;
inline constexpr int kMuzzleFlash = 93;
inline constexpr int kJumpPuff = 103;
inline constexpr int kOutOfAmmoPopup = 46;
inline constexpr int kWeaponPopup0 = 119;  // the weapons' name popups, by weapon
inline constexpr int kWeaponPopup1 = 38;
inline constexpr int kWeaponPopup2 = 36;
inline constexpr int kWeaponPopup3 = 117;
inline constexpr int kGrave = 95;
inline constexpr int kShellCasing = 99;

// Monsters.
inline constexpr int kSlowMonster = 195;
inline constexpr int kFastMonster = 197;

// The match displays.
inline constexpr int kLivesCounterP1 = 48;
inline constexpr int kLivesCounterP2 = 50;
inline constexpr int kAmmoBarP1 = 252;
inline constexpr int kAmmoBarP2 = 256;
inline constexpr int kGrenadeCounterP1 = 248;
inline constexpr int kGrenadeCounterP2 = 254;
inline constexpr int kHudIconAP1 = 244;
inline constexpr int kHudIconBP1 = 270;
inline constexpr int kHudIconAP2 = 246;
inline constexpr int kHudIconBP2 = 272;
inline constexpr int kHealthBarP1 = 72;
inline constexpr int kHealthBarP2 = 74;

// The front end's pictures and buttons.
inline constexpr int kMenuEntries = 193;
inline constexpr int kOptionsLabels = 240;
inline constexpr int kOptionsBackButton = 205;
inline constexpr int kOptionsControlsButton = 207;
inline constexpr int kSliderKnob = 221;
inline constexpr int kControlsBackButton = 223;
inline constexpr int kLevelPicture = 217;
inline constexpr int kFighterPictureP1 = 236;
inline constexpr int kFighterPictureP2 = 268;
inline constexpr int kLeftArrow = 225;
inline constexpr int kRightArrow = 227;
inline constexpr int kStartButton = 232;
inline constexpr int kTemperSelector = 266;
inline constexpr int kLinkButton = 55;
inline constexpr int kShareButton = 57;
}  // namespace type

// Actor groups.
namespace group {
inline constexpr int kTerrain = 1;
inline constexpr int kEffects = 2;
inline constexpr int kHud = 3;
inline constexpr int kP1Fighters = 4;
inline constexpr int kP2Fighters = 5;
inline constexpr int kP1Projectiles = 6;
inline constexpr int kP2Projectiles = 7;
inline constexpr int kP1Platforms = 8;
inline constexpr int kP2Platforms = 9;
inline constexpr int kCrates = 10;
inline constexpr int kGuns = 11;
inline constexpr int kDebris = 12;
inline constexpr int kAIJumpPoints = 13;
inline constexpr int kMarkers = 14;
inline constexpr int kExplosions = 15;
inline constexpr int kPortraits = 16;
inline constexpr int kHealthBoxes = 17;
inline constexpr int kMonsters = 18;
}  // namespace group

// Sounds and music.
namespace sound {
inline constexpr int kWeapon0 = 68;  // also the grenade throw and the explosion
inline constexpr int kWeapon1 = 70;  // also the options screen's test sound
inline constexpr int kWeapon2 = 69;
inline constexpr int kWeapon3 = 71;
inline constexpr int kMenuMusic = 276;
inline constexpr int kEndlessLevelMusic = 277;
inline constexpr int kLevelMusic = 278;
}  // namespace sound

// The sound channels the game plays on. The music volume is set on kMusic, the
// effects volume on kEffects.
namespace channel {
inline constexpr int kPlayer1Shots = 0;  // also the options screen's test sound
inline constexpr int kPlayer2Shots = 1;
inline constexpr int kGrenades = 2;  // throws and explosions
inline constexpr int kMusic = 9;
inline constexpr int kEffects[] = {kPlayer1Shots, kPlayer2Shots, kGrenades};
}  // namespace channel

// Bitmap fonts.
namespace font {
inline constexpr int kTitle = 12;
inline constexpr int kScore = 274;
inline constexpr int kCredits = 275;
}  // namespace font

}  // namespace scripts::ids
