"""scene-N.xml and scene-N.scn for the 34 scenes."""

from common import GRAVITY_Y, SCENE_NAME, SCENES, SCREEN_H, SCREEN_W, attr_line, attrs, esc, write
from maps import PLANKS, rows
from arena_points import (BONUS_ARENA_CRATES, CRATE_RETURNS, DROP_Y, FIGHTER_SPAWN_P1, FIGHTER_SPAWN_P2,
                          FIGHTER_SPAWN_P2_CHOICE_2, FIGHTER_SPAWNS, HEALTH_BOX_DROPS, MONSTER_BIRTH,
                          RESPAWN_SPOTS, SPAWNER_DROPS, SPAWNER_DROPS_OF_SCENE)
from arena_points import LEVELS as LEVEL_POINTS

# ---------------------------------------------------------------------------------------------
# What the arenas share

# Layer stack of every scene, back to front; FRONT, MIDDLE and BACK are layers 3, 1 and 0.
LAYERS = [
    (0, "Layer 1", "BACK: graves, over the background"),
    (1, "Layer 2", "MIDDLE: tiles, planks, shots, effects, pasted decals"),
    (2, "Layer 3", "health bars, under the portraits"),
    (3, "Layer 4", "FRONT: fighters, portraits, HUD, crates, menus"),
]
FRONT, MIDDLE, BACK, BARS = 3, 1, 0, 2

# The levels' scenes and looks; where things appear in them is in arena_points.py.
# `ai`: the computer opponent's jump points. It jumps towards one whose centre is within 100 px
# of its own, so each sits under a plank it climbs through (and at least 100 px from a fighter
# standing on that plank, so it leaves it there); where they lie was chosen by playing the
# matches of tests/opponent with opponent-measure.
LEVELS = {
    1: dict(name="Waterfall", map="L1", tileset=3, background=190, bars=(20, 21), floor=448,
            ai=[(104, 424), (712, 424), (360, 424), (392, 424), (392, 328), (104, 144), (328, 240), (488, 240)],
            scenes={"single": 0, "multi": 24, "endless": 23}),
    2: dict(name="Tomb", map="L2", tileset=80, background=199, bars=(13, 14), floor=448,
            ai=[(40, 424), (344, 424), (376, 424), (360, 328), (408, 328), (440, 336)],
            scenes={"single": 2, "multi": 29, "endless": 25}),
    3: dict(name="Future", map="L3", tileset=152, background=200, bars=(13, 14), floor=448,
            ai=[(104, 424), (712, 424), (360, 336), (392, 336), (408, 328), (456, 328)],
            scenes={"single": 4, "multi": 30, "endless": 26}),
    4: dict(name="Pyramid", map="L4", tileset=153, background=201, bars=(13, 14), floor=512,
            ai=[(168, 488)],
            scenes={"single": 5, "multi": 27, "endless": 31}),
    5: dict(name="Castle", map="L5", tileset=229, background=202, bars=(16, 17), floor=480,
            ai=[(72, 456), (744, 456), (808, 368)],
            scenes={"single": 6, "multi": 32, "endless": 28}),
}

FIGHTER_SPAWN_X = [x for x, _ in FIGHTER_SPAWNS]  # 32 px wide; they fall straight down


def initial_crates(crates):
    """The first two return points whose crate does not fall in a fighter's spawn column: a
    crate there would be taken in the first second, a free weapon for that player."""
    clear = [(i, p) for i, p in enumerate(crates, 1)
             if all(p[0] + 24 <= x or x + 32 <= p[0] for x in FIGHTER_SPAWN_X)]
    assert len(clear) >= 2, crates
    return clear[:2]


def add_initial_crates(s, crates):
    for aid, (i, (x, y)) in zip((22, 23), initial_crates(crates)):
        s.actor(aid, 16, x, y, FRONT, "crate at return point %d, clear of the fighters' spawns; falls in at the start" % i)


# HUD pieces: (scene actor id, type, x, y); player 2 mirrored (x' = 832 - x - width).
HUD = [
    (3, 244, 48, 20, "HUD Icon A P1 (bullet icon)"),
    (4, 252, 62, 20, "Ammo Bar P1"),
    (5, 270, 48, 34, "HUD Icon B P1 (grenade icon)"),
    (6, 248, 62, 34, "Grenade Counter P1"),
    (7, 48, 104, 34, "Lives Counter P1"),
    (8, 246, 772, 20, "HUD Icon A P2 (bullet icon)"),
    (9, 256, 674, 20, "Ammo Bar P2"),
    (10, 272, 772, 34, "HUD Icon B P2 (grenade icon)"),
    (11, 254, 734, 34, "Grenade Counter P2"),
    (12, 50, 692, 34, "Lives Counter P2"),
]
PLANK_TYPES = {"A": (81, 87, 96), "B": (83, 89, 128)}

# ---------------------------------------------------------------------------------------------
# A scene under construction


class Scene:
    def __init__(self, sid, about, background=None):
        self.id = sid
        self.name = SCENE_NAME[sid]
        self.about = about
        self.background = background
        self.tiles = None          # (tileset, map name, comment lines)
        self.actors = []           # lines of XML, already indented
        self.regions = []
        self.behaviours = []
        self.points = []

    def actor(self, aid, typ, x, y, layer, comment, animation=None, inner=()):
        head = attrs(id=aid, type=typ, x=x, y=y, layer=layer, animation=animation)
        self.actors.append("    <!-- %s -->" % comment)
        if inner:
            self.actors.append("    <actor %s>" % head)
            self.actors.extend("      " + line for line in inner)
            self.actors.append("    </actor>")
        else:
            self.actors.append("    <actor %s/>" % head)

    def behaviour(self, name, cls, *attributes, comment=None):
        if comment:
            self.behaviours.append("    <!-- %s -->" % comment)
        head = attrs(name=name, class_="scripts." + cls)
        if attributes:
            self.behaviours.append("    <behavior %s>" % head)
            for n, t, v in attributes:
                self.behaviours.append(attr_line(n, t, v, "      "))
            self.behaviours.append("    </behavior>")
        else:
            self.behaviours.append("    <behavior %s/>" % head)

    def point(self, name, x, y):
        self.points.append('    <point %s/>' % attrs(name=name, x=x, y=y))

    def xml(self):
        L = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- Scene %d \"%s\": %s -->" % (self.id, esc(self.name), self.about),
             '<scene %s>' % attrs(id=self.id, name=self.name, width=SCREEN_W, height=SCREEN_H,
                                  gravityX=0, gravityY=GRAVITY_Y, color="0x000000"),
             "  <layers>"]
        for lid, lname, role in LAYERS:
            bg = self.background if lid == 0 else None
            L.append('    <layer %s/>  <!-- %s -->' % (attrs(id=lid, name=lname, backgrounds=bg), role))
        L.append("  </layers>")
        L.append('  <placement %s/>' % attrs(front=FRONT, middle=MIDDLE, back=BACK))
        if self.tiles:
            tileset = self.tiles[0]
            L.append('  <tiles %s>  <!-- grid in scene-%d.scn -->' % (attrs(layer=MIDDLE, tileset=tileset), self.id))
            L.append('    <legend char="#" tile="0"/>  <!-- solid, top surface -->')
            L.append('    <legend char="%" tile="1"/>  <!-- solid, fill below a surface -->')
            L.append("  </tiles>")
        for tag, lines in (("actors", self.actors), ("regions", self.regions),
                           ("behaviors", self.behaviours), ("points", self.points)):
            if lines:
                L.append("  <%s>" % tag)
                if tag == "points":
                    L.append("    <!-- generated from tools/datagen/arena_points.py, which also writes the scripts'"
                             " copy scripts/registry/ArenaPoints.h: edit there -->")
                L.extend(lines)
                L.append("  </%s>" % tag)
        L.append("</scene>")
        return "\n".join(L) + "\n"

    def scn(self):
        if not self.tiles:
            return ""
        tileset, mapname, notes = self.tiles
        grid = rows(mapname)
        out = ["; scene %d \"%s\": 26 x 18 tiles of 32 px, tileset %d" % (self.id, self.name, tileset),
               "; # solid top surface, % solid fill, . empty"]
        out.extend("; " + n for n in notes)
        solid = [[c == "#" for c in r] for r in grid]
        for r, row in enumerate(grid):
            line = []
            for c, ch in enumerate(row):
                if solid[r][c]:
                    line.append("%" if r > 0 and solid[r - 1][c] else "#")
                else:
                    line.append(".")
            out.append("".join(line))
        return "\n".join(out) + "\n"


# ---------------------------------------------------------------------------------------------
# Arena scenes


def plank_notes(mapname):
    notes = []
    for kind, x, y in PLANKS[mapname]:
        p1, p2, w = PLANK_TYPES[kind]
        notes.append("plank %s: x %d-%d, top y %d (types %d + %d)" % (kind, x, x + w, y, p1, p2))
    return notes or ["no planks"]


def add_planks(s, mapname, first_id):
    """Planks 1-3 take the ids from first_id on, the others the ids from 60 on (the ids in
    between belong to the warp marker and the jump points)."""
    for i, (kind, x, y) in enumerate(PLANKS[mapname]):
        aid = first_id + 2 * i if i < 3 else 60 + 2 * (i - 3)
        p1, p2, w = PLANK_TYPES[kind]
        s.actor(aid, p1, x, y, MIDDLE, "plank for player 1, %d px wide" % w)
        s.actor(aid + 1, p2, x, y, MIDDLE, "the same plank for player 2 (invisible)")


def add_guns_and_hud(s):
    s.actor(1, 20, 90, 66, FRONT, "Gun P1: the gun holder puts it beside player 1's fighter every step")
    s.actor(2, 22, 479, 67, FRONT, "Gun P2: likewise for player 2 (hidden in solo endless)")
    for aid, typ, x, y, what in HUD:
        s.actor(aid, typ, x, y, FRONT, what)


def add_common_points(s, crates, monster_birth=True):
    s.point("fighter spawn P1", *FIGHTER_SPAWN_P1)
    s.point("fighter spawn P2", *FIGHTER_SPAWN_P2)
    s.point("fighter spawn P2 choice 2", *FIGHTER_SPAWN_P2_CHOICE_2)
    for i, (x, y) in enumerate(RESPAWN_SPOTS, 1):
        s.point("fighter respawn %d" % i, x, y)
    for i, (x, y) in enumerate(HEALTH_BOX_DROPS, 1):
        s.point("health box drop %d" % i, x, y)
    for i, (x, y) in enumerate(crates, 1):
        s.point("crate return %d" % i, x, y)
    if monster_birth:
        s.point("monster birth", *MONSTER_BIRTH)


def add_drops(s, drops):
    for i, (a, b) in enumerate(drops, 1):
        s.point("monster drop %d from" % i, a, DROP_Y)
        s.point("monster drop %d to" % i, b, DROP_Y)


def arena(level, kind):
    lv = LEVELS[level]
    sid = lv["scenes"][kind]
    about = {"single": "level %d %s, versus computer" % (level, lv["name"]),
             "multi": "level %d %s, two-player versus" % (level, lv["name"]),
             "endless": "level %d %s, endless monsters" % (level, lv["name"])}[kind]
    s = Scene(sid, about, lv["background"])
    s.tiles = (lv["tileset"], lv["map"], plank_notes(lv["map"]))
    add_guns_and_hud(s)
    p1bar, p2bar = lv["bars"]
    s.actor(p1bar, 72, 44, 4, BARS, "player 1's health bar: x = ceil(7.5 H) - 106, 44 at full health")
    s.actor(p2bar, 74, 640, 4, BARS, "player 2's health bar: x = 790 - floor(7.5 H2), 640 at full health")
    points = LEVEL_POINTS[level]
    c = CRATE_RETURNS[points["crates"]]
    add_initial_crates(s, c)
    add_planks(s, lv["map"], 24)
    if kind != "endless":
        s.actor(30, 279, 408, lv["floor"] - 32, MIDDLE,
                "warp marker on the floor's middle: a monster walking there reappears at a spawn point")
    if kind == "single":
        for i, (x, y) in enumerate(lv["ai"]):
            s.actor(31 + i, 262, x, y, MIDDLE, "jump point of the computer opponent")
    s.behaviour("HUD", "Design_7_7_HUD", comment="match start, music, Escape, replacement monsters")
    s.behaviour("HealthSpawn", "Design_68_68_HealthSpawn", comment="a health box every 15 s")
    if kind == "single":
        s.behaviour("AI", "Design_94_94_AI", comment="the computer plays player 2")
    add_common_points(s, c, monster_birth=(kind != "endless"))
    if kind != "endless":
        for i, (x, y) in enumerate(points["monster_spawns"], 1):
            s.point("monster spawn %d" % i, x, y)
    else:
        add_drops(s, points["endless_drops"])
    return s


def level6or7(sid, background):
    s = Scene(sid, "arena of its own, reached by no scene switch", background)
    s.tiles = (259, "L6", plank_notes("L6"))
    add_guns_and_hud(s)
    crates = CRATE_RETURNS[BONUS_ARENA_CRATES]
    add_initial_crates(s, crates)
    add_planks(s, "L6", 24)
    s.behaviour("HUD", "Design_7_7_HUD", comment="match start, music, Escape, replacement monsters")
    s.behaviour("HealthSpawn", "Design_68_68_HealthSpawn", comment="a health box every 15 s")
    add_common_points(s, crates)
    return s


def spawner(sid, mapname, tileset, background):
    s = Scene(sid, "monster spawner, reached by no scene switch", background)
    note = "the planks of this map are not placed here" if PLANKS[mapname] else "a plain floor"
    s.tiles = (tileset, mapname, [note])
    drops = SPAWNER_DROPS_OF_SCENE[s.name]
    add_drops(s, SPAWNER_DROPS[drops] if drops else [])
    return s


# ---------------------------------------------------------------------------------------------
# Front end

def menu():
    s = Scene(8, "main menu", 67)
    entries = [(3, 180, "1", "entry 1: one player (\"1\"/\"s1\")"),
               (4, 230, "2", "entry 2: two players (\"2\"/\"s2\")"),
               (5, 280, "3", "entry 3: options (\"3\"/\"s3\")"),
               (6, 330, "4", "entry 4: credits (\"4\"/\"s4\")"),
               (7, 380, "8", "entry 5: scores (\"8\"/\"s8\")"),
               (8, 180, "6", "sub-menu entry 1 in place of entry 1: endless (\"6\") or solo (\"1\"); hidden at start"),
               (9, 230, "7", "sub-menu entry 2 in place of entry 2: versus (\"7\"); hidden at start"),
               (10, 450, "Exit", "Exit (\"Exit\"/\"Exits\")")]
    for aid, y, a, what in entries:
        s.actor(aid, 193, 296, y, FRONT, what, animation=a)
    s.actor(11, 55, 16, 520, FRONT, "link button: opens the game's web page")
    s.actor(12, 57, 776, 520, FRONT, "share button: shares the game's web page")
    return s


def options():
    s = Scene(11, "options: effects and music volume, controls, back", 121)
    s.actor(2, 240, 180, 226, FRONT, "effects row label (\"1\"/\"2\")", animation="1")
    s.actor(3, 240, 180, 320, FRONT, "music row label (\"3\"/\"4\")", animation="3")
    s.actor(4, 221, 452, 228, FRONT, "effects knob: x = 382 + 10 sfx, placed by the script")
    s.actor(5, 221, 452, 322, FRONT, "music knob: x = 382 + 10 volume, placed by the script")
    s.actor(6, 205, 296, 460, FRONT, "back button (\"5\"/\"6\")", animation="5")
    s.actor(7, 207, 296, 400, FRONT, "controls button (\"5\"/\"s5\")", animation="5")
    return s


def controls():
    s = Scene(12, "controls: the key bindings, back to the options", 122)
    s.actor(1, 223, 336, 500, FRONT, "back button")
    s.behaviour("gamepadcontrols", "Design_185_185_gamepadcontrols", comment="holds an attribute only")
    s.behaviour("changekeys", "Design_159_159_changekeys", comment="holds an attribute only")
    return s


def selection(sid):
    two = sid == 3
    s = Scene(sid, "match setup for %s" % ("two players" if two else "one player"), 127 if two else 132)
    s.actor(9, 217, 291, 69, FRONT, "level picture (\"1\"-\"5\"), the controller's _sceneselector", animation="1")
    s.actor(1, 236, 194, 330, FRONT, "player 1's fighter picture (\"1\"-\"10\"), _1playerstart", animation="1")
    if two:
        s.actor(2, 268, 600, 330, FRONT, "player 2's fighter picture (\"1\"-\"10\"), _2playerstart", animation="2")
    s.actor(3, 225, 230, 140, FRONT, "previous level arrow, inside region 1")
    s.actor(4, 227, 563, 140, FRONT, "next level arrow, inside region 2")
    s.actor(5, 225, 106, 335, FRONT, "player 1's previous fighter arrow")
    s.actor(6, 227, 290, 335, FRONT, "player 1's next fighter arrow")
    if two:
        s.actor(7, 225, 505, 335, FRONT, "player 2's previous fighter arrow")
        s.actor(8, 227, 695, 335, FRONT, "player 2's next fighter arrow")
    else:
        s.actor(11, 266, 495, 315, FRONT, "computer temper row with its arrows; greyed outside versus computer")
    s.actor(10, 232, 350, 435, FRONT, "START diamond")
    if two:
        # Tiles in the order of the choice they pick: slot k shows and picks fighter k,
        # whose portrait is `Portrait 1` 52 for fighter 1 and `Portrait 2` 40 for fighter 2.
        order = [52, 40, 142, 148, 178, 182, 184, 186, 180, 188]
        for player, x0, first in ((1, 12, 20), (2, 588, 30)):
            for k, typ in enumerate(order):
                x = x0 + 48 * (k % 5)
                y = 440 if k < 5 else 490
                s.actor(first + k, typ, x, y, FRONT,
                        "player %d's tile for fighter %d" % (player, k + 1),
                        inner=['<behavior name="player1choice" class="scripts.Design_92_92_player1choice">',
                               attr_line("_Player1choice", "boolean", player == 1, "  "),
                               "</behavior>"])
    s.regions.append('    <region %s/>  <!-- click for the previous level -->'
                     % attrs(id=1, name="Level left", x=225, y=110, width=50, height=100))
    s.regions.append('    <region %s/>  <!-- click for the next level -->'
                     % attrs(id=2, name="Level right", x=558, y=110, width=50, height=100))
    refs = [("_sceneselector", "actor", 9), ("_1playerstart", "actor", 1)]
    if two:
        refs.append(("_2playerstart", "actor", 2))
    refs += [("_regionleft", "region", 1), ("_regionright", "region", 2)]
    s.behaviour("Sceneselect", "Design_92_92_Sceneselect", *refs,
                comment="the selection controller; it creates the lives indicator at (389, 395) itself")
    return s


def simple(sid, about, background, back_button=False):
    s = Scene(sid, about, background)
    if back_button:
        s.behaviour("BackButton", "Design_154_154_BackButtonBehavior",
                    comment="releasing L or F goes back to the menu (L and F fire nowhere here)")
    return s


def all_scenes():
    out = []
    for level in range(1, 6):
        for kind in ("single", "multi", "endless"):
            out.append(arena(level, kind))
    out.append(level6or7(7, 203))
    out.append(level6or7(14, 204))
    out.append(spawner(16, "L1", 3, 190))
    out.append(spawner(17, "FLOOR", 261, 219))
    out.append(spawner(18, "FLOOR", 261, 220))
    out.append(spawner(19, "L4", 153, 201))
    out.append(spawner(20, "L5", 229, 202))
    out.append(spawner(22, "L5", 229, 202))
    out.append(menu())
    out.append(options())
    out.append(controls())
    out.append(selection(3))
    out.append(selection(21))
    out.append(simple(15, "splash: loads the saved record, on to Start after 2 s", 54))
    out.append(simple(1, "start screen: any key or click goes to the menu", 66))
    out.append(simple(13, "credits, drawn by the scene script", 125))
    out.append(simple(33, "scores placeholder, drawn by the scene script", 126))
    out.append(simple(9, "tutorial for one player, reached by no scene switch", 133, back_button=True))
    out.append(simple(10, "tutorial for two players, reached by no scene switch", 150, back_button=True))
    ids = sorted(s.id for s in out)
    assert ids == [sid for sid, _ in SCENES], ids
    return out


def write_all():
    n = 0
    for s in all_scenes():
        write("scene-%d.xml" % s.id, s.xml())
        write("scene-%d.scn" % s.id, s.scn())
        n += 1
    return n
