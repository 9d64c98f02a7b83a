"""resources.xml: the 111 actor types with their sprites, the backgrounds, tilesets, fonts, sounds."""

from common import FIGHTER_DENSITY, NEVER, SETTING, attr_line, attrs, comment

# ---------------------------------------------------------------------------------------------
# Building blocks


def box(x, y, w, h, sensor=False):
    return dict(kind="box", x=x, y=y, width=w, height=h, sensor=sensor)


def circle(x, y, r, sensor=False):
    return dict(kind="circle", x=x, y=y, radius=r, sensor=sensor)


def anim(aid, name, frames, w, h, durations=1000, loop=True, shape=None):
    return dict(id=str(aid), name=name, frames=frames, width=w, height=h,
                durations=durations, loop=loop, shape=shape)


def body(kind="dynamic", fixedRotation=True, gravity=True, sensor=False, friction=0.0,
         restitution=0.0, density=1.0, damping=0.0, alwaysSimulate=False, bullet=False):
    return dict(kind=kind, fixedRotation=fixedRotation, gravity=gravity, sensor=sensor,
                friction=friction, restitution=restitution, density=density, damping=damping,
                alwaysSimulate=alwaysSimulate, bullet=bullet)


NO_BODY = dict(kind="none")


def behaviour(name, cls, *attributes):
    return dict(name=name, cls=cls, attrs=list(attributes))


TYPES = {}   # id -> type record


def actortype(tid, name, group, role, anims, default=None, body_=NO_BODY, behaviours=(), look=None):
    assert tid not in TYPES, tid
    TYPES[tid] = dict(id=tid, name=name, group=group, role=role, anims=anims,
                      default=default if default is not None else anims[0]["name"],
                      body=body_, behaviours=list(behaviours), look=look)


def single(tid, name, group, role, w, h, aname="idle", frames=1, durations=1000, loop=True,
           aid=0, look=None, body_=NO_BODY, shape=None, behaviours=()):
    actortype(tid, name, group, role,
              [anim(aid, aname, frames, w, h, durations, loop, shape)],
              look=look, body_=body_, behaviours=behaviours)


# ---------------------------------------------------------------------------------------------
# Fighters, portraits

FIGHTER_P1 = {1: 136, 2: 0, 3: 138, 4: 144, 5: 154, 6: 156, 7: 158, 8: 160, 9: 162, 10: 164}
FIGHTER_P2 = {1: 10, 2: 134, 3: 140, 4: 146, 5: 166, 6: 168, 7: 170, 8: 172, 9: 174, 10: 176}
PORTRAIT = {1: 52, 2: 40, 3: 142, 4: 148, 5: 178, 6: 182, 7: 184, 8: 186, 9: 180, 10: 188}

# Animation ids of the fighter sprites, in the order WalkL, WalkR, IdleR, IdleL, JumpR, JumpL.
FIGHTER_ANIM_IDS = {1: [0, 1, 2, 3, 4, 5], 139: [7, 8, 9, 10, 11, 12], 141: [0, 2, 4, 6, 7, 8]}

FIGHTER_SHAPE = box(2, 0, 28, 40)   # 28 x 40, bottom at the frame bottom (plank feet test)

CONTROLS = {
    1: dict(up="up", fire="L", left="left", right="right", grenade="O", drop="Down"),
    2: dict(up="W", fire="F", left="A", right="D", grenade="C", drop="S"),
}
# Weapon bullets of each player, and the other player's bullets by damage slot.
BULLETS = {1: (4, 28, 32, 42), 2: (24, 30, 34, 44)}
GRENADE = {1: 105, 2: 109}

def fighter_anims(sprite):
    ids = FIGHTER_ANIM_IDS.get(sprite, [0, 1, 2, 3, 4, 5])
    table = [("WalkL", 4, 100), ("WalkR", 4, 100), ("IdleR", 2, 500), ("IdleL", 2, 500),
            ("JumpR", 1, 1000), ("JumpL", 1, 1000)]
    out = [anim(aid, n, f, 32, 40, d, True, FIGHTER_SHAPE) for aid, (n, f, d) in zip(ids, table)]
    if sprite == 1:   # this sprite carries one more animation that nothing sets
        out.append(anim(6, "Spare", 1, 32, 40, 1000, True, FIGHTER_SHAPE))
    return out


def fighter(choice, player):
    tid = (FIGHTER_P1 if player == 1 else FIGHTER_P2)[choice]
    c = CONTROLS[player]
    own = BULLETS[player]
    enemy = BULLETS[3 - player]
    control = behaviour(
        "Control", "Design_5_5_Control",
        ("_Up", "text", c["up"]), ("_Down", "text", c["fire"]),
        ("_Left", "text", c["left"]), ("_Right", "text", c["right"]),
        ("_Grenade", "text", c["grenade"]), ("_Sdown", "text", c["drop"]),
        ("_Bullet", "actortype", own[0]), ("_Bullet2", "actortype", own[1]),
        ("_Bullet3", "actortype", own[2]), ("_bullet4", "actortype", own[3]),
        ("_EnemyBullet", "actortype", enemy[0]), ("_EnemyBullet2", "actortype", enemy[1]),
        ("_EnemyBullet3", "actortype", enemy[2]), ("_EnemyBullet4", "actortype", enemy[3]),
        ("_Grenades", "actortype", GRENADE[player]),
        ("_JumpForce", "number", 25),
        ("_FacingRight", "boolean", player == 1))
    publisher = (behaviour("UpdatePlayerXandY", "Design_15_15_UpdatePlayerXandY") if player == 1
                 else behaviour("UpdatePlayer2XandY", "Design_16_16_UpdatePlayer2XandY"))
    actortype(
        tid, "Fighter %d P%d" % (choice, player), 3 + player,
        "player %d's fighter for choice %d" % (player, choice),
        fighter_anims(tid + 1), default="IdleR" if player == 1 else "IdleL",
        body_=body(density=FIGHTER_DENSITY),
        # The publisher comes after the wrap and the respawn, so that the gun holder
        # places the gun by where the fighter is at the end of the step's moves.
        behaviours=[control,
                    behaviour("respawn", "Design_93_93_respawn"),
                    behaviour("WrapAroundScreen", "Design_47_47_WrapAroundScreen",
                              ("_WrapX", "number", 16), ("_WrapY", "number", -100000)),
                    publisher],
        look="fighter %d in player %d's colours (%s trim): walk, idle and jump facing both ways"
             % (choice, player, "blue" if player == 1 else "red"))


for ch in range(1, 11):
    fighter(ch, 1)
    fighter(ch, 2)
    single(PORTRAIT[ch], "Portrait %d" % ch, 16,
           "fighter %d's portrait in a level; a fighter tile on the two-player selection screen" % ch,
           44, 44, aname="face", look="44 x 44 face of fighter %d" % ch)

# ---------------------------------------------------------------------------------------------
# Pieces of a match

single(16, "Crate", 10, "ammunition crate: refills bullets and grenades, gives a random weapon",
       24, 24, look="wooden ammo crate with a bullet stencil",
       body_=body(friction=0.5, density=1.0), shape=box(0, 0, 24, 24))

single(101, "Health Box", 17, "health pick-up dropped every 15 s when none is out",
       24, 24, look="white med-kit with a red cross",
       body_=body(friction=0.5, density=1.0), shape=box(0, 0, 24, 24))

GUN_LOOKS = ["pistol", "shotgun", "rifle", "machine gun"]


def gun(tid, player, cls, bname, default):
    anims = []
    for w in range(8):
        anims.append(anim(w + 2, str(w), 1, 24, 12, 1000, True, None))
    actortype(tid, "Gun P%d" % player, 11,
              "player %d's gun; its animation is the weapon (0-3 facing left, 4-7 facing right)" % player,
              anims, default=default,
              behaviours=[behaviour(bname, cls)],
              look="24 x 12 gun silhouettes: %s pointing left (\"0\"-\"3\"), the same pointing right "
                   "(\"4\"-\"7\"); muzzle at the right edge facing right, about 11 px from the left edge "
                   "facing left; %s tint" % (", ".join(GUN_LOOKS), "blue" if player == 1 else "red"))


gun(20, 1, "Design_17_17_WeaponPosition1", "WeaponPosition1", "4")
gun(22, 2, "Design_19_19", "WeaponPosition2", "0")

PLANK_LOOK = {8: "wooden plank", 9: "fully transparent (it lies under player 1's plank)"}


def plank(tid, player, name, width):
    group = 7 + player
    attrs_ = [("_PlatformSolidAnimation", "text", "solid"),
              ("_PlatformPassThroughAnimation", "text", "pass"),
              ("_Down", "text", "Down" if player == 1 else "S"),
              ("_playergroup", "group", 3 + player)]
    actortype(tid, name, group,
              "plank that player %d's fighter jumps up through and drops through with %s"
              % (player, "Down" if player == 1 else "S"),
              [anim(0, "solid", 1, width, 8, 1000, True, box(0, 0, width, 8)),
               anim(1, "pass", 1, width, 8, 1000, True, None)],
              default="solid",
              body_=body(kind="static", gravity=False),
              behaviours=[behaviour("throughplt", "Design_56_56_throughplt", *attrs_)],
              look="%d x 8 %s; \"solid\" and \"pass\" look the same" % (width, PLANK_LOOK[group]))


plank(81, 1, "Drop Platform P1 A", 96)
plank(83, 1, "Drop Platform P1 B", 128)
plank(87, 2, "Drop Platform P2 A", 96)
plank(89, 2, "Drop Platform P2 B", 128)

actortype(85, "Spare Plank", 8, "spare plank that no scene places",
          [anim(0, "solid", 1, 96, 8), anim(1, "pass", 1, 96, 8)],
          behaviours=[behaviour("PlatformAttributes", "Design_58_58")],
          look="96 x 8 plank, as player 1's")

actortype(279, "Monster Warp Marker", 14,
          "a monster whose centre comes near its centre warps to a spawn point of the level",
          [anim(0, "0", 1, 16, 32), anim(1, "1", 1, 16, 32)],
          look="fully transparent")

single(262, "AI Jump Point", 13, "the computer opponent runs to it and jumps", 16, 16,
       look="fully transparent")
single(264, "Spare Marker", 14, "spare invisible marker that no scene places", 16, 16,
       look="fully transparent")

# ---------------------------------------------------------------------------------------------
# Projectiles and effects

BULLET_BODY = body(gravity=False, density=1.0, bullet=True)


def bullet(tid, player, role, size, aid, look):
    single(tid, "Bullet Type %d" % tid, 5 + player, role, size, size, aname="fly", aid=aid,
           look=look, body_=BULLET_BODY, shape=box(0, 0, size, size))


bullet(4, 1, "player 1's pistol bullet", 4, 1, "4 x 4 blue tracer dot")
bullet(24, 2, "player 2's pistol bullet", 4, 1, "4 x 4 red tracer dot")
bullet(28, 1, "player 1's shotgun pellet (lives 500 ms)", 3, 0, "3 x 3 blue pellet")
bullet(30, 2, "player 2's shotgun pellet (lives 500 ms)", 3, 0, "3 x 3 red pellet")
bullet(32, 1, "player 1's rifle bullet", 4, 0, "4 x 4 bright blue slug")
bullet(34, 2, "player 2's rifle bullet", 4, 0, "4 x 4 bright red slug")
bullet(42, 1, "player 1's machine-gun bullet", 4, 0, "4 x 4 light blue tracer")
bullet(44, 2, "player 2's machine-gun bullet", 4, 0, "4 x 4 orange tracer")

GRENADE_BODY = body(fixedRotation=False, friction=0.5, restitution=0.4, density=0.1)
single(105, "Grenade P1", 6, "player 1's grenade: explodes 1.5 s after the throw; 0.1 x 0.785 m^2 = 0.079 kg, so the throw impulse 4 sends it off at 51 m/s", 10, 10,
       aname="fuse", frames=2, durations=150, look="10 x 10 round grenade, blue band, blinking fuse",
       body_=GRENADE_BODY, shape=circle(0, 0, 5))
single(109, "Grenade P2", 7, "player 2's grenade: explodes 1.5 s after the throw; mass as player 1's", 10, 10,
       aname="fuse", frames=2, durations=150, look="10 x 10 round grenade, red band, blinking fuse",
       body_=GRENADE_BODY, shape=circle(0, 0, 5))

actortype(107, "Explosion", 15,
          "blast of a grenade: hurts both fighters once, removes monsters; \"1\" credits player 1",
          [anim(0, "1", 4, 64, 64, 50, False, circle(0, 0, 32, sensor=True)),
           anim(1, "2", 4, 64, 64, 50, False, circle(0, 0, 32, sensor=True))],
          default="1",
          body_=body(gravity=False, sensor=True, density=0.1),
          behaviours=[behaviour("explosiondetection", "Design_183_183_explosiondetection")],
          look="64 x 64 blast, 4 frames; \"1\" with a blue rim, \"2\" with a red rim")

single(91, "Bullet Spark", 2, "impact where a bullet hits a tile (100 ms)", 16, 16, aname="spark",
       frames=2, durations=50, loop=False, look="16 x 16 yellow spark burst")
actortype(93, "Muzzle Flash", 2, "flash at the muzzle on every shot (100 ms)",
          [anim(0, "left", 2, 12, 10, 50, False), anim(1, "right", 2, 12, 10, 50, False)],
          default="right", look="12 x 10 orange flash pointing left / right")
single(103, "Jump Puff", 2, "dust where a fighter jumps (250 ms)", 32, 14, aname="puff",
       frames=3, durations=84, loop=False, look="32 x 14 grey dust cloud")
single(46, "Out Of Ammo Popup", 2, "\"NO AMMO!\" over the fighter's head (1 s)", 48, 10,
       aname="NO AMMO!", look="48 x 10 text \"NO AMMO!\" in red")
for tid, w, text, width in ((119, 0, "PISTOL", 48), (38, 1, "SHOTGUN", 56), (36, 2, "RIFLE", 40),
                            (117, 3, "MACHINE GUN", 80)):
    single(tid, "Weapon Popup %d" % w, 2, "name of weapon %d shown at the fighter for 2 s" % w,
           width, 12, aname=text, look="%d x 12 text \"%s\" in yellow with a dark outline" % (width, text))

DEBRIS = dict(friction=0.8, restitution=0.2)
single(95, "Grave", 12, "tombstone left where a fighter died; stays as a picture", 16, 20,
       aname="stone", look="16 x 20 grey tombstone with a cross",
       body_=body(density=1.0, **DEBRIS), shape=box(0, 0, 16, 20))
single(99, "Shell Casing", 12, "casing ejected on every shot; stays as a picture; 3 x 0.08 m^2 = 0.24 kg, so the ejection impulse 3 gives 12.5 m/s", 4, 2,
       aname="brass", look="4 x 2 brass casing",
       body_=body(fixedRotation=False, density=3.0, **DEBRIS), shape=box(0, 0, 4, 2))

# ---------------------------------------------------------------------------------------------
# Monsters

MONSTER_WRAP = behaviour("WrapAroundScreen", "Design_47_47_WrapAroundScreen",
                         ("_WrapX", "number", 16), ("_WrapY", "number", -100000))


def monster(tid, name, w, h, bw, step, hitpoints, look):
    shape = box((w - bw) // 2, 0, bw, h)
    actortype(tid, name, 18, "walking monster with %d hit points" % hitpoints,
              [anim(0, "1", 4, w, h, step, True, shape),
               anim(1, "2", 4, w, h, step, True, shape),
               anim(2, "3", 1, w, h, 1000, True, shape)],
              default="1",
              body_=body(density=1.0),
              behaviours=[behaviour("monsterhit", "Design_182_182_monsterhit",
                                    ("_hitpoints", "number", hitpoints)),
                          MONSTER_WRAP],
              look=look)


monster(195, "Slow Monster", 32, 32, 28, 160, 3,
        "32 x 32 big green ogre walking left \"1\" and right \"2\"; \"3\" its corpse")
monster(197, "Fast Monster", 32, 32, 28, 90, 2,
        "small purple imp in a 32 x 32 frame walking left \"1\" and right \"2\"; \"3\" its corpse")

# ---------------------------------------------------------------------------------------------
# Player displays

for tid, player in ((48, 1), (50, 2)):
    single(tid, "Lives Counter P%d" % player, 3,
           "player %d's lives: frame 0, 1, 2 for 1, 2, 3 lives" % player, 36, 10, aname="lives",
           frames=3, durations=NEVER, loop=False,
           look="36 x 10 row of 1 / 2 / 3 hearts (%s)" % ("blue" if player == 1 else "red"))
for tid, player in ((252, 1), (256, 2)):
    single(tid, "Ammo Bar P%d" % player, 3,
           "player %d's bullets: frame 0 empty ... 15 full" % player, 96, 12, aname="ammo",
           frames=16, durations=NEVER, loop=False,
           look="96 x 12 bar of 15 bullet marks, frame n showing n of them")
for tid, player in ((248, 1), (254, 2)):
    actortype(tid, "Grenade Counter P%d" % player, 3,
              "player %d's grenades: animation named by the count" % player,
              [anim(i, str(i), 1, 36, 12) for i in range(4)], default="3",
              look="36 x 12: 0 to 3 grenade icons")
for tid, player, letter, what in ((244, 1, "A", "bullet"), (246, 2, "A", "bullet"),
                                  (270, 1, "B", "grenade"), (272, 2, "B", "grenade")):
    single(tid, "HUD Icon %s P%d" % (letter, player), 3,
           "%s icon beside player %d's %s" % (what, player, "ammo bar" if what == "bullet" else "grenade counter"),
           12, 12, look="12 x 12 %s icon (%s)" % (what, "blue" if player == 1 else "red"))
single(72, "Health Bar P1", 3, "player 1's health bar; slides under the portrait as health falls",
       150, 12, aname="bar", look="plain 150 x 12 green bar")
single(74, "Health Bar P2", 3, "player 2's health bar; slides under the portrait as health falls",
       150, 12, aname="bar", look="plain 150 x 12 red bar")

# ---------------------------------------------------------------------------------------------
# Front end pieces

MENU_ANIMS = [("1", "SOLO"), ("s1", "SOLO"), ("2", "2 PLAYERS"), ("s2", "2 PLAYERS"),
              ("3", "OPTIONS"), ("s3", "OPTIONS"), ("4", "CREDITS"), ("s4", "CREDITS"),
              ("5", "TUTORIAL"), ("s5", "TUTORIAL"), ("6", "ENDLESS"), ("s6", "ENDLESS"),
              ("7", "VERSUS"), ("s7", "VERSUS"), ("8", "SCORES"), ("s8", "SCORES"),
              ("Exit", "EXIT"), ("Exits", "EXIT")]
actortype(193, "Menu Entries", 3, "main menu entries (scene actors 3-10); \"s...\" highlighted",
          [anim(i, n, 1, 240, 40) for i, (n, _) in enumerate(MENU_ANIMS)] + [anim(19, "spare", 1, 240, 40)],
          default="1",
          look="240 x 40 text buttons: " + ", ".join(
              '"%s" %s%s' % (n, t, " highlighted" if n.startswith("s") or n == "Exits" else "")
              for n, t in MENU_ANIMS) + "; \"spare\" blank")

actortype(240, "Options Labels", 3, "labels of the two volume rows (options actors 2 and 3)",
          [anim(0, "1", 1, 160, 32), anim(1, "2", 1, 160, 32),
           anim(2, "3", 1, 160, 32), anim(3, "4", 1, 160, 32)],
          look='160 x 32: "1" SFX VOLUME, "2" SFX VOLUME highlighted, "3" MUSIC VOLUME, '
               '"4" MUSIC VOLUME highlighted')
actortype(205, "Options Back Button", 3, "back button of the options screen (actor 6)",
          [anim(0, "5", 1, 240, 40), anim(1, "6", 1, 240, 40)],
          look='240 x 40: "5" BACK, "6" BACK highlighted')
actortype(207, "Options Controls Button", 3, "button to the controls screen (actor 7)",
          [anim(0, "5", 1, 240, 40), anim(1, "s5", 1, 240, 40)],
          look='240 x 40: "5" CONTROLS, "s5" CONTROLS highlighted')
single(221, "Slider Knob", 3, "knob of a volume slider (options actors 4 and 5)", 10, 28,
       aname="knob", look="10 x 28 light knob")
single(223, "Controls Back Button", 3, "back button of the controls screen (actor 1)", 160, 40,
       aname="back", look='160 x 40 text button "BACK"')

actortype(217, "Level Picture", 3, "level preview on the selection scenes (scene actor 9)",
          [anim(i, str(i + 1), 1, 250, 170) for i in range(5)]
          + [anim(i, "spare%d" % i, 1, 250, 170) for i in range(5, 12)],
          default="1",
          look='250 x 170 previews: "1" Waterfall, "2" Tomb, "3" Future, "4" Pyramid, "5" Castle; '
               'spares blank')
actortype(236, "Fighter Picture P1", 3, "player 1's fighter on the selection scenes",
          [anim(i, str(i + 1), 1, 40, 60) for i in range(10)], default="1",
          look='40 x 60 full figure of fighters "1"-"10" in player 1\'s colours')
actortype(268, "Fighter Picture P2", 3, "player 2's fighter on the two-player selection scene",
          [anim(i, str(i + 1), 1, 40, 60) for i in range(10)], default="2",
          look='40 x 60 full figure of fighters "1"-"10" in player 2\'s colours')
single(225, "Left Arrow", 3, "left arrow of a selection row", 40, 40, aname="arrow",
       look="40 x 40 arrow pointing left")
single(227, "Right Arrow", 3, "right arrow of a selection row", 40, 40, aname="arrow",
       look="40 x 40 arrow pointing right")
single(232, "Start Button", 3, "START diamond of the selection scenes", 120, 85, aname="start",
       look='120 x 85 diamond reading "START"')
single(266, "Temper Selector", 3, "the computer temper row of the one-player selection scene",
       250, 70, aname="row",
       look="250 x 70 frame with a left arrow over its x 5-55 and a right arrow over x 195-245, "
            "middle left free for the temper name")

LINK_ANIMS = [("normal", 1), ("hover", 1), ("pressed", 1)]
actortype(55, "Link Button", 3, "main menu button that opens the game's web page",
          [anim(i, n, 1, 40, 40) for i, (n, _) in enumerate(LINK_ANIMS)], default="normal",
          behaviours=[behaviour("OpenURLButton", "Design_38_38_OpenURLButton",
                                ("_NormalAnimation", "text", "normal"),
                                ("_HoverAnimation", "text", "hover"),
                                ("_PressedAnimation", "text", "pressed"),
                                ("_URL", "text", SETTING["linkURL"]))],
          look="40 x 40 globe icon button: normal, hover (lighter), pressed (darker)")
actortype(57, "Share Button", 3, "main menu button that shares the game's web page",
          [anim(i, n, 1, 40, 40) for i, (n, _) in enumerate(LINK_ANIMS)], default="normal",
          behaviours=[behaviour("ShareButton", "Design_37_37_TwitterShareButton",
                                ("_NormalAnimation", "text", "normal"),
                                ("_HoverAnimation", "text", "hover"),
                                ("_PressedAnimation", "text", "pressed"),
                                ("_URLtoShare", "text", SETTING["shareURL"]),
                                ("_Text", "text", SETTING["shareText"]))],
          look="40 x 40 share icon button (three linked dots): normal, hover, pressed")

# Types no scene uses: placeholder pictures.
for tid, n in ((18, 1), (59, 1), (76, 1), (78, 1), (97, 1), (112, 1), (114, 1), (123, 1),
               (128, 6), (130, 1), (191, 2), (209, 2), (211, 2), (213, 2), (215, 2), (230, 6),
               (234, 1), (238, 20), (242, 4)):
    actortype(tid, "Unused %d" % tid, 2, "spare type that no scene places",
              [anim(i, str(i), 1, 16, 16) for i in range(n)],
              look="16 x 16 magenta placeholder square")

assert len(TYPES) == 111, len(TYPES)

# ---------------------------------------------------------------------------------------------
# Backgrounds, tilesets, fonts, sounds

BACKGROUNDS = [
    (54, "Splash", "title logo \"TARVEX022916\" over a dark sky"),
    (66, "Start", "title with \"PRESS ANY KEY\""),
    (67, "Menu", "menu backdrop with the title at the top"),
    (121, "Options", "\"OPTIONS\" title and the two slider tracks from x 382 to 492 at y 242 and 336"),
    (122, "Controls", "key bindings: P1 arrows move and jump, Down drops, L fires, O grenade; "
                      "P2 A/D move, W jump, S drops, F fires, C grenade; Escape leaves a match"),
    (125, "Credits", "credits backdrop"),
    (126, "Scores", "scores backdrop"),
    (127, "Selection Two Players", "selection backdrop with the labels \"PLAYER 1\" and \"PLAYER 2\""),
    (132, "Selection One Player", "selection backdrop with the labels \"PLAYER 1\" and \"CPU TEMPER\""),
    (133, "Tutorial Single", "controls of player 1"),
    (150, "Tutorial Multi", "controls of both players"),
    (190, "Waterfall", "arena backdrop: cliffs and a waterfall"),
    (199, "Tomb", "arena backdrop: dim tomb halls with torches"),
    (200, "Future", "arena backdrop: neon city skyline"),
    (201, "Pyramid", "arena backdrop: desert dunes and a pyramid"),
    (202, "Castle", "arena backdrop: castle walls at night"),
    (203, "Level Six", "arena backdrop: grey stone hall"),
    (204, "Level Seven", "arena backdrop: grey stone hall at dusk"),
    (219, "Spawner Two", "plain dark backdrop"),
    (220, "Spawner Three", "plain dark backdrop"),
    (258, "Spare A", "plain placeholder"),
    (260, "Spare B", "plain placeholder"),
    (281, "Spare C", "plain placeholder"),
]

TILESETS = [
    (3, "Waterfall: mossy stone"),
    (80, "Tomb: sandstone bricks"),
    (152, "Future: metal panels"),
    (153, "Pyramid: yellow limestone blocks"),
    (229, "Castle: grey castle bricks"),
    (259, "Level Six and Seven: slate"),
    (261, "Spawner scenes: plain rock"),
]

FONTS = [(12, "Title Font"), (274, "Score Font"), (275, "Credits Font")]

SOUNDS = [
    (68, "Weapon 0 Sound", "sfx", "short punchy pop/boom: pistol shots, grenade throws, explosions"),
    (69, "Weapon 2 Sound", "sfx", "rifle crack"),
    (70, "Weapon 1 Sound", "sfx", "shotgun blast; also the options test sound"),
    (71, "Weapon 3 Sound", "sfx", "machine-gun rattle"),
    (276, "Menu Music", "music", "seamless menu loop"),
    (277, "Endless Level Music", "music", "seamless driving loop of the endless levels"),
    (278, "Level Music", "music", "seamless loop of the versus levels"),
]

# ---------------------------------------------------------------------------------------------
# Writing


def body_xml(b):
    if b["kind"] == "none":
        return ['<body kind="none"/>']
    return ["<body %s" % attrs(kind=b["kind"], fixedRotation=b["fixedRotation"], gravity=b["gravity"],
                               sensor=b["sensor"]),
            "      %s" % attrs(friction=float(b["friction"]), restitution=float(b["restitution"]),
                               density=float(b["density"]), damping=float(b["damping"])),
            "      %s/>" % attrs(alwaysSimulate=b["alwaysSimulate"], bullet=b["bullet"])]


def shape_xml(s):
    if s["kind"] == "circle":
        return "<shape %s/>" % attrs(kind="circle", x=s["x"], y=s["y"], radius=s["radius"],
                                     sensor=s["sensor"])
    return "<shape %s/>" % attrs(kind="box", x=s["x"], y=s["y"], width=s["width"],
                                 height=s["height"], sensor=s["sensor"])


def durations(d):
    if isinstance(d, (list, tuple)):
        return ",".join(str(x) for x in d)
    return str(d)


def type_xml(t):
    L = []
    L.extend(comment("%d %s: %s" % (t["id"], t["name"], t["role"])))
    L.append("  <actortype %s" % attrs(id=t["id"], name=t["name"], sprite=t["id"] + 1, group=t["group"],
                                         animation=t["default"]))
    L.append("             %s>" % attrs(script="scripts.ActorEvents_%d" % t["id"]))
    L.extend("    " + line for line in body_xml(t["body"]))
    for b in t["behaviours"]:
        if b["attrs"]:
            L.append('    <behavior %s>' % attrs(name=b["name"], class_="scripts." + b["cls"], enabled=True))
            for name, typ, val in b["attrs"]:
                L.append(attr_line(name, typ, val, "      "))
            L.append("    </behavior>")
        else:
            L.append('    <behavior %s/>' % attrs(name=b["name"], class_="scripts." + b["cls"], enabled=True))
    L.append("  </actortype>")
    if t["look"]:
        L.extend(comment("sprite %d: %s" % (t["id"] + 1, t["look"])))
    L.append('  <sprite id="%d">' % (t["id"] + 1))
    for a in t["anims"]:
        head = attrs(id=a["id"], name=a["name"], frames=a["frames"], width=a["width"],
                     height=a["height"], durations=durations(a["durations"]), loop=a["loop"])
        if a["shape"]:
            L.append("    <animation %s>" % head)
            L.append("      " + shape_xml(a["shape"]))
            L.append("    </animation>")
        else:
            L.append("    <animation %s/>" % head)
    L.append("  </sprite>")
    return L


SECTIONS = [
    ("Fighters (player 1 in group 4, player 2 in group 5) and their portraits",
     sorted(list(FIGHTER_P1.values()) + list(FIGHTER_P2.values()) + list(PORTRAIT.values()))),
    ("Pieces of a match", [16, 101, 20, 22, 81, 83, 87, 89, 85, 279, 262, 264]),
    ("Projectiles and effects", [4, 24, 28, 30, 32, 34, 42, 44, 105, 109, 107, 91, 93, 103, 46,
                                 119, 38, 36, 117, 95, 99]),
    ("Monsters", [195, 197]),
    ("Player displays", [48, 50, 252, 256, 248, 254, 244, 270, 246, 272, 72, 74]),
    ("Front end pieces", [193, 240, 205, 207, 221, 223, 217, 236, 268, 225, 227, 232, 266, 55, 57]),
    ("Spare types that no scene places",
     [18, 59, 76, 78, 97, 112, 114, 123, 128, 130, 191, 209, 211, 213, 215, 230, 234, 238, 242]),
]


def resources_xml():
    listed = [tid for _, ids in SECTIONS for tid in ids]
    assert sorted(listed) == sorted(TYPES), set(TYPES) ^ set(listed)
    L = ['<?xml version="1.0" encoding="UTF-8"?>',
         "<!--",
         "  Tarvex022916: actor types, each followed by its sprite (type id + 1), then the",
         "  backgrounds, tilesets, fonts and sounds.  Sizes in pixels, frame times in milliseconds.",
         "  A sprite's animation ids are its image file names (sprite-<sprite>-<id>.png); the names",
         "  are what the scripts set.  An animation without a shape touches nothing.",
         "  Player 1 wears blue, player 2 red.",
         "-->",
         "<resources>"]
    for title, ids in SECTIONS:
        L.append("")
        L.append("  <!-- ===== %s ===== -->" % title)
        for tid in ids:
            L.append("")
            L.extend(type_xml(TYPES[tid]))
    L.append("")
    L.append("  <!-- ===== Backgrounds: 832 x 576 pictures behind a scene ===== -->")
    for bid, name, look in BACKGROUNDS:
        L.extend(comment(look))
        L.append('  <background %s/>' % attrs(id=bid, name=name, frames=1, width=832, height=576))
    L.append("")
    L.append("  <!-- ===== Tilesets: tile 0 a top surface, tile 1 the fill below it; both solid ===== -->")
    for tsid, look in TILESETS:
        L.extend(comment(look))
        L.append('  <tileset %s/>' % attrs(id=tsid, tileWidth=32, tileHeight=32, tiles=2, solid="1,1"))
    L.append("")
    L.append("  <!-- ===== Bitmap fonts (full printable ASCII); about 16 px high ===== -->")
    for fid, name in FONTS:
        L.append('  <font %s/>' % attrs(id=fid, name=name))
    L.append("")
    L.append("  <!-- ===== Sounds: effects under 0.3 s, music loops on channel 9 ===== -->")
    for sid, name, folder, look in SOUNDS:
        L.extend(comment(look))
        L.append('  <sound %s/>' % attrs(id=sid, name=name, folder=folder, type="wav"))
    L.append("</resources>")
    return "\n".join(L) + "\n"
