#!/usr/bin/env python3
"""Writes the game data under assets/data/.

The committed XML files are the data; these scripts only save typing the repetitive parts
(twenty fighters, 111 sprites, 34 scenes).  The tables live in gen.py (game.xml, behaviors.xml,
scenes.xml), resources.py (actor types, sprites, pictures, sounds), scenes.py and maps.py (the
scenes and their tile maps) and arena_points.py (where the scripts put fighters, crates, health
boxes and monsters in the arenas: it also writes scripts/registry/ArenaPoints.h, the scripts'
copy); common.py holds the shared helpers.  Run it from anywhere:

    python3 tools/datagen/gen.py && python3 tools/datagen/check.py

and review the diff it makes.  Standard library only; the build does not run it.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import (BEHAVIOURS, FIGHTER_DENSITY, GRAVITY_Y, OUT, SCENES, SCREEN_H,  # noqa: E402
                    SCREEN_W, SETTINGS, attr_line, attrs, fmt, write)

# ---------------------------------------------------------------------------------------------
# Groups and collisions

GROUPS = [
    (1, "Terrain"),
    (2, "Effects"),
    (3, "HUD"),
    (4, "P1 Fighters"),
    (5, "P2 Fighters"),
    (6, "P1 Projectiles"),
    (7, "P2 Projectiles"),
    (8, "P1 Platforms"),
    (9, "P2 Platforms"),
    (10, "Crates"),
    (11, "Guns"),
    (12, "Debris"),
    (13, "AI Jump Points"),
    (14, "Markers"),
    (15, "Explosions"),
    (16, "Portraits"),
    (17, "Health Boxes"),
    (18, "Monsters"),
]

# (why, [(a, b, solid), ...]); solid pairs block each other, the others only report contacts.
COLLISIONS = [
    ("fighters stand on and bump into the tiles", [(4, 1, True), (5, 1, True)]),
    ("a plank carries only its own player's fighter", [(4, 8, True), (5, 9, True)]),
    ("crate and health box pickups; both are solid boxes until they are taken",
     [(4, 10, True), (5, 10, True), (4, 17, True), (5, 17, True)]),
    ("the other player's projectiles reach a fighter; contact only, the controller knocks it back",
     [(4, 7, False), (5, 6, False)]),
    ("monster contact damage; monsters and fighters shove each other", [(4, 18, True), (5, 18, True)]),
    ("explosions (sensors) hurt the fighters and remove monsters",
     [(4, 15, False), (5, 15, False), (18, 15, False)]),
    ("bullets and grenades of both players hit monsters; contact only", [(6, 18, False), (7, 18, False)]),
    ("bullets burst on tiles, grenades bounce off them", [(6, 1, True), (7, 1, True)]),
    ("monsters walk on the tiles and turn at walls", [(18, 1, True)]),
    ("crates, health boxes, casings and graves fall and rest on the tiles",
     [(10, 1, True), (17, 1, True), (12, 1, True)]),
]

# ---------------------------------------------------------------------------------------------
# Game attributes (name, type, default)

GAME_ATTRIBUTES = [
    ("1player", "boolean", False),
    ("Versusmode", "boolean", False),
    ("player2AI", "number", 2),
    ("Lives", "number", 3),
    ("Lives2", "number", 3),
    ("Health", "number", 20),
    ("Health2", "number", 20),
    ("Ammo", "number", 30),
    ("Ammo2", "number", 30),
    ("GAmmo", "number", 3),
    ("GAmmo2", "number", 3),
    ("Hordecount1", "number", 0),
    ("Hordecount2", "number", 0),
    ("player1hit", "boolean", False),
    ("player2hit", "boolean", False),
    ("Player X", "number", 0),
    ("Player Y", "number", 0),
    ("gun 1x", "number", 0),
    ("Player 2 X", "number", 0),
    ("Player 2 y", "number", 0),
    ("Gun 2x", "number", 0),
    ("Player1Score", "number", 0),
    ("Player2Score", "number", 0),
    ("volume", "number", 7),
    ("sfx", "number", 7),
]

def game_xml():
    mass = FIGHTER_DENSITY * 2.8 * 4.0
    v0 = 25 / mass
    apex_px = v0 * v0 / (2 * GRAVITY_Y) * 10
    L = []
    L.append('<?xml version="1.0" encoding="UTF-8"?>')
    L.append("<!--")
    L.append("  Tarvex022916: the whole game's settings, game attributes, groups and collisions.")
    L.append("")
    L.append("  Physics: Box2D at 10 px per metre, so 1 velocity unit = 1 m/s = 10 px/s and")
    L.append("  gravity is in m/s^2.  Jumps are impulses (N*s), so they depend on the fighter's mass:")
    L.append("    fighter shape 28 x 40 px = 2.8 m x 4.0 m = 11.2 m^2")
    L.append("    density %s  ->  mass = %s x 11.2 = %.4f kg" % (fmt(FIGHTER_DENSITY), fmt(FIGHTER_DENSITY), mass))
    L.append("    jump impulse 25 straight up  ->  v0 = 25 / %.4f = %.2f m/s" % (mass, v0))
    L.append("    gravity %d m/s^2  ->  apex = v0^2 / (2 g) = %.1f / %d = %.2f m = %.0f px"
             % (GRAVITY_Y, v0 * v0, 2 * GRAVITY_Y, apex_px / 10, apex_px))
    L.append("    time to the apex v0 / g = %.2f s" % (v0 / GRAVITY_Y))
    v, y = v0, 0.0
    while v - GRAVITY_Y * 0.01 > 0:   # Box2D's order in a 10 ms step: velocity, then position
        v -= GRAVITY_Y * 0.01
        y += v * 0.01
    L.append("    stepped at 10 ms as Box2D integrates it, the apex is %.0f px" % (y * 10))
    L.append("  The arenas never ask for more than 96 px up.  A bullet knock-up (y velocity -20)")
    L.append("  lifts a fighter %.0f px, a monster knock-up (-30) %.0f px: small hops."
             % (20 * 20 / (2 * GRAVITY_Y) * 10, 30 * 30 / (2 * GRAVITY_Y) * 10))
    L.append("-->")
    L.append('<game %s>' % attrs(width=SCREEN_W, height=SCREEN_H, gravityX=0, gravityY=GRAVITY_Y))
    L.append("  <attributes>")
    L.append("    <!-- the 25 game attributes and their defaults; the saved record \"mySave\" overwrites")
    L.append("         them at the splash screen -->")
    for name, typ, val in GAME_ATTRIBUTES:
        L.append(attr_line(name, typ, val, "    "))
    L.append("  </attributes>")
    L.append("")
    L.append("  <groups>")
    for gid, name in GROUPS:
        L.append('    <group %s/>' % attrs(id=gid, name=name))
    L.append("  </groups>")
    L.append("")
    L.append("  <collisions>")
    L.append("    <!-- Pairs not listed never touch.  In particular nothing a fighter creates at its own")
    L.append("         centre touches it: 4-6 and 5-7 (own bullets and grenades), 4/5 with guns 11, effects 2,")
    L.append("         debris 12, HUD 3, portraits 16, markers 13/14; a plank of one player never touches the")
    L.append("         other player (4-9, 5-8) nor anything else; fighters do not touch each other. -->")
    for why, pairs in COLLISIONS:
        L.append("    <!-- %s -->" % why)
        for a, b, solid in pairs:
            L.append('    <pair %s/>' % attrs(a=a, b=b, solid=solid))
    L.append("  </collisions>")
    L.append("")
    L.append("  <settings>")
    for name, value, why in SETTINGS:
        L.append("    <!-- %s -->" % why)
        L.append('    <setting %s/>' % attrs(name=name, value=value))
    L.append("  </settings>")
    L.append("</game>")
    return "\n".join(L) + "\n"


# ---------------------------------------------------------------------------------------------
# Behaviour classes

BEHAVIOUR_ROLE = {
    "Design_5_5_Control": "fighter controller: walking, jumping, shooting, grenades, damage, death",
    "Design_7_7_HUD": "match HUD: seeds a match, level music, Escape, replacement monsters",
    "Design_15_15_UpdatePlayerXandY": "publishes player 1's position",
    "Design_16_16_UpdatePlayer2XandY": "publishes player 2's position",
    "Design_17_17_WeaponPosition1": "holds player 1's gun beside the fighter, weapon pickups",
    "Design_19_19": "holds player 2's gun beside the fighter, weapon pickups",
    "Design_37_37_TwitterShareButton": "share button",
    "Design_38_38_OpenURLButton": "link button",
    "Design_47_47_WrapAroundScreen": "screen wrap",
    "Design_56_56_throughplt": "pass-through plank",
    "Design_58_58": "holds plank attributes only",
    "Design_68_68_HealthSpawn": "health box drops",
    "Design_78_78_sceneselection": "holds selection attributes only",
    "Design_92_92_Sceneselect": "selection screen controller",
    "Design_92_92_player1choice": "fighter tile picker",
    "Design_93_93_respawn": "respawner",
    "Design_94_94_AI": "computer opponent",
    "Design_154_154_BackButtonBehavior": "back to the menu on the release of L or F",
    "Design_159_159_changekeys": "holds an attribute only",
    "Design_182_182_monsterhit": "monster hits, kills, contact damage, warps",
    "Design_183_183_explosiondetection": "explosion kills monsters",
    "Design_185_185_gamepadcontrols": "holds an attribute only",
}


def behaviors_xml():
    L = ['<?xml version="1.0" encoding="UTF-8"?>',
         "<!-- The 22 behaviour classes.  The class name is the key; the ids must be unique, so the",
         "     fighter tile picker, whose class shares the number 92 with the selection controller,",
         "     has the id 1092. -->",
         "<behaviors>"]
    for bid, cls, name, kind in BEHAVIOURS:
        L.append("  <!-- %s -->" % BEHAVIOUR_ROLE[cls])
        L.append('  <behavior %s/>' % attrs(id=bid, class_="scripts." + cls, name=name, kind=kind))
    L.append("</behaviors>")
    return "\n".join(L) + "\n"


# ---------------------------------------------------------------------------------------------
# Scenes

def scenes_xml():
    L = ['<?xml version="1.0" encoding="UTF-8"?>',
         "<!-- The 34 scenes; ids and names must equal the game's scene table. -->",
         "<scenes>"]
    for sid, name in SCENES:
        L.append('  <scene %s/>' % attrs(id=sid, name=name))
    L.append("</scenes>")
    return "\n".join(L) + "\n"


if __name__ == "__main__":
    import arena_points  # noqa: E402
    import resources  # noqa: E402
    import scenes  # noqa: E402
    os.makedirs(OUT, exist_ok=True)
    write("game.xml", game_xml())
    write("behaviors.xml", behaviors_xml())
    write("scenes.xml", scenes_xml())
    write("resources.xml", resources.resources_xml())
    n = scenes.write_all()
    header = arena_points.write_header()
    print("wrote game.xml, behaviors.xml, scenes.xml, resources.xml and %d scenes to %s, and %s"
          % (n, OUT, os.path.relpath(header, os.path.join(OUT, "..", ".."))))
