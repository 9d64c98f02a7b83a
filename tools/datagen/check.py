#!/usr/bin/env python3
"""Checks the game data in assets/data against what the game's code relies on.

    python3 tools/datagen/check.py [data folder] [--graphics <build>/assets/graphics/1x]

Reads the XML with the standard library only, independently of the generator, and prints one
line per fault; the exit code is 1 when there is any.  What it checks: the files are well
formed; the scene list, the 111 actor types and the graphics preload list (373 files) match;
groups, collisions, behaviours and their attribute values are what the scripts expect; every
scene actor id that a script addresses exists with the animations it sets; every spawn,
respawn, drop and return point the scripts use in an arena is free of solid tiles with a floor
below.  Those points are the tables of arena_points.py, the one source of the scripts' header
scripts/registry/ArenaPoints.h: the check fails when that header is not what the tables write
now, and when a scene's <points> differ from the tables.  With --graphics it also checks that
the 373 generated pictures exist with the sizes the data gives.
"""

import math
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)
import arena_points  # noqa: E402  the point tables the scripts read (scripts/registry/ArenaPoints.h)
ARGS = sys.argv[1:]
GRAPHICS = None
if "--graphics" in ARGS:
    i = ARGS.index("--graphics")
    GRAPHICS = ARGS[i + 1] if i + 1 < len(ARGS) else None
    del ARGS[i:i + 2]
DATA = ARGS[0] if ARGS else os.path.normpath(os.path.join(HERE, "..", "..", "assets", "data"))

FAULTS = []


def fault(msg):
    FAULTS.append(msg)


def expect(cond, msg):
    if not cond:
        fault(msg)
    return cond


# ---------------------------------------------------------------------------------------------
# What the game's code expects

SCENE_TABLE = [
    "Level1single", "Start", "Level2single", "SelectionScreen", "Level3single", "Level4single",
    "Level5single", "Level6", "Menu", "Tutorial Single", "Tutorial Multi", "OptionsMenu",
    "ControlsMenu", "CreditsMenu", "Level7", "Splash", "single1", "single2", "single3", "single4",
    "single5", "SelectionSingle", "Versus5", "Level1endless", "Level1multiplayer", "Level2endless",
    "Level3endless", "Level4multiplayer", "Level5endless", "Level2multiplayer", "Level3multiplayer",
    "Level4endless", "Level5multiplayer", "ScoresbyProfiles",
]

# The graphics the registry preloads, in its order.
PRELOAD = """
sprite 1 (animations 0-6); tileset 3; sprite 5 (animation 1); sprite 11 (animations 0-5); font 12;
sprite 17 (animation 0); sprite 19 (animation 0); sprite 21 (animations 2-9); sprite 23 (animations 2-9);
sprite 25 (animation 1); sprite 29 (animation 0); sprite 31 (animation 0); sprite 33 (animation 0);
sprite 35 (animation 0); sprite 37 (animation 0); sprite 39 (animation 0); sprite 41 (animation 0);
sprite 43 (animation 0); sprite 45 (animation 0); sprite 47 (animation 0); sprite 49 (animation 0);
sprite 51 (animation 0); sprite 53 (animation 0); background 54; sprite 56 (animations 0-2);
sprite 58 (animations 0-2); sprite 60 (animation 0); background 66; background 67; sprite 73 (animation 0);
sprite 75 (animation 0); sprite 77 (animation 0); sprite 79 (animation 0); tileset 80;
sprite 82 (animations 0-1); sprite 84 (animations 0-1); sprite 86 (animations 0-1); sprite 88 (animations 0-1);
sprite 90 (animations 0-1); sprite 92 (animation 0); sprite 94 (animations 0-1); sprite 96 (animation 0);
sprite 98 (animation 0); sprite 100 (animation 0); sprite 102 (animation 0); sprite 104 (animation 0);
sprite 106 (animation 0); sprite 108 (animations 0-1); sprite 110 (animation 0); sprite 113 (animation 0);
sprite 115 (animation 0); sprite 118 (animation 0); sprite 120 (animation 0); background 121; background 122;
sprite 124 (animation 0); background 125; background 126; background 127; sprite 129 (animations 0-5);
sprite 131 (animation 0); background 132; background 133; sprite 135 (animations 0-5);
sprite 137 (animations 0-5); sprite 139 (animations 7-12); sprite 141 (animations 0, 2, 4, 6, 7, 8);
sprite 143 (animation 0); sprite 145 (animations 0-5); sprite 147 (animations 0-5); sprite 149 (animation 0);
background 150; tileset 152; tileset 153; sprite 155 (animations 0-5); sprite 157 (animations 0-5);
sprite 159 (animations 0-5); sprite 161 (animations 0-5); sprite 163 (animations 0-5);
sprite 165 (animations 0-5); sprite 167 (animations 0-5); sprite 169 (animations 0-5);
sprite 171 (animations 0-5); sprite 173 (animations 0-5); sprite 175 (animations 0-5);
sprite 177 (animations 0-5); sprite 179 (animation 0); sprite 181 (animation 0); sprite 183 (animation 0);
sprite 185 (animation 0); sprite 187 (animation 0); sprite 189 (animation 0); background 190;
sprite 192 (animations 0-1); sprite 194 (animations 0-17 and 19); sprite 196 (animations 0-2);
sprite 198 (animations 0-2); background 199; background 200; background 201; background 202;
background 203; background 204; sprite 206 (animations 0-1); sprite 208 (animations 0-1);
sprite 210 (animations 0-1); sprite 212 (animations 0-1); sprite 214 (animations 0-1);
sprite 216 (animations 0-1); sprite 218 (animations 0-11); background 219; background 220;
sprite 222 (animation 0); sprite 224 (animation 0); sprite 226 (animation 0); sprite 228 (animation 0);
tileset 229; sprite 231 (animations 0-5); sprite 233 (animation 0); sprite 235 (animation 0);
sprite 237 (animations 0-9); sprite 239 (animations 0-19); sprite 241 (animations 0-3);
sprite 243 (animations 0-3); sprite 245 (animation 0); sprite 247 (animation 0); sprite 249 (animations 0-3);
sprite 253 (animation 0); sprite 255 (animations 0-3); sprite 257 (animation 0); background 258;
tileset 259; background 260; tileset 261; sprite 263 (animation 0); sprite 265 (animation 0);
sprite 267 (animation 0); sprite 269 (animations 0-9); sprite 271 (animation 0); sprite 273 (animation 0);
font 274; font 275; sprite 280 (animations 0-1); background 281.
"""


def parse_preload():
    sprites, backgrounds, tilesets, fonts = {}, set(), set(), set()
    for item in PRELOAD.replace("\n", " ").strip().rstrip(".").split(";"):
        item = item.strip()
        m = re.match(r"sprite (\d+) \(animations? (.+)\)$", item)
        if m:
            ids = set()
            for part in re.split(r",| and ", m.group(2)):
                part = part.strip()
                if "-" in part:
                    a, b = part.split("-")
                    ids.update(range(int(a), int(b) + 1))
                else:
                    ids.add(int(part))
            sprites[int(m.group(1))] = ids
            continue
        kind, rid = item.split()
        {"background": backgrounds, "tileset": tilesets, "font": fonts}[kind].add(int(rid))
    return sprites, backgrounds, tilesets, fonts


FIGHTER_P1 = {1: 136, 2: 0, 3: 138, 4: 144, 5: 154, 6: 156, 7: 158, 8: 160, 9: 162, 10: 164}
FIGHTER_P2 = {1: 10, 2: 134, 3: 140, 4: 146, 5: 166, 6: 168, 7: 170, 8: 172, 9: 174, 10: 176}
PORTRAITS = {52, 40, 142, 148, 178, 182, 184, 186, 180, 188}
BULLET_TYPES = {4, 24, 28, 30, 32, 34, 42, 44}
FIGHTER_ANIMS = {"WalkL", "WalkR", "IdleR", "IdleL", "JumpR", "JumpL"}
CONTROLS = {4: dict(_Left="left", _Right="right", _Up="up", _Down="L", _Grenade="O", _Sdown="Down"),
            5: dict(_Left="A", _Right="D", _Up="W", _Down="F", _Grenade="C", _Sdown="S")}
GROUP_OF = {16: 10, 101: 17, 105: 6, 109: 7, 195: 18, 197: 18}

# The game attributes and their kinds, from the scripts' own list (one line each:
# attribute(kConstant, "name", Kind)); game.xml must hold exactly these.
GAME_ATTRIBUTES_HEADER = os.path.join(HERE, "..", "..", "scripts", "registry", "GameAttributes.h")


def read_game_attributes(path=GAME_ATTRIBUTES_HEADER):
    with open(path, encoding="utf-8") as f:
        found = re.findall(r'attribute\((k\w+), "([^"]+)", (Number|Boolean)\)', f.read())
    return {name: kind.lower() for _, name, kind in found}


GAME_ATTRIBUTES = read_game_attributes()

BEHAVIOUR_CLASSES = {
    "Design_5_5_Control": "actor", "Design_7_7_HUD": "scene", "Design_15_15_UpdatePlayerXandY": "actor",
    "Design_16_16_UpdatePlayer2XandY": "actor", "Design_17_17_WeaponPosition1": "actor",
    "Design_19_19": "actor", "Design_37_37_TwitterShareButton": "actor",
    "Design_38_38_OpenURLButton": "actor", "Design_47_47_WrapAroundScreen": "actor",
    "Design_56_56_throughplt": "actor", "Design_58_58": "actor", "Design_68_68_HealthSpawn": "scene",
    "Design_78_78_sceneselection": "actor", "Design_92_92_Sceneselect": "scene",
    "Design_92_92_player1choice": "actor", "Design_93_93_respawn": "actor", "Design_94_94_AI": "scene",
    "Design_154_154_BackButtonBehavior": "scene", "Design_159_159_changekeys": "scene",
    "Design_182_182_monsterhit": "actor", "Design_183_183_explosiondetection": "actor",
    "Design_185_185_gamepadcontrols": "scene",
}

# Arena scenes: level -> (versus computer, two-player versus, endless), health bar ids.
LEVEL_SCENES = {1: (0, 24, 23), 2: (2, 29, 25), 3: (4, 30, 26), 4: (5, 27, 31), 5: (6, 32, 28)}
BARS = {1: (20, 21), 2: (13, 14), 3: (13, 14), 4: (13, 14), 5: (16, 17)}

# The points the scripts use, from their one source.
CRATES = {lv: d["crates"] for lv, d in arena_points.LEVELS.items()}
CRATE_SETS = arena_points.CRATE_RETURNS
MONSTER_SPAWNS = {lv: d["monster_spawns"] for lv, d in arena_points.LEVELS.items()}
ENDLESS_DROPS = {LEVEL_SCENES[lv][2]: d["endless_drops"] for lv, d in arena_points.LEVELS.items()}
ENDLESS_DROPS.update({SCENE_TABLE.index(name): arena_points.SPAWNER_DROPS[drops]
                      for name, drops in arena_points.SPAWNER_DROPS_OF_SCENE.items() if drops})
RESPAWNS = arena_points.RESPAWN_SPOTS
HEALTH_DROPS = arena_points.HEALTH_BOX_DROPS
SPAWNS = arena_points.FIGHTER_SPAWNS
MONSTER_BIRTH = arena_points.MONSTER_BIRTH

# The solid areas of the arena maps, end exclusive, as the layouts were verified.
SOLIDS = {
    1: [(128, 160, 288, 192), (448, 160, 608, 192), (672, 256, 832, 288), (256, 352, 352, 384),
        (448, 352, 544, 384), (0, 448, 832, 576)],
    2: [(192, 160, 352, 192), (416, 160, 576, 192), (0, 256, 64, 288), (768, 256, 832, 288),
        (160, 288, 288, 320), (480, 288, 608, 320), (0, 448, 832, 576)],
    3: [(0, 256, 64, 288), (736, 256, 832, 288), (224, 352, 352, 384), (416, 352, 576, 384), (0, 448, 832, 576)],
    4: [(0, 320, 64, 352), (736, 320, 832, 352), (0, 512, 832, 576)],
    5: [(160, 224, 320, 256), (448, 224, 608, 256), (224, 384, 352, 416), (416, 384, 544, 416), (0, 480, 832, 576)],
    6: [(0, 256, 224, 288), (320, 256, 512, 288), (608, 256, 832, 288), (0, 448, 832, 576)],
}
MAP_OF_SCENE = {sid: lv for lv, ids in LEVEL_SCENES.items() for sid in ids}
MAP_OF_SCENE.update({7: 6, 14: 6, 16: 1, 19: 4, 20: 5, 22: 5})

FOOTPRINTS = [("fighter", 32, 40), ("monster", 32, 32), ("crate", 24, 24), ("health box", 24, 24)]

# ---------------------------------------------------------------------------------------------
# Reading


def load(name):
    path = os.path.join(DATA, name)
    try:
        return ET.parse(path).getroot()
    except (OSError, ET.ParseError) as e:
        fault("%s: %s" % (name, e))
        return None


def kids(el, tag):
    """The children of el's child <tag>, or none when it is absent."""
    sub = el.find(tag)
    return list(sub) if sub is not None else []


def value_of(attr):
    t, v = attr.get("type"), attr.get("value")
    if t == "number":
        return float(v)
    if t == "boolean":
        if v not in ("true", "false"):
            raise ValueError("boolean value %r" % v)
        return v == "true"
    if t in ("actortype", "actor", "group", "region", "scene"):
        return int(v)
    return v


def attr_map(el, where):
    out = {}
    for a in el.findall("attr"):
        try:
            out[a.get("name")] = (a.get("type"), value_of(a))
        except (TypeError, ValueError) as e:
            fault("%s: attribute %s: %s" % (where, a.get("name"), e))
    return out


# ---------------------------------------------------------------------------------------------
# game.xml, behaviors.xml, scenes.xml


def check_game(game):
    if game is None:
        return set(), set()
    expect(game.get("width") == "832" and game.get("height") == "576", "game.xml: stage is not 832 x 576")
    attrs = kids(game, "attributes")
    names = [a.get("name") for a in attrs]
    expect(len(GAME_ATTRIBUTES) == 25, "%s: %d game attributes, not 25" % (GAME_ATTRIBUTES_HEADER, len(GAME_ATTRIBUTES)))
    expect(len(attrs) == len(GAME_ATTRIBUTES) and set(names) == set(GAME_ATTRIBUTES),
           "game.xml: game attributes %s" % sorted(set(names) ^ set(GAME_ATTRIBUTES)))
    for a in attrs:
        want = GAME_ATTRIBUTES.get(a.get("name"))
        expect(a.get("type") == want, "game.xml: %s is %s, not %s" % (a.get("name"), a.get("type"), want))
    vals = attr_map(game.find("attributes"), "game.xml")
    for n in ("volume", "sfx"):
        expect(vals.get(n) == ("number", 7.0), "game.xml: %s default is not the number 7" % n)
    for n in ("player1hit", "player2hit"):
        expect(vals.get(n) == ("boolean", False), "game.xml: %s default is not false" % n)
    groups = {int(g.get("id")): g.get("name") for g in kids(game, "groups")}
    for gid, name in {1: "Terrain", 4: "P1 Fighters", 5: "P2 Fighters", 6: "P1 Projectiles",
                      7: "P2 Projectiles", 10: "Crates", 13: "AI Jump Points", 16: "Portraits",
                      17: "Health Boxes", 18: "Monsters"}.items():
        expect(groups.get(gid) == name, "game.xml: group %d is not %r" % (gid, name))
    pairs = {}
    for p in kids(game, "collisions"):
        a, b = int(p.get("a")), int(p.get("b"))
        for g in (a, b):
            expect(g in groups, "game.xml: collision names unknown group %d" % g)
        pairs[frozenset((a, b))] = p.get("solid") == "true"
    def has(a, b, solid=None):
        k = frozenset((a, b))
        if k not in pairs:
            fault("game.xml: groups %d and %d must touch" % (a, b))
        elif solid is not None and pairs[k] != solid:
            fault("game.xml: groups %d and %d must %sblock each other" % (a, b, "" if solid else "not "))
    for a, b in ((4, 10), (5, 10), (4, 17), (5, 17), (4, 7), (5, 6), (6, 18), (7, 18),
                 (15, 4), (15, 5), (15, 18)):
        has(a, b)
    for a, b in ((4, 1), (5, 1), (18, 1), (10, 1), (17, 1), (12, 1), (6, 1), (7, 1), (8, 4), (9, 5),
                 (18, 4), (18, 5)):
        has(a, b, True)
    for a, b in ((4, 15), (5, 15), (18, 15)):
        has(a, b, False)
    forbidden = [(4, 6), (5, 7), (4, 5), (4, 9), (5, 8)]
    forbidden += [(f, g) for f in (4, 5) for g in (2, 3, 11, 12, 13, 14, 16)]
    for plank in (8, 9):
        forbidden += [(plank, g) for g in groups if g != plank - 4]
    for a, b in forbidden:
        expect(frozenset((a, b)) not in pairs, "game.xml: groups %d and %d must not touch" % (a, b))
    settings = {s.get("name"): s.get("value") for s in kids(game, "settings")}
    for n in ("linkURL", "shareURL", "sharePageURL", "shareText"):
        expect(n in settings, "game.xml: setting %s missing" % n)
    for n, v in settings.items():
        if v.startswith("http"):
            host = re.match(r"https?://([^/]+)", v).group(1)
            expect(re.search(r"(^|\.)example\.(org|net|com)$", host),
                   "game.xml: setting %s is not a neutral address: %s" % (n, v))
    return set(groups), set(pairs)


def check_behaviours(root):
    classes = {}
    if root is None:
        return classes
    for b in root:
        cls = b.get("class", "")
        classes[cls] = b.get("kind")
    want = {"scripts." + c: k for c, k in BEHAVIOUR_CLASSES.items()}
    expect(classes == want, "behaviors.xml: classes differ: %s" % sorted(set(classes.items()) ^ set(want.items())))
    return classes


def check_scene_list(root):
    if root is None:
        return
    got = [(int(s.get("id")), s.get("name")) for s in root]
    expect(got == list(enumerate(SCENE_TABLE)), "scenes.xml: scene list differs from the scene table")


# ---------------------------------------------------------------------------------------------
# resources.xml


def check_resources(res, groups, classes):
    types, sprites = {}, {}
    if res is None:
        return types, sprites
    for s in res.findall("sprite"):
        sid = int(s.get("id"))
        expect(sid not in sprites, "resources.xml: sprite %d twice" % sid)
        anims = {}
        for a in s.findall("animation"):
            aid = int(a.get("id"))
            expect(aid not in anims, "sprite %d: animation id %d twice" % (sid, aid))
            frames = int(a.get("frames"))
            durs = a.get("durations", "").split(",")
            expect(len(durs) in (1, frames) and all(d.strip().isdigit() and int(d) > 0 for d in durs),
                   "sprite %d animation %d: bad durations" % (sid, aid))
            expect(int(a.get("width")) > 0 and int(a.get("height")) > 0 and frames > 0,
                   "sprite %d animation %d: bad size or frames" % (sid, aid))
            shape = a.find("shape")
            anims[aid] = dict(name=a.get("name"), frames=frames, width=int(a.get("width")),
                              height=int(a.get("height")), shape=shape)
        names = [v["name"] for v in anims.values()]
        expect(len(names) == len(set(names)), "sprite %d: animation names repeat" % sid)
        sprites[sid] = anims
    for t in res.findall("actortype"):
        tid = int(t.get("id"))
        where = "actor type %d" % tid
        expect(tid not in types, "resources.xml: %s twice" % where)
        expect(t.get("script") == "scripts.ActorEvents_%d" % tid, "%s: script %s" % (where, t.get("script")))
        expect(int(t.get("sprite")) == tid + 1, "%s: sprite is not %d" % (where, tid + 1))
        expect(int(t.get("group")) in groups, "%s: unknown group" % where)
        body = t.find("body")
        behaviours = {}
        for b in t.findall("behavior"):
            cls = b.get("class")
            expect(classes.get(cls) == "actor", "%s: %s is not an actor behaviour" % (where, cls))
            behaviours[b.get("name")] = (cls, attr_map(b, where))
        types[tid] = dict(group=int(t.get("group")), default=t.get("animation"),
                          body=body.attrib if body is not None else {"kind": "none"},
                          behaviours=behaviours)
        spr = sprites.get(tid + 1)
        if expect(spr is not None, "%s: no sprite %d" % (where, tid + 1)):
            expect(t.get("animation") in [a["name"] for a in spr.values()],
                   "%s: default animation %r is not in its sprite" % (where, t.get("animation")))
    return types, sprites


def anim_names(sprites, tid):
    return {a["name"] for a in sprites.get(tid + 1, {}).values()}


def check_preload(res, types, sprites):
    p_sprites, p_backgrounds, p_tilesets, p_fonts = parse_preload()
    files = sum(len(v) for v in p_sprites.values()) + len(p_backgrounds) + len(p_tilesets) + 2 * len(p_fonts)
    expect(files == 373 and len(p_sprites) == 111, "preload list itself has %d files" % files)
    expect(set(types) == {s - 1 for s in p_sprites}, "actor types differ from the preloaded sprites: %s"
           % sorted(set(types) ^ {s - 1 for s in p_sprites}))
    expect(len(types) == 111, "%d actor types, not 111" % len(types))
    for sid, ids in p_sprites.items():
        got = set(sprites.get(sid, {}))
        expect(got == ids, "sprite %d: animation ids %s, preloaded %s" % (sid, sorted(got), sorted(ids)))
    expect(set(sprites) == set(p_sprites), "sprites not preloaded: %s" % sorted(set(sprites) - set(p_sprites)))
    if res is None:
        return
    bgs = {int(b.get("id")) for b in res.findall("background")}
    tss = {int(t.get("id")): t for t in res.findall("tileset")}
    fonts = {int(f.get("id")): f.get("name") for f in res.findall("font")}
    expect(bgs == p_backgrounds, "backgrounds differ: %s" % sorted(bgs ^ p_backgrounds))
    expect(set(tss) == p_tilesets, "tilesets differ: %s" % sorted(set(tss) ^ p_tilesets))
    expect(fonts == {12: "Title Font", 274: "Score Font", 275: "Credits Font"}, "fonts differ: %s" % fonts)
    for tsid, t in tss.items():
        solid = t.get("solid", "").split(",")
        expect(len(solid) == int(t.get("tiles")), "tileset %d: solid list length" % tsid)
    sounds = {int(s.get("id")): (s.get("name"), s.get("folder"), s.get("type")) for s in res.findall("sound")}
    want = {68: ("Weapon 0 Sound", "sfx"), 69: ("Weapon 2 Sound", "sfx"), 70: ("Weapon 1 Sound", "sfx"),
            71: ("Weapon 3 Sound", "sfx"), 276: ("Menu Music", "music"),
            277: ("Endless Level Music", "music"), 278: ("Level Music", "music")}
    expect({k: v[:2] for k, v in sounds.items()} == want and all(v[2] == "wav" for v in sounds.values()),
           "sounds differ: %s" % sounds)
    ids = [*types, *[s for s in sprites], *bgs, *tss, *fonts, *sounds]
    expect(len(ids) == len(set(ids)), "resource ids collide")
    n = sum(len(v) for v in sprites.values()) + len(bgs) + len(tss) + 2 * len(fonts)
    expect(n == 373, "the data describes %d graphics files, not 373" % n)


def check_types(types, sprites):
    def t(tid):
        return types.get(tid, dict(group=None, default=None, body={}, behaviours={}))
    for player, table, group in ((1, FIGHTER_P1, 4), (2, FIGHTER_P2, 5)):
        for choice, tid in table.items():
            where = "fighter type %d" % tid
            ft = t(tid)
            expect(ft["group"] == group, "%s: group %s, not %d" % (where, ft["group"], group))
            expect(FIGHTER_ANIMS <= anim_names(sprites, tid), "%s: missing fighter animations" % where)
            for a in sprites.get(tid + 1, {}).values():
                s = a["shape"]
                if expect(s is not None and s.get("kind") == "box", "%s: %s has no box" % (where, a["name"])):
                    expect(int(s.get("y")) + int(s.get("height")) == a["height"],
                           "%s: %s box bottom is not the frame bottom" % (where, a["name"]))
            b = ft["behaviours"]
            ctl = b.get("Control")
            if not expect(ctl and ctl[0] == "scripts.Design_5_5_Control", "%s: no Control behaviour" % where):
                continue
            classes = {c for c, _ in b.values()}
            publisher = "scripts.Design_15_15_UpdatePlayerXandY" if group == 4 else "scripts.Design_16_16_UpdatePlayer2XandY"
            expect({"scripts.Design_93_93_respawn", publisher} <= classes, "%s: respawn or publisher missing" % where)
            order = [c for c, _ in b.values()]
            expect(order[:2] == ["scripts.Design_5_5_Control", "scripts.Design_93_93_respawn"],
                   "%s: the respawner is not second, after Control" % where)
            wraps = [i for i, c in enumerate(order) if c == "scripts.Design_47_47_WrapAroundScreen"]
            expect(publisher in order and all(i < order.index(publisher) for i in wraps),
                   "%s: the position publisher runs before the wrap (the gun would lag behind)" % where)
            vals = ctl[1]
            for k, v in CONTROLS[group].items():
                expect(vals.get(k) == ("text", v), "%s: %s is %s, not %r" % (where, k, vals.get(k), v))
            own, enemy = (6, 7) if group == 4 else (7, 6)
            for k in ("_Bullet", "_Bullet2", "_Bullet3", "_bullet4", "_Grenades"):
                v = vals.get(k)
                if expect(v and v[0] == "actortype" and int(v[1]) in types, "%s: %s unset" % (where, k)):
                    expect(t(int(v[1]))["group"] == own, "%s: %s is not in group %d" % (where, k, own))
            for k in ("_EnemyBullet", "_EnemyBullet2", "_EnemyBullet3", "_EnemyBullet4"):
                v = vals.get(k)
                if expect(v and v[0] == "actortype" and int(v[1]) in BULLET_TYPES, "%s: %s unset" % (where, k)):
                    expect(t(int(v[1]))["group"] == enemy, "%s: %s is not the other player's" % (where, k))
            expect(vals.get("_FacingRight") == ("boolean", group == 4), "%s: _FacingRight" % where)
            jf = vals.get("_JumpForce")
            expect(jf is None or jf[0] == "number", "%s: _JumpForce is not a number" % where)
            wrap = [v for c, v in b.values() if c == "scripts.Design_47_47_WrapAroundScreen"]
            expect(not wrap or wrap[0].get("_WrapY", ("number", 16))[1] < -1000, "%s: vertical wrap on" % where)
    for tid in PORTRAITS:
        expect(t(tid)["group"] == 16, "portrait %d: not in group 16" % tid)
        expect(t(tid)["body"].get("kind") == "none", "portrait %d: has a body" % tid)
    for tid in BULLET_TYPES:
        expect(t(tid)["group"] in (6, 7), "bullet %d: not in a projectile group" % tid)
    for tid, g in GROUP_OF.items():
        expect(t(tid)["group"] == g, "type %d: group %s, not %d" % (tid, t(tid)["group"], g))
    for tid in (20, 22):
        expect({str(i) for i in range(8)} <= anim_names(sprites, tid), "gun %d: animations 0-7" % tid)
        expect(t(tid)["default"] in {str(i) for i in range(8)}, "gun %d: default shows no weapon" % tid)
        expect(t(tid)["body"].get("kind") == "none", "gun %d: has a body" % tid)
    expect(any(c == "scripts.Design_17_17_WeaponPosition1" for c, _ in t(20)["behaviours"].values()),
           "Gun P1 has no gun holder")
    expect(any(c == "scripts.Design_19_19" for c, _ in t(22)["behaviours"].values()), "Gun P2 has no gun holder")
    expect(t(107)["default"] == "1" and {"1", "2"} <= anim_names(sprites, 107), "Explosion: animations 1/2")
    expect(t(107)["body"].get("sensor") == "true", "Explosion: not a sensor")
    expect(any(c == "scripts.Design_183_183_explosiondetection" for c, _ in t(107)["behaviours"].values()),
           "Explosion: no explosion detector")
    expect({"left", "right"} <= anim_names(sprites, 93), "Muzzle Flash: left/right")
    for tid in (195, 197):
        expect({"1", "2", "3"} <= anim_names(sprites, tid), "monster %d: animations 1-3" % tid)
        mh = [v for c, v in t(tid)["behaviours"].values() if c == "scripts.Design_182_182_monsterhit"]
        expect(mh and mh[0].get("_hitpoints", (None, 0))[1] > 0, "monster %d: hit points not set" % tid)
        wrap = [v for c, v in t(tid)["behaviours"].values() if c == "scripts.Design_47_47_WrapAroundScreen"]
        expect(not wrap or wrap[0].get("_WrapY", ("number", 16))[1] < -1000,
               "monster %d: vertical wrap would throw drops into the floor" % tid)
        expect(max(a["width"] for a in sprites.get(tid + 1, {}).values()) <= 32, "monster %d: wider than 32" % tid)
    for tid in (81, 83, 87, 89):
        pl = [v for c, v in t(tid)["behaviours"].values() if c == "scripts.Design_56_56_throughplt"]
        if expect(pl, "plank %d: no pass-through behaviour" % tid):
            solid, passing = pl[0].get("_PlatformSolidAnimation"), pl[0].get("_PlatformPassThroughAnimation")
            anims = {a["name"]: a for a in sprites.get(tid + 1, {}).values()}
            expect(solid and solid[1] in anims and anims[solid[1]]["shape"] is not None,
                   "plank %d: solid animation has no shape" % tid)
            expect(passing and passing[1] in anims and anims[passing[1]]["shape"] is None,
                   "plank %d: pass-through animation has a shape" % tid)
            if tid in (81, 83):
                expect(pl[0].get("_Down") == ("text", "Down"), "plank %d: drop control is not Down" % tid)
        expect(t(tid)["body"].get("kind") == "static", "plank %d: not static" % tid)
    for tid in (48, 50):
        a = list(sprites.get(tid + 1, {}).values())
        expect(len(a) == 1 and a[0]["frames"] == 3, "lives counter %d: one animation of 3 frames" % tid)
    for tid in (252, 256):
        a = list(sprites.get(tid + 1, {}).values())
        expect(len(a) == 1 and a[0]["frames"] == 16, "ammo bar %d: one animation of 16 frames" % tid)
    for tid in (248, 254):
        expect({"0", "1", "2", "3"} <= anim_names(sprites, tid), "grenade counter %d: animations 0-3" % tid)


# ---------------------------------------------------------------------------------------------
# Scenes


def read_grid(sid, scene, tilesets):
    path = os.path.join(DATA, "scene-%d.scn" % sid)
    try:
        with open(path, encoding="utf-8") as f:
            lines = [l.rstrip("\n") for l in f if not l.startswith(";")]
    except OSError as e:
        fault("scene-%d.scn: %s" % (sid, e))
        return None
    tiles = scene.find("tiles")
    if tiles is None:
        expect(not any(l.strip() for l in lines), "scene-%d.scn: tiles without a <tiles> element" % sid)
        return None
    ts = tilesets.get(int(tiles.get("tileset")))
    if not expect(ts is not None, "scene %d: unknown tileset" % sid):
        return None
    solid_flags = [s == "1" for s in ts.get("solid").split(",")]
    legend = {l.get("char"): int(l.get("tile")) for l in tiles.findall("legend")}
    expect(len(lines) == 18 and all(len(l) == 26 for l in lines), "scene-%d.scn: not 26 x 18" % sid)
    grid = []
    for r, line in enumerate(lines):
        row = []
        for c, ch in enumerate(line):
            if ch == ".":
                row.append(False)
            elif expect(ch in legend, "scene-%d.scn: row %d char %r not in the legend" % (sid, r, ch)):
                row.append(solid_flags[legend[ch]])
            else:
                row.append(False)
        grid.append(row)
    return grid


def solid_at(grid, px, py):
    c, r = px // 32, py // 32
    return 0 <= r < len(grid) and 0 <= c < len(grid[r]) and grid[r][c]


def overlaps(grid, x, y, w, h):
    for r in range(max(0, y // 32), min(len(grid), (y + h - 1) // 32 + 1)):
        for c in range(max(0, x // 32), min(26, (x + w - 1) // 32 + 1)):
            if grid[r][c]:
                return True
    return False


def landing(grid, x, y, w, h):
    """The top y of the first solid surface below the footprint, or None."""
    yy = y
    while yy + h < 576:
        if overlaps(grid, x, yy + 1, w, h):
            return yy + h
        yy += 1
    return None


def footprint(name):
    for prefix, w, h in FOOTPRINTS:
        if name.startswith(prefix):
            return w, h
    return None


def check_point(sid, grid, name, x, y):
    fp = footprint(name)
    if not expect(fp, "scene %d: point %r has no known footprint" % (sid, name)):
        return
    w, h = fp
    if not expect(not overlaps(grid, x, y, w, h), "scene %d: %s (%d, %d) overlaps a solid tile" % (sid, name, x, y)):
        return
    expect(landing(grid, x, y, w, h) is not None, "scene %d: %s (%d, %d) has no floor below" % (sid, name, x, y))


def grid_matches(grid, rects):
    for r in range(18):
        for c in range(26):
            want = any(x0 <= c * 32 < x1 and y0 <= r * 32 < y1 for x0, y0, x1, y1 in rects)
            if grid[r][c] != want:
                return False
    return True


def check_scenes(types, sprites, classes, tilesets, groups):
    n = 0
    for sid, name in enumerate(SCENE_TABLE):
        scene = load("scene-%d.xml" % sid)
        if scene is None:
            continue
        n += 1
        where = "scene %d" % sid
        expect(scene.get("id") == str(sid) and scene.get("name") == name, "%s: id or name" % where)
        layers = {int(l.get("id")): l.get("name") for l in kids(scene, "layers")}
        pl = scene.find("placement")
        if expect(pl is not None, "%s: no placement" % where):
            for k in ("front", "middle", "back"):
                expect(int(pl.get(k)) in layers, "%s: %s layer missing" % (where, k))
        expect(1 in layers, "%s: no layer with id 1" % where)
        if sid in (6, 28, 32):
            expect("Layer 4" in layers.values(), "%s: no layer named Layer 4" % where)
        actors = {}
        for a in kids(scene, "actors"):
            aid, typ = int(a.get("id")), int(a.get("type"))
            expect(aid not in actors, "%s: actor id %d twice" % (where, aid))
            expect(typ in types, "%s: actor %d of unknown type %d" % (where, aid, typ))
            expect(int(a.get("layer")) in layers, "%s: actor %d on an unknown layer" % (where, aid))
            anim = a.get("animation") or ""
            expect(not anim or anim in anim_names(sprites, typ), "%s: actor %d animation %r" % (where, aid, anim))
            behs = {}
            for b in a.findall("behavior"):
                expect(classes.get(b.get("class")) == "actor", "%s: actor %d: %s" % (where, aid, b.get("class")))
                behs[b.get("name")] = (b.get("class"), attr_map(b, where))
            actors[aid] = dict(type=typ, x=int(a.get("x")), y=int(a.get("y")), layer=int(a.get("layer")),
                               behaviours=behs)
        regions = {int(r.get("id")): r for r in kids(scene, "regions")}
        behaviours = {}
        for b in kids(scene, "behaviors"):
            cls = b.get("class")
            expect(classes.get(cls) == "scene", "%s: %s is not a scene behaviour" % (where, cls))
            vals = attr_map(b, where)
            behaviours[b.get("name")] = (cls, vals)
            for k, (typ, v) in vals.items():
                if typ == "actor":
                    expect(v in actors, "%s: %s.%s names no scene actor %d" % (where, b.get("name"), k, v))
                elif typ == "region":
                    expect(v in regions, "%s: %s.%s names no region %d" % (where, b.get("name"), k, v))
                elif typ == "actortype":
                    expect(v in types, "%s: %s.%s names no actor type" % (where, b.get("name"), k))
                elif typ == "group":
                    expect(v in groups, "%s: %s.%s names no group" % (where, b.get("name"), k))
        classes_here = {c for c, _ in behaviours.values()}
        grid = read_grid(sid, scene, tilesets)
        points = [(p.get("name"), int(p.get("x")), int(p.get("y"))) for p in kids(scene, "points")]
        check_scene_content(sid, where, actors, regions, behaviours, classes_here, grid, points, types, sprites)
        check_geometry(sid, where, scene, grid, actors, points, types, sprites)
    expect(n == 34, "%d scene files, not 34" % n)


def check_arena_points():
    """The point tables against what the scripts index them by, and the scripts' header
    against the tables."""
    ap = arena_points
    expect(ap.header_is_current(), "%s is not what tools/datagen/arena_points.py writes now: run gen.py"
           % os.path.relpath(ap.HEADER, os.path.join(HERE, "..", "..")))
    expect(len(ap.RESPAWN_SPOTS) == 5, "arena_points.py: the respawner draws spots 1 to 5, not %d"
           % len(ap.RESPAWN_SPOTS))
    expect(len(ap.HEALTH_BOX_DROPS) == 4, "arena_points.py: the health box spawner draws one of 4 drops, not %d"
           % len(ap.HEALTH_BOX_DROPS))
    for name, ps in ap.CRATE_RETURNS.items():
        expect(ps, "arena_points.py: crate return set %s is empty" % name)
    for lv, d in ap.LEVELS.items():
        expect(d["crates"] in ap.CRATE_RETURNS, "arena_points.py: level %d: no crate return set %r" % (lv, d["crates"]))
        expect(len(d["monster_spawns"]) == 4, "arena_points.py: level %d: a monster draws spawn points 1 to 4, not %d"
               % (lv, len(d["monster_spawns"])))
        expect(len(d["endless_drops"]) in (1, 2), "arena_points.py: level %d: one or two endless drop ranges" % lv)
    expect(set(ap.LEVELS) == set(LEVEL_SCENES), "arena_points.py: levels %s" % sorted(ap.LEVELS))
    expect(ap.BONUS_ARENA_CRATES in ap.CRATE_RETURNS, "arena_points.py: no crate return set for Level6 and Level7")
    for name, drops in ap.SPAWNER_DROPS_OF_SCENE.items():
        expect(name in SCENE_TABLE, "arena_points.py: no scene %r" % name)
        if drops:
            # single1 and single4 drop in one range, single5 and Versus5 on two sides
            n = 2 if name in ("single5", "Versus5") else 1
            expect(len(ap.SPAWNER_DROPS.get(drops, [])) == n,
                   "arena_points.py: %s drops in %d range(s)" % (name, n))


def placed(actors, typ):
    return [a for a in actors.values() if a["type"] == typ]


def check_scene_content(sid, where, actors, regions, behaviours, classes_here, grid, points, types, sprites):
    def need(aid, anims, typ=None):
        a = actors.get(aid)
        if not expect(a, "%s: scene actor %d missing" % (where, aid)):
            return
        if typ is not None:
            expect(a["type"] == typ, "%s: actor %d is type %d, not %d" % (where, aid, a["type"], typ))
        missing = set(anims) - anim_names(sprites, a["type"])
        expect(not missing, "%s: actor %d lacks animations %s" % (where, aid, sorted(missing)))

    arena = sid in MAP_OF_SCENE and sid not in (16, 19, 20, 22)
    level = next((lv for lv, ids in LEVEL_SCENES.items() if sid in ids), None)
    hud = "scripts.Design_7_7_HUD"
    expect((hud in classes_here) == arena, "%s: match HUD %s" % (where, "missing" if arena else "attached"))
    expect(("scripts.Design_68_68_HealthSpawn" in classes_here) == arena, "%s: health box spawner" % where)
    expect(("scripts.Design_94_94_AI" in classes_here) == (sid in (0, 2, 4, 5, 6)), "%s: computer opponent" % where)
    expect(("scripts.Design_154_154_BackButtonBehavior" in classes_here) == (sid in (9, 10)),
           "%s: back button only where L and F fire nothing" % where)
    expect(("scripts.Design_92_92_Sceneselect" in classes_here) == (sid in (3, 21)), "%s: selection controller" % where)

    if arena:
        for typ in (20, 22, 48, 252, 248, 244, 270, 50, 256, 254, 246, 272):
            expect(len(placed(actors, typ)) == 1, "%s: needs one actor of type %d" % (where, typ))
        expect(placed(actors, 16), "%s: no initial crate" % where)
        for a in placed(actors, 16):
            # a crate falling in a fighter's spawn column is taken at once: a free weapon
            expect(all(a["x"] + 24 <= x or x + 32 <= a["x"] for x, _ in SPAWNS),
                   "%s: initial crate at x %d falls onto a fighter's spawn" % (where, a["x"]))
        for a in actors.values():
            if a["type"] in (48, 252, 248, 244, 270, 50, 256, 254, 246, 272):
                expect(a["y"] < 64, "%s: HUD piece %d below the HUD band" % (where, a["type"]))
        if level:
            p1, p2 = BARS[level]
            need(p1, [])
            need(p2, [])
            for aid, x in ((p1, 44), (p2, 640)):
                a = actors.get(aid)
                if a:
                    expect(a["y"] + 12 <= 44 and a["x"] == x, "%s: health bar %d placement" % (where, aid))
                    portrait_layer = 3
                    expect(a["layer"] < portrait_layer, "%s: health bar %d not below the portraits" % (where, aid))
            if sid != LEVEL_SCENES[level][2]:
                expect(len(placed(actors, 279)) <= 1, "%s: warp markers" % where)
        else:
            expect(not placed(actors, 72) and not placed(actors, 74), "%s: no health bars here" % where)
    if sid in (3, 21):
        need(9, [str(i) for i in range(1, 6)])
        vals = behaviours.get("Sceneselect", (None, {}))[1]
        expect(vals.get("_sceneselector") == ("actor", 9), "%s: _sceneselector is not actor 9" % where)
        for k in ("_1playerstart",) + (("_2playerstart",) if sid == 3 else ()):
            v = vals.get(k)
            if expect(v and v[0] == "actor", "%s: %s unset" % (where, k)):
                need(v[1], [str(i) for i in range(1, 11)])
        lr = [regions.get(vals.get(k, (None, -1))[1]) for k in ("_regionleft", "_regionright")]
        if expect(all(r is not None for r in lr), "%s: level regions unset" % where):
            (l, r) = [(int(x.get("x")), int(x.get("x")) + int(x.get("width"))) for x in lr]
            expect(l[1] < r[0], "%s: level regions overlap" % where)
        expect(not placed(actors, 50), "%s: the lives indicator is created by the controller" % where)
        tiles = [a for a in actors.values() if "player1choice" in a["behaviours"]]
        if sid == 3:
            for a in tiles:
                expect(types.get(a["type"], {}).get("group") == 16, "%s: a tile outside group 16" % where)
            flags = [a["behaviours"]["player1choice"][1].get("_Player1choice") for a in tiles]
            expect(flags.count(("boolean", True)) == 10 and flags.count(("boolean", False)) == 10,
                   "%s: needs 10 tiles per player" % where)
        else:
            expect(not tiles, "%s: no fighter tiles here" % where)
            expect(placed(actors, 266), "%s: no temper selector" % where)
    if sid == 8:
        for aid, anims in {3: ["1", "s1"], 4: ["2", "s2"], 5: ["3", "s3"], 6: ["4", "s4"], 7: ["8", "s8"],
                           8: ["1", "s1", "6", "s6"], 9: ["7", "s7"], 10: ["Exit", "Exits"]}.items():
            need(aid, anims)
        links = [a for a in actors.values() if any(c.endswith("OpenURLButton") for c, _ in
                                                   types.get(a["type"], {}).get("behaviours", {}).values())]
        shares = [a for a in actors.values() if any(c.endswith("ShareButton") for c, _ in
                                                    types.get(a["type"], {}).get("behaviours", {}).values())]
        expect(links and shares, "%s: link and share buttons" % where)
    if sid == 11:
        for aid, anims in {2: ["1", "2"], 3: ["3", "4"], 4: [], 5: [], 6: ["5", "6"], 7: ["5", "s5"]}.items():
            need(aid, anims)
        if 6 in actors and 7 in actors:
            expect(actors[6]["type"] != actors[7]["type"], "%s: back and controls buttons look alike" % where)
        for aid, (y0, y1) in ((4, (224, 260)), (5, (316, 356))):
            if aid in actors:
                expect(y0 < actors[aid]["y"] < y1, "%s: knob %d outside its band" % (where, aid))
    if sid == 12:
        need(1, [])

    if sid in MAP_OF_SCENE:
        if not expect(grid is not None, "%s: no tile map" % where):
            return
        expect(grid_matches(grid, SOLIDS[MAP_OF_SCENE[sid]]), "%s: tile map is not the level's map" % where)
        expect(not any(any(r) for r in grid[:4]), "%s: tiles in the HUD band" % where)
        expect(not overlaps(grid, *MONSTER_BIRTH, 32, 32), "%s: tiles at the monster birth point" % where)
        # The points the scripts use here, by (kind, x, y), kind being the footprint's name.
        want = {}
        if arena:
            want.update({("fighter", x, y): "fighter spawn" for x, y in SPAWNS})
            want.update({("fighter", x, y): "fighter respawn spot" for x, y in RESPAWNS})
            want.update({("health box", x, y): "health box drop" for x, y in HEALTH_DROPS})
            crates = CRATE_SETS[CRATES[level] if level else arena_points.BONUS_ARENA_CRATES]
            want.update({("crate", x, y): "crate return" for x, y in crates})
            if level and sid != LEVEL_SCENES[level][2]:
                want.update({("monster", x, y): "monster spawn" for x, y in MONSTER_SPAWNS[level]})
            if sid != (LEVEL_SCENES[level][2] if level else -1):
                want[("monster",) + MONSTER_BIRTH] = "monster birth"
        for (kind, x, y), name in sorted(want.items()):
            check_point(sid, grid, name, x, y)
        # The scene's <points> are a generated copy of the same: they must not have gone stale.
        have = set()
        drops = {}
        for name, x, y in points:
            m = re.match(r"monster drop (\d+) (from|to)$", name)
            if m:
                drops.setdefault(int(m.group(1)), {})[m.group(2)] = x
                continue
            fp = footprint(name)
            if expect(fp, "%s: point %r has no known footprint" % (where, name)):
                have.add((next(p for p, _, _ in FOOTPRINTS if name.startswith(p)), x, y))
        expect(have == set(want), "%s: <points> differ from arena_points.py: missing %s, not used %s"
               % (where, sorted(set(want) - have), sorted(have - set(want))))
        ranges = [(d.get("from"), d.get("to")) for _, d in sorted(drops.items())]
        wanted_ranges = ENDLESS_DROPS.get(sid, [])
        expect(ranges == wanted_ranges, "%s: <points> drop ranges %s, arena_points.py has %s"
               % (where, ranges, wanted_ranges))
        for a, b in wanted_ranges:
            expect(a <= b, "%s: monster drop range %d to %d is empty" % (where, a, b))
            for x in range(a, b + 1):
                # screen wrap (margin 16) moves a monster past x 816 to x -16 at once
                check_point(sid, grid, "monster drop at x %d" % x, x if x <= 816 else -16, arena_points.DROP_Y)
        for a in actors.values():
            if a["type"] in (16, 279, 262):
                w, h = {16: (24, 24), 279: (16, 32), 262: (16, 16)}[a["type"]]
                expect(not overlaps(grid, a["x"], a["y"], w, h),
                       "%s: actor of type %d at (%d, %d) in a solid tile" % (where, a["type"], a["x"], a["y"]))


# ---------------------------------------------------------------------------------------------
# Arena geometry: where the fighters and the monsters can go on a tile map and its planks.
#
# A surface is the top of a run of solid tiles with no solid tile right above, or the top of
# a plank.  Fighters jump up through planks and drop through them; monsters pass planks by.
# The side edges are open: what leaves one side comes in at the other.  Positions are the
# left edge of a body, tried every 4 px.

PX_PER_M = 10          # the physics' pixels per metre
STEP_S = 0.01          # one logic step
RUN_SPEED = 30         # m/s: the fighter controller's running speed (its own constant)
HEADROOM = 64          # room over a surface under an overhang, and over a plank
FIGHTER_TYPE = 136     # player 1's fighter 1: its Control gives the jump, its body the mass


def jump_of(types, sprites, gravity):
    """The rise (px) and time up (s) of a fighter's jump, from its controller's jump impulse,
    its body's density and box and the scene's gravity, stepped as the physics steps."""
    t = types.get(FIGHTER_TYPE)
    if t is None:
        return None
    impulse = t["behaviours"].get("Control", (None, {}))[1].get("_JumpForce", ("number", 0))[1]
    shape = next(iter(sprites.get(FIGHTER_TYPE + 1, {}).values()))["shape"]
    w, h = int(shape.get("width")), int(shape.get("height"))
    mass = float(t["body"].get("density", 1)) * (w / PX_PER_M) * (h / PX_PER_M)
    v, rise, steps = impulse / mass, 0.0, 0
    while v - gravity * STEP_S > 0:
        v -= gravity * STEP_S
        rise += v * STEP_S
        steps += 1
    return dict(rise=int(rise * PX_PER_M), up=steps * STEP_S, width=w, height=h, gravity=gravity)


def overlap_wrapped(a0, a1, b0, b1, width=832):
    return any(a0 + k < b1 and b0 < a1 + k for k in (-width, 0, width))


class Geometry:
    def __init__(self, grid, planks, jump, monster_h=32):
        self.grid = grid
        self.cols = len(grid[0])
        self.planks = planks                      # (x, top y, width)
        self.jump = jump
        self.fw, self.fh = jump["width"], jump["height"]
        self.mh = monster_h
        self.surfaces = self._surfaces()
        self.floor = max((s for s in self.surfaces if s["kind"] == "tiles"),
                         key=lambda s: (s["y"], s["x1"] - s["x0"]))

    def solid(self, c, r):
        return 0 <= r < len(self.grid) and self.grid[r][c % self.cols]

    def clear(self, x0, y0, x1, y1):
        """No solid tile in [x0, x1) x [y0, y1); x wraps round."""
        for r in range(max(0, y0 // 32), min(len(self.grid), (y1 - 1) // 32 + 1)):
            for c in range(x0 // 32, (x1 - 1) // 32 + 1):
                if self.grid[r][c % self.cols]:
                    return False
        return True

    def _surfaces(self):
        out = []
        for r, row in enumerate(self.grid):
            c = 0
            while c < self.cols:
                if row[c] and not self.solid(c, r - 1):
                    c0 = c
                    while c < self.cols and row[c] and not self.solid(c, r - 1):
                        c += 1
                    out.append(dict(kind="tiles", x0=32 * c0, x1=32 * c, y=32 * r))
                else:
                    c += 1
        for x, y, w in self.planks:
            out.append(dict(kind="plank", x0=x, x1=x + w, y=y))
        return out

    def room_over(self, x0, x1, y):
        """Pixels of room over [x0, x1) at height y up to the lowest solid tile above."""
        room = None
        for c in range(x0 // 32, (x1 - 1) // 32 + 1):
            r = (y - 1) // 32
            while r >= 0 and not self.solid(c, r):
                r -= 1
            if r >= 0:
                gap = y - 32 * (r + 1)
                room = gap if room is None else min(room, gap)
        return room

    # --- headroom -------------------------------------------------------------------------

    def low_overhangs(self):
        """(x0, x1, y, room): tile surfaces with an overhang less than HEADROOM above them."""
        bad = []
        for s in self.surfaces:
            if s["kind"] == "tiles":
                for x in range(s["x0"], s["x1"], 32):
                    room = self.room_over(x, x + 32, s["y"])
                    if room is not None and room < HEADROOM:
                        if bad and bad[-1][1] == x and bad[-1][2:] == (s["y"], room):
                            bad[-1] = (bad[-1][0], x + 32, s["y"], room)
                        else:
                            bad.append((x, x + 32, s["y"], room))
        return bad

    def low_planks(self):
        """(x, y, room): planks with less than HEADROOM over a place a fighter stands on them."""
        bad = []
        for x, y, w in self.planks:
            room = self.room_over(x - self.fw + 1, x + w + self.fw - 1, y)
            if room is not None and room < HEADROOM:
                bad.append((x, y, room))
        return bad

    # --- a fighter's ways ----------------------------------------------------------------------

    def landing(self, bx, feet, width, planks=True):
        """The highest surface below `feet` under a body [bx, bx + width), or None."""
        best = None
        for s in self.surfaces:
            if s["y"] > feet and (planks or s["kind"] == "tiles") and overlap_wrapped(bx, bx + width, s["x0"], s["x1"]):
                if best is None or s["y"] < best["y"]:
                    best = s
        return best

    def stands(self, s):
        return [bx for bx in range(s["x0"] - self.fw + 4, s["x1"], 4)
                if self.clear(bx, s["y"] - self.fh, bx + self.fw, s["y"])
                and self.landing(bx, s["y"] - 1, self.fw) is s]

    def reach(self, rise, fall):
        """How far a run carries in a jump of `rise` px up and `fall` px down from the peak."""
        g = self.jump["gravity"] * PX_PER_M
        return RUN_SPEED * PX_PER_M * (math.sqrt(2 * rise / g) + math.sqrt(2 * max(fall, 0) / g))

    def ways(self, s, stand):
        out = set()
        y, fw, fh = s["y"], self.fw, self.fh
        for bx, step in ((min(stand), -4), (max(stand), 4)):   # walk off an end and fall
            x = bx
            while self.landing(x, y - 1, fw) is s:
                if not self.clear(x + step, y - fh, x + step + fw, y):
                    break
                x += step
            else:
                to = self.landing(x, y - 1, fw)
                if to is not None:
                    out.add(id(to))
        if s["kind"] == "plank":                                 # drop through
            for bx in stand:
                to = self.landing(bx, y, fw)
                if to is not None:
                    out.add(id(to))
        for bx in stand:                                         # jump: up, along, down
            rise = 0
            while rise < self.jump["rise"] and self.clear(bx, y - fh - rise - 1, bx + fw, y - fh - rise):
                rise += 1
            feet = y - rise
            for step in (-4, 4):
                x = bx + step
                while self.clear(x, feet - fh, x + fw, feet):
                    to = self.landing(x, feet - 1, fw)
                    if abs(x - bx) > self.reach(rise, (to["y"] if to else 576) - feet):
                        break
                    if to is not None and to is not s:
                        out.add(id(to))
                    x += step
        return out

    def cut_off(self):
        """(surface, from the floor, back to the floor) of each surface a fighter stands on
        that cannot be reached from the floor or left for it."""
        graph, stand = {}, {}
        for s in self.surfaces:
            stand[id(s)] = self.stands(s)
            graph[id(s)] = self.ways(s, stand[id(s)]) if stand[id(s)] else set()
        back = {k: set() for k in graph}
        for a, tos in graph.items():
            for b in tos:
                back[b].add(a)

        def spread(g):
            seen, todo = {id(self.floor)}, [id(self.floor)]
            while todo:
                for n in g[todo.pop()]:
                    if n not in seen:
                        seen.add(n)
                        todo.append(n)
            return seen
        there, home = spread(graph), spread(back)
        return [(s, id(s) in there, id(s) in home) for s in self.surfaces
                if stand[id(s)] and (id(s) not in there or id(s) not in home)]

    # --- a monster's ways -----------------------------------------------------------------------

    def floor_stops(self):
        """The x of the floor's columns where a walking monster is stopped."""
        y = self.floor["y"]
        return [32 * c for c in range(self.cols)
                if not self.solid(c, y // 32) or not self.clear(32 * c, y - self.mh, 32 * c + 32, y)
                or (self.room_over(32 * c, 32 * c + 32, y) or HEADROOM) < HEADROOM]

    def monster_trap(self, x):
        """A monster dropped at x from above the screen: a surface other than the floor that it
        can end up walking to and fro on for good, or None."""
        seen = set()

        def trap(s):
            if s is None or s is self.floor or id(s) in seen:
                return None
            seen.add(id(s))
            y, exits = s["y"], []
            for bx in (s["x1"], s["x0"] - 32):
                if self.clear(bx, y - self.mh, bx + 32, y):
                    exits.append(self.landing(bx, y - 1, 32, planks=False))
            if not exits:
                return s
            for e in exits:
                t = trap(e)
                if t is not None:
                    return t
            return None
        return trap(self.landing(x, -100, 32, planks=False))


ENDLESS_OR_SPAWNER = {23, 25, 26, 28, 31, 16, 17, 18, 19, 20, 22}
PLANK_TYPES = (81, 83)   # player 1's planks; player 2's lie on the same spots
_GEOMETRY = {}


def check_geometry(sid, where, scene, grid, actors, points, types, sprites):
    """The headroom, reach and monster-walk rules on one scene's map and planks."""
    if grid is None or sid not in MAP_OF_SCENE:
        return
    gravity = float(scene.get("gravityY", 0))
    jump = jump_of(types, sprites, gravity)
    if not expect(jump and jump["rise"] > 0, "%s: no fighter jump to measure the map with" % where):
        return
    planks = tuple(sorted((a["x"], a["y"], next(iter(sprites.get(a["type"] + 1, {}).values()))["width"])
                          for a in actors.values() if a["type"] in PLANK_TYPES))
    key = (tuple(map(tuple, grid)), planks, tuple(sorted(jump.items())))
    if key not in _GEOMETRY:
        geo = Geometry(grid, list(planks), jump)
        _GEOMETRY[key] = (geo, geo.low_overhangs(), geo.low_planks(), geo.cut_off())
    geo, overhangs, low, cut = _GEOMETRY[key]
    for x0, x1, y, room in overhangs:
        fault("%s: the surface at x %d-%d, y %d has %d px under the overhang above (flush or >= %d)"
              % (where, x0, x1, y, room, HEADROOM))
    for x, y, room in low:
        fault("%s: the plank at (%d, %d) has %d px of headroom (>= %d over its width)" % (where, x, y, room, HEADROOM))
    if sid not in (16, 17, 18, 19, 20, 22):   # the arenas the fighters play in
        for s, there, home in cut:
            fault("%s: the %s surface at x %d-%d, y %d %s (jump rise %d px)"
                  % (where, s["kind"], s["x0"], s["x1"], s["y"],
                     "cannot be reached from the floor" if not there else "has no way back to the floor",
                     jump["rise"]))
    if sid in ENDLESS_OR_SPAWNER:
        stops = geo.floor_stops()
        expect(not stops, "%s: monsters walking the floor at y %d are stopped at x %s"
               % (where, geo.floor["y"], stops))
        drops = {}
        for name, x, _ in points:
            m = re.match(r"monster drop (\d+) (from|to)$", name)
            if m:
                drops.setdefault(int(m.group(1)), {})[m.group(2)] = x
        for d in drops.values():
            for x in range(d.get("from", 0), d.get("to", -1) + 1, 4):
                trap = geo.monster_trap(x if x <= 816 else x - 832)
                if trap is not None:
                    fault("%s: a monster dropped at x %d paces on the ledge at x %d-%d, y %d for good"
                          % (where, x, trap["x0"], trap["x1"], trap["y"]))
                    break


# ---------------------------------------------------------------------------------------------
# Generated pictures


def png_size(path):
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n":
        return (-1, -1)
    return struct.unpack(">II", head[16:24])


def check_graphics(res, sprites):
    def picture(name, w, h):
        size = png_size(os.path.join(GRAPHICS, name))
        if expect(size is not None, "graphics: %s missing" % name):
            expect(size == (w, h), "graphics: %s is %s, the data says %d x %d" % (name, size, w, h))
    for sid, anims in sprites.items():
        for aid, a in anims.items():
            picture("sprite-%d-%d.png" % (sid, aid), a["frames"] * a["width"], a["height"])
    for b in res.findall("background"):
        picture("background-%s-0.png" % b.get("id"), int(b.get("width")), int(b.get("height")))
    for t in res.findall("tileset"):
        picture("tileset-%s.png" % t.get("id"), int(t.get("tiles")) * int(t.get("tileWidth")),
                int(t.get("tileHeight")))
    for f in res.findall("font"):
        for ext in ("fnt", "png"):
            expect(os.path.isfile(os.path.join(GRAPHICS, "font-%s.%s" % (f.get("id"), ext))),
                   "graphics: font-%s.%s missing" % (f.get("id"), ext))


# ---------------------------------------------------------------------------------------------


def main():
    game = load("game.xml")
    groups, _ = check_game(game)
    classes = check_behaviours(load("behaviors.xml"))
    check_scene_list(load("scenes.xml"))
    res = load("resources.xml")
    types, sprites = check_resources(res, groups, classes)
    check_preload(res, types, sprites)
    check_types(types, sprites)
    tilesets = {int(t.get("id")): t for t in res.findall("tileset")} if res is not None else {}
    check_arena_points()
    check_scenes(types, sprites, classes, tilesets, groups)
    if GRAPHICS and res is not None:
        check_graphics(res, sprites)
    for f in FAULTS:
        print("FAULT: " + f)
    if FAULTS:
        print("%d faults in %s" % (len(FAULTS), DATA))
        return 1
    print("game data OK: %d actor types, %d sprites, 34 scenes, 373 preloaded files (%s)"
          % (len(types), len(sprites), DATA))
    return 0


if __name__ == "__main__":
    sys.exit(main())
