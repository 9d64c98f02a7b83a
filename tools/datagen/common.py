"""Helpers and tables shared by the game data writers (gen.py, resources.py, scenes.py)."""

import os
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "data")

# ---------------------------------------------------------------------------------------------
# Physics of the whole game

# Box2D at 10 px per metre; 1 velocity unit = 1 m/s = 10 px/s.
GRAVITY_Y = 80
FIGHTER_DENSITY = 0.052

SCREEN_W, SCREEN_H = 832, 576
NEVER = 3600000  # frame time of frames that code picks with setCurrentFrame

# ---------------------------------------------------------------------------------------------
# Small XML helpers


def esc(s):
    return (str(s).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))


def fmt(v):
    """A number as the data writes it: whole numbers without a fraction."""
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


def attrs(**kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_")
        parts.append('%s="%s"' % (k, esc(fmt(v))))
    return " ".join(parts)


def attr_line(name, typ, value=None, indent=""):
    if typ == "none":
        return '%s<attr name="%s" type="none"/>' % (indent, esc(name))
    return '%s<attr name="%s" type="%s" value="%s"/>' % (indent, esc(name), typ, esc(fmt(value)))


def comment(text, indent="  ", width=100):
    """An XML comment, wrapped to the width."""
    text = str(text).replace("--", "-")
    lines = textwrap.wrap(text, width - len(indent) - 5)
    if len(lines) <= 1:
        return ["%s<!-- %s -->" % (indent, text)]
    out = ["%s<!-- %s" % (indent, lines[0])]
    out += ["%s     %s" % (indent, l) for l in lines[1:-1]]
    out.append("%s     %s -->" % (indent, lines[-1]))
    return out


def write(name, text):
    path = os.path.join(OUT, name)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


# ---------------------------------------------------------------------------------------------
# Behaviour classes: id, class, default behaviour name, kind

BEHAVIOURS = [
    # id, class, default name, kind
    (5, "Design_5_5_Control", "Control", "actor"),
    (7, "Design_7_7_HUD", "HUD", "scene"),
    (15, "Design_15_15_UpdatePlayerXandY", "UpdatePlayerXandY", "actor"),
    (16, "Design_16_16_UpdatePlayer2XandY", "UpdatePlayer2XandY", "actor"),
    (17, "Design_17_17_WeaponPosition1", "WeaponPosition1", "actor"),
    (19, "Design_19_19", "WeaponPosition2", "actor"),
    (37, "Design_37_37_TwitterShareButton", "ShareButton", "actor"),
    (38, "Design_38_38_OpenURLButton", "OpenURLButton", "actor"),
    (47, "Design_47_47_WrapAroundScreen", "WrapAroundScreen", "actor"),
    (56, "Design_56_56_throughplt", "throughplt", "actor"),
    (58, "Design_58_58", "PlatformAttributes", "actor"),
    (68, "Design_68_68_HealthSpawn", "HealthSpawn", "scene"),
    (78, "Design_78_78_sceneselection", "sceneselection", "actor"),
    (92, "Design_92_92_Sceneselect", "Sceneselect", "scene"),
    (1092, "Design_92_92_player1choice", "player1choice", "actor"),  # 92 is taken by Sceneselect
    (93, "Design_93_93_respawn", "respawn", "actor"),
    (94, "Design_94_94_AI", "AI", "scene"),
    (154, "Design_154_154_BackButtonBehavior", "BackButton", "scene"),
    (159, "Design_159_159_changekeys", "changekeys", "scene"),
    (182, "Design_182_182_monsterhit", "monsterhit", "actor"),
    (183, "Design_183_183_explosiondetection", "explosiondetection", "actor"),
    (185, "Design_185_185_gamepadcontrols", "gamepadcontrols", "scene"),
]
# ---------------------------------------------------------------------------------------------
# The scene table

SCENES = [
    (0, "Level1single"), (1, "Start"), (2, "Level2single"), (3, "SelectionScreen"),
    (4, "Level3single"), (5, "Level4single"), (6, "Level5single"), (7, "Level6"), (8, "Menu"),
    (9, "Tutorial Single"), (10, "Tutorial Multi"), (11, "OptionsMenu"), (12, "ControlsMenu"),
    (13, "CreditsMenu"), (14, "Level7"), (15, "Splash"), (16, "single1"), (17, "single2"),
    (18, "single3"), (19, "single4"), (20, "single5"), (21, "SelectionSingle"), (22, "Versus5"),
    (23, "Level1endless"), (24, "Level1multiplayer"), (25, "Level2endless"), (26, "Level3endless"),
    (27, "Level4multiplayer"), (28, "Level5endless"), (29, "Level2multiplayer"),
    (30, "Level3multiplayer"), (31, "Level4endless"), (32, "Level5multiplayer"),
    (33, "ScoresbyProfiles"),
]
SCENE_NAME = dict(SCENES)


# ---------------------------------------------------------------------------------------------
# Web addresses of the link and share buttons (neutral, of the game's own choosing)

HOME_URL = "https://tarvex022916.example.org/"
SETTINGS = [
    ("linkURL", HOME_URL, "the page the link button on the main menu opens"),
    ("engineURL", HOME_URL + "engine/", "the engine's own page: default address of the link and share buttons"),
    ("shareURL", HOME_URL, "the address the share button shares"),
    ("sharePageURL", "https://share.example.net/share", "the share page; the button adds ?url=...&text=..."),
    ("shareText", "Come and fight me in Tarvex022916:", "the text that goes with a share"),
]
SETTING = {name: value for name, value, _ in SETTINGS}
