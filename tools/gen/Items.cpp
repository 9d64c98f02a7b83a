// Everything that is not a character or scenery: weapons, projectiles, effects,
// pickups, HUD displays and front-end buttons. Things with a natural size (guns,
// effects) are designed at that size and scaled; bars and buttons are drawn at
// whatever size the data gives.

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Art.h"
#include "Text.h"

namespace tarvex::gen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The cast to unsigned char is needed because std::tolower is undefined for negative values other
// than EOF, and char may be signed.
std::string lower(std::string s) {
    for (auto& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// The label of an animation, found by its name; a picture with a single label
// shows it in every animation. Animations without a label stay blank.
const Label* labelFor(const SpriteLook& look, const FrameRequest& req) {
    // The match is exact, capitals included, and the first of several equal names wins. The
    // returned pointer leads into `look`.
    for (const auto& l : look.labels)
        if (req.animName == l.animation) return &l;
    if (look.labels.size() == 1) return &look.labels[0];
    return nullptr;
}

// `dx` and `dy` shift the picture from the centre. An odd spare pixel goes to the right or bottom:
// 7 wide in 10 starts at 1 and leaves 2.
void centre(Canvas& dst, const Canvas& src, int dx = 0, int dy = 0) {
    dst.blit(src, (dst.width() - src.width()) / 2 + dx, (dst.height() - src.height()) / 2 + dy);
}

// A negative `dir` points left, any other value right. The tip lies 0.8 of half the size from cx
// and the base 0.6 behind it: size 10 pointing right has its tip at cx + 4, its base at cx - 3 and
// is 10 high.
void triangle(Canvas& c, double cx, double cy, double size, int dir, Color col) {
    const double h = size / 2;
    if (dir < 0) c.polygon({{cx - h * 0.8, cy}, {cx + h * 0.6, cy - h}, {cx + h * 0.6, cy + h}}, col);
    else c.polygon({{cx + h * 0.8, cy}, {cx - h * 0.6, cy - h}, {cx - h * 0.6, cy + h}}, col);
}

// ---- weapons -----------------------------------------------------------------

Canvas gunRight(int weapon, int player) {
    // Every gun is drawn on 24 x 12 with the muzzle at the right; drawGun mirrors it for the left.
    // `weapon` must be 0 to 3, because it also indexes the stripe tables at the end.
    Canvas c(24, 12);
    const Color steel = rgb(0x8a93a8), dark = rgb(0x3c4052), wood = pal::wood;
    switch (weapon) {
    case 0:  // pistol
        c.rect(3, 3, 21, 4, steel);
        c.rect(3, 3, 21, 1, shade(steel, 1.4));
        c.rect(21, 4, 3, 2, dark);
        c.polygon({{4, 7}, {9, 7}, {8, 11.5}, {3, 11.5}}, shade(wood, 0.8));
        c.rect(9, 7, 4, 1, dark);
        c.set(11, 8, dark);
        break;
    case 1:  // shotgun
        c.polygon({{0, 5}, {6, 4}, {6, 9}, {0, 10.5}}, wood);
        c.rect(6, 3, 6, 5, dark);
        c.rect(12, 3, 12, 2, steel);
        c.rect(12, 5, 12, 1, shade(steel, 0.6));
        c.rect(13, 6, 7, 2, shade(wood, 1.2));
        c.rect(7, 8, 2, 3, dark);
        break;
    case 2:  // rifle with scope
        c.polygon({{0, 5}, {6, 4.5}, {6, 8}, {0, 10}}, wood);
        c.rect(6, 4, 9, 4, dark);
        c.rect(15, 5, 9, 1, steel);
        c.rect(15, 6, 6, 1, shade(steel, 0.6));
        c.rect(7, 1, 8, 2, pal::ink);
        c.set(14, 1, pal::cyan);
        c.rect(10, 8, 3, 3, dark);
        break;
    default:  // machine gun
        c.rect(3, 2, 13, 6, rgb(0x56604a));
        c.rect(3, 2, 13, 1, shade(rgb(0x56604a), 1.4));
        c.rect(16, 3, 6, 3, dark);
        // Three dark slots in the barrel, at x = 17, 19 and 21.
        for (int x = 17; x < 22; x += 2) c.set(x, 4, pal::ink);
        c.rect(22, 4, 2, 1, steel);
        c.disc(10, 9, 2.6, shade(pal::brass, 0.8));
        c.rect(6, 0, 6, 1, dark);
        c.rect(5, 1, 1, 1, dark);
        c.rect(11, 1, 1, 1, dark);
        c.rect(4, 8, 3, 4, shade(wood, 0.8));
        break;
    }
    // A stripe of the owner's colour along the body.
    const int stripeX[4] = {6, 7, 7, 5}, stripeW[4] = {10, 4, 7, 10}, stripeY[4] = {5, 6, 6, 6};
    // Drawn over the finished body but before the outline. The tables go by weapon: the rifle, 2,
    // gets a stripe 7 wide from (7, 6).
    c.rect(stripeX[weapon], stripeY[weapon], stripeW[weapon], 1, playerColor(player));
    c.outline(pal::ink);
    return c;
}

Canvas drawGun(int player, const FrameRequest& req) {
    // Numbers 0 to 3 are the weapons facing left and 4 to 7 the same weapons facing right: "6" is
    // weapon 2 to the right, "1" weapon 1 to the left. A name that is not a number uses the
    // animation's position.
    const int n = animNumber(req.animName, req.animIndex);
    // The second remainder keeps the result in 0 to 3 even for a negative number, so the tables in
    // gunRight are never left.
    const int weapon = ((n % 4) + 4) % 4;
    const bool right = n >= 4;
    Canvas g = gunRight(weapon, player);
    if (!right) {
        // Facing left, the holder puts the frame's right edge just inside the
        // fighter and the muzzle flash a little inside the frame's left edge: the
        // mirrored gun moves right a few pixels, toward the hand and under the
        // flash, giving up the end of its stock.
        Canvas m = g.mirrored();
        // Shifted by 4 on a canvas of the same size, mirrored column 19 lands on 23, and columns
        // 20 to 23 no longer fit.
        g = Canvas(24, 12);
        g.blit(m, 4, 0);
    }
    return fitTo(g, req.width, req.height);
}

// Drawn straight at the requested size, not scaled from a design. The rim shows the owner and the
// core the weapon; weapons other than 0, 1 and 2 get the light player colour.
Canvas drawBullet(int weapon, int player, int w, int h) {
    Canvas c(w, h);
    const Color rim = playerColor(player);
    const Color core = weapon == 0 ? pal::gold : weapon == 1 ? rgb(0xffb060) : weapon == 2 ? pal::white : playerLight(player);
    const double cx = w / 2.0, cy = h / 2.0;
    c.ellipse(cx, cy, w / 2.0, h / 2.0, rim);
    // The core is one pixel smaller than the rim, but its radius never drops under 0.8. At width 2
    // the subtraction would give 0 and the core would vanish.
    c.ellipse(cx, cy, std::max(0.8, w / 2.0 - 1), std::max(0.8, h / 2.0 - 1), core);
    if (w >= 6) c.disc(cx - 1, cy - 1, 0.9, pal::white);
    return c;
}

// fuse: 0 none (HUD icons), 1 lit, 2 dim (the thrown grenade blinks).
Canvas drawGrenadeIcon(int player, int w, int h, int fuse = 0) {
    // The counter, the thrown grenade and its blinking all use this one 10 x 10 design; only the
    // fuse pixels differ.
    Canvas c(10, 10);
    const Color body = shade(playerColor(player), 0.85);
    c.disc(5, 6, 3.6, body);
    c.hline(3, 7, 6, shade(body, 0.7));
    c.vline(5, 4, 8, shade(body, 0.7));
    c.set(4, 4, shade(body, 1.6));
    c.rect(4, 1, 3, 2, rgb(0x8a93a8));
    c.set(7, 1, fuse == 1 ? pal::white : pal::gold);
    c.outline(pal::ink);
    // Set after the outline so that the spark gets no dark edge of its own.
    if (fuse == 1) c.set(8, 0, pal::gold);
    return fitTo(c, w, h);
}

// ---- effects -------------------------------------------------------------------

Canvas drawExplosion(const FrameRequest& req) {
    // Picks the thrower's colour: 2 for the name "2", or for the second animation when the name is
    // not a number. Everything else counts as player 1.
    const int who = animNumber(req.animName, req.animIndex + 1) == 2 ? 2 : 1;
    const int frames = std::max(1, req.frames);
    // Stays strictly between 0 and 1, so neither the first nor the last frame is an extreme: four
    // frames give 0.2, 0.4, 0.6 and 0.8.
    const double t = (req.frame + 1.0) / (frames + 1.0);
    Canvas c(64, 64);
    // The seed depends on thrower and frame, so frames differ from each other but come out the
    // same on every run. The values are taken in sequence; an added or removed call changes
    // everything drawn after it.
    Rng rng(static_cast<std::uint64_t>(1000 + who * 100 + req.frame));
    const double r = 10 + 20 * t;
    // Falls from 1 toward 0.4, so the alpha values below stay within a byte. At t = 0.8 it is
    // 0.616, and the radius is 26.
    const double fade = 1.0 - 0.6 * t * t;
    // The layers go from the outside in: smoke, red lumps, orange, gold and white. Each later one
    // covers the middle of those before, so their order matters.
    c.disc(32, 32, r + 2, withAlpha(rgb(0x4a3a3a), static_cast<std::uint8_t>(150 * fade)));
    for (int i = 0; i < 9; ++i) {
        // Nine lumps about 0.7 radians apart, each turned by up to 0.5, so the ring looks uneven
        // without the lumps changing order.
        const double a = 2 * kPi * i / 9 + rng.range(0.0, 0.5);
        const double d = r * rng.range(0.55, 0.85);
        c.disc(32 + std::cos(a) * d, 32 + std::sin(a) * d, r * rng.range(0.3, 0.45),
               withAlpha(rgb(0xd8402a), static_cast<std::uint8_t>(230 * fade)));
    }
    c.disc(32, 32, r * 0.8, withAlpha(pal::orange, static_cast<std::uint8_t>(245 * fade)));
    c.disc(31, 31, r * 0.55, withAlpha(pal::gold, static_cast<std::uint8_t>(250 * fade)));
    c.disc(31, 30, r * 0.3 * (1.0 - 0.5 * t), withAlpha(pal::white, static_cast<std::uint8_t>(255 * fade)));
    // Sparks in the thrower's colour, flying outwards.
    const Color spark = playerLight(who);
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * kPi * i / 12 + rng.range(0.0, 0.4);
        const double d = r + 2 + rng.range(0.0, 6.0);
        const int x = static_cast<int>(32 + std::cos(a) * d), y = static_cast<int>(32 + std::sin(a) * d);
        c.rect(x, y, 2, 2, spark);
        // A fainter pixel about two pixels nearer the centre serves as the spark's tail. `set`
        // replaces what is there instead of blending with it.
        c.set(x - static_cast<int>(std::cos(a) * 2), y - static_cast<int>(std::sin(a) * 2), withAlpha(spark, 150));
    }
    return fitTo(c, req.width, req.height);
}

// A star of eight rays around a white dot, shrinking over the animation. Long gold rays alternate
// with orange ones of 0.6 the length: 7 and 4.2 pixels in the first frame.
Canvas drawSpark(const FrameRequest& req) {
    Canvas c(16, 16);
    const double t = static_cast<double>(req.frame) / std::max(1, req.frames);
    const double len = 7.0 * (1.0 - 0.45 * t);
    for (int i = 0; i < 8; ++i) {
        // Rays are 45 degrees apart and odd frames are turned by half of that, so the star seems
        // to twinkle.
        const double a = kPi * i / 4 + (req.frame % 2) * kPi / 8;
        const double l = (i % 2 ? 0.6 : 1.0) * len;
        c.line(8, 8, static_cast<int>(std::lround(8 + std::cos(a) * l)),
               static_cast<int>(std::lround(8 + std::sin(a) * l)), i % 2 ? pal::orange : pal::gold);
    }
    c.disc(8, 8, 2.5 * (1.0 - 0.3 * t), pal::white);
    return fitTo(c, req.width, req.height);
}

// Three nested shapes pointing right, from orange outside to white inside, mirrored for the left.
Canvas drawMuzzleFlash(const FrameRequest& req) {
    Canvas c(12, 10);
    c.polygon({{0, 2}, {6, 0}, {12, 5}, {6, 10}, {0, 8}}, withAlpha(pal::orange, 230));
    c.polygon({{0, 3.5}, {6, 2}, {10, 5}, {6, 8}, {0, 6.5}}, pal::gold);
    c.polygon({{0, 4}, {4, 3.5}, {7, 5}, {4, 6.5}, {0, 6}}, pal::white);
    const std::string n = lower(req.animName);
    // The name decides if it is "left" or "right" in any capitals. With another name the first
    // animation is the left one and the others are right.
    const bool left = n == "left" || (n != "right" && req.animIndex == 0);
    return fitTo(left ? c.mirrored() : c, req.width, req.height);
}

Canvas drawJumpPuff(const FrameRequest& req) {
    Canvas c(32, 14);
    // Taken at the middle of the frame, so a single frame shows the half-way state, t = 0.5, and
    // two frames show 0.25 and 0.75.
    const double t = (req.frame + 0.5) / std::max(1, req.frames);
    const auto alpha = static_cast<std::uint8_t>(220 * (1.0 - 0.7 * t));
    const Color dust = withAlpha(rgb(0xe8dcc0), alpha), dim = withAlpha(rgb(0xb0a488), alpha);
    const double spread = 4 + 8 * t;
    // Both halves come from the same numbers with the sign of the x offset changed. The clouds
    // move apart, rise and grow as `alpha` drops.
    for (int side : {-1, 1}) {
        c.disc(16 + side * spread, 10 - t * 2, 3.5 + 1.5 * t, dim);
        c.disc(16 + side * (spread + 5), 11 - t, 2.5 + t, dust);
        c.disc(16 + side * (spread * 0.4), 9 - t * 3, 3 + t, dust);
    }
    return fitTo(c, req.width, req.height);
}

Canvas drawGrave(int w, int h) {
    Canvas c(16, 20);
    const Color s = pal::stone;
    c.disc(8, 7, 6, s);
    c.rect(2, 7, 12, 11, s);
    // A light stripe at the left and a dark one at the right make the stone look lit from the
    // left. The cross and the moss go over it, and the outline follows last so that it surrounds
    // the whole shape.
    c.rect(3, 3, 3, 12, shade(s, 1.25));
    c.rect(12, 7, 2, 11, shade(s, 0.75));
    c.vline(8, 5, 12, shade(s, 0.5));
    c.hline(6, 10, 7, shade(s, 0.5));
    c.rect(1, 18, 14, 2, pal::moss);
    c.set(2, 17, pal::leaf);
    c.set(13, 17, pal::leaf);
    c.outline(pal::ink);
    return fitTo(c, w, h);
}

// ---- pickups and platforms ---------------------------------------------------------

Canvas drawCrate(int w, int h) {
    Canvas c(24, 24);
    const Color wood = pal::wood;
    // Built from back to front: boards, diagonal brace, frame over the ends of the brace, then
    // metal corners over the frame. Changing the order would let the brace cut across the frame.
    c.rect(1, 1, 22, 22, wood);
    for (int y = 6; y < 22; y += 5) c.hline(3, 20, y, shade(wood, 0.75));
    c.line(3, 20, 20, 3, shade(wood, 1.25), 2);
    c.frame(1, 1, 22, 22, shade(wood, 0.6), 2);
    c.hline(3, 20, 3, shade(wood, 1.35));
    // These are the top-left corners of the 4 x 4 plates; 19 + 4 ends at the same right and bottom
    // edge as the 22-pixel box that starts at 1.
    for (auto [x, y] : {std::pair{1, 1}, {19, 1}, {1, 19}, {19, 19}}) {
        c.rect(x, y, 4, 4, rgb(0x8a93a8));
        c.set(x + 1, y + 1, pal::white);
    }
    // Stencilled cartridge: the crate holds ammunition.
    c.rect(9, 10, 6, 8, withAlpha(pal::ink, 150));
    c.rect(10, 11, 4, 6, pal::gold);
    c.ellipse(12, 9.5, 2, 2.5, rgb(0xd86a30));
    c.hline(10, 13, 15, shade(pal::gold, 0.7));
    c.outline(pal::ink);
    return fitTo(c, w, h);
}

Canvas drawHealthBox(int w, int h) {
    Canvas c(24, 24);
    c.rect(8, 1, 8, 2, pal::steel);
    c.bevelBox(1, 3, 22, 20, pal::white, rgb(0xa8a8b0), 2);
    // The cross is two overlapping bars: the upright covers x = 9 to 14, the crossbar x = 5 to 18.
    c.rect(9, 7, 6, 13, pal::medRed);
    c.rect(5, 11, 14, 5, pal::medRed);
    c.rect(9, 7, 6, 1, shade(pal::medRed, 1.4));
    // The crossbar's highlight comes in two pieces, x = 5 to 8 and 15 to 18, because between them
    // its top edge lies inside the upright.
    c.rect(5, 11, 4, 1, shade(pal::medRed, 1.4));
    c.rect(15, 11, 4, 1, shade(pal::medRed, 1.4));
    c.outline(pal::ink);
    return fitTo(c, w, h);
}

// ---- popups ----------------------------------------------------------------------

Canvas drawPopup(const SpriteLook& look, const FrameRequest& req) {
    Canvas c(req.width, req.height);
    const Label* l = labelFor(look, req);
    // A popup whose label cannot be found shows "?" and so stays visible, unlike a text button,
    // which is then left blank.
    const std::string text = l ? l->text : "?";
    static const Color kWeapon[4] = {pal::gold, rgb(0xff9a40), rgb(0x70e8c0), rgb(0xff7ad0)};
    TextStyle st;
    st.size = std::max(8, req.height + 2);
    st.outline = pal::ink;
    st.outlinePx = 1;
    // A negative variant is the warning style, whose top colour alternates between odd and even
    // frames. Other variants choose a weapon colour and wrap after four: variant 5 uses entry 1.
    if (look.variant < 0) {
        st.fill = (req.frame % 2) ? rgb(0xffd0c0) : rgb(0xff5040);
        st.fillBottom = rgb(0xd82020);
    } else {
        st.fill = shade(kWeapon[look.variant % 4], 1.3);
        st.fillBottom = kWeapon[look.variant % 4];
    }
    centre(c, fitText(text, req.width, req.height, st));
    return c;
}

// ---- HUD -------------------------------------------------------------------------

void heart(Canvas& c, double x, double y, double s, Color fill, bool full) {
    // Drawn on its own canvas with a margin of one pixel for the outline; this is why the shape
    // starts at 1 and the final blit goes back by 1. Outlining on `c` directly would also surround
    // what is already there.
    Canvas hc(static_cast<int>(s) + 2, static_cast<int>(s) + 2);
    // An empty heart keeps its shape as a dark fill with an edge in the dimmed player colour, so
    // lost lives remain visible as places.
    const Color f = full ? fill : withAlpha(pal::night, 200);
    hc.disc(1 + s * 0.3, 1 + s * 0.33, s * 0.29, f);
    hc.disc(1 + s * 0.7, 1 + s * 0.33, s * 0.29, f);
    // Two discs form the top and this triangle the point. For s = 10 the discs are centred at x =
    // 4 and 8, and the tip is at y = 10.7.
    hc.polygon({{1 + s * 0.03, 1 + s * 0.42}, {1 + s * 0.97, 1 + s * 0.42}, {1 + s * 0.5, 1 + s * 0.97}}, f);
    if (full) hc.set(static_cast<int>(1 + s * 0.28), static_cast<int>(1 + s * 0.25), pal::white);
    hc.outline(full ? pal::ink : shade(fill, 0.6));
    c.blit(hc, static_cast<int>(x) - 1, static_cast<int>(y) - 1);
}

Canvas drawLives(int player, const FrameRequest& req) {
    Canvas c(req.width, req.height);
    // Frame 0 shows one life, frame 1 two and frame 2 three. A sprite with a single frame shows
    // all three.
    const int lives = req.frames > 1 ? req.frame + 1 : 3;
    const double slot = req.width / 3.0;
    // Leaves at least one pixel on each side of a heart: in 48 x 16 a slot is 16 and a heart 14,
    // so the hearts start at x = 1, 17 and 33.
    const double s = std::min(slot - 2, static_cast<double>(req.height) - 2);
    for (int i = 0; i < 3; ++i)
        heart(c, i * slot + (slot - s) / 2, (req.height - s) / 2, s, shade(playerColor(player), 1.15), i < lives);
    return c;
}

Canvas drawAmmoBar(int player, const FrameRequest& req) {
    const int w = req.width, h = req.height;
    Canvas c(w, h);
    // The frame number is the number of filled cells, so 16 frames run from empty to full. A
    // single frame is a full bar.
    const int filled = req.frames > 1 ? std::clamp(req.frame, 0, 15) : 15;
    c.rect(0, 0, w, h, pal::ink);
    c.rect(1, 1, w - 2, h - 2, pal::night);
    c.frame(1, 1, w - 2, h - 2, playerColor(player));
    const int inner = w - 4;
    for (int i = 0; i < 15; ++i) {
        // Both edges are computed from the whole inner width, so rounding does not add up along
        // the bar. With w = 64 the inner width is 60 and cell 0 has x0 = 2 and x1 = 5: three
        // pixels filled and one left as a gap.
        const int x0 = 2 + inner * i / 15, x1 = 2 + inner * (i + 1) / 15 - 1;
        // Cells that are only one pixel wide have nothing left beside the gap.
        if (x1 <= x0) continue;
        if (i < filled) {
            c.vgradient(x0, 2, x1 - x0, h - 4, rgb(0xffe9a0), pal::brass);
            c.rect(x0, 2, x1 - x0, 1, pal::white);
        } else {
            c.rect(x0, 2, x1 - x0, h - 4, pal::slate);
        }
    }
    return c;
}

Canvas drawGrenadeCounter(int player, const FrameRequest& req) {
    Canvas c(req.width, req.height);
    // The name is the count itself, so "2" shows two grenades. Values above 3 are shown as 3.
    const int count = std::clamp(animNumber(req.animName, req.animIndex), 0, 3);
    const int slot = req.width / 3;
    // The icons are square and limited by the slot and the height: 30 x 12 gives slots of 10,
    // icons of 10 and y = 1. Used grenades are replaced by faint dots in the same places.
    const int s = std::min(slot, req.height);
    for (int i = 0; i < 3; ++i) {
        const int x = i * slot + (slot - s) / 2, y = (req.height - s) / 2;
        if (i < count) c.blit(drawGrenadeIcon(player, s, s), x, y);
        else c.disc(x + s / 2.0, y + s / 2.0 + 0.5, s * 0.28, withAlpha(pal::night, 170));
    }
    return c;
}

// A badge in the player's colour with a bullet (kind 0) or a grenade (kind 1). The
// grenade is olive, not the player's colour, so that beside the grenade counter it
// reads as the counter's label and not as one more grenade.
Canvas drawHudIcon(int kind, int player, int w, int h) {
    Canvas c(12, 12);
    // The badge is laid down first and slightly transparent; the symbol goes over it. Every kind
    // other than 1 gets the bullet.
    c.disc(6, 6, 5.5, withAlpha(shade(playerColor(player), 0.6), 220));
    if (kind == 1) {
        const Color body = pal::leaf;
        c.disc(6, 7, 3.0, body);
        c.hline(4, 8, 7, shade(body, 0.7));
        c.set(5, 6, shade(body, 1.6));
        c.rect(5, 2, 2, 2, pal::mist);
        c.set(7, 2, pal::gold);
    } else {
        c.rect(4, 5, 4, 5, pal::brass);
        c.rect(4, 5, 1, 5, shade(pal::brass, 1.4));
        c.ellipse(6, 4, 2, 2.2, rgb(0xd86a30));
        c.rect(4, 9, 4, 1, shade(pal::brass, 0.7));
    }
    c.outline(pal::ink);
    return fitTo(c, w, h);
}

// Always draws a full bar, as there is no amount among the parameters. Player 2 gets red, every
// other number green.
Canvas drawHealthBar(int player, int w, int h) {
    Canvas c(w, h);
    const Color fill = player == 2 ? rgb(0xe83a3a) : rgb(0x4cd05a);
    const Color edge = player == 2 ? rgb(0x8a1a24) : pal::p1;
    // Three nested boxes, each one pixel further in: ink border, coloured edge, then the shaded
    // fill from (2, 2).
    c.rect(0, 0, w, h, pal::ink);
    c.rect(1, 1, w - 2, h - 2, edge);
    c.vgradient(2, 2, w - 4, h - 4, shade(fill, 1.3), shade(fill, 0.75));
    c.rect(2, 2, w - 4, 1, shade(fill, 1.6));
    // Faint marks every 15 pixels: a bar 64 wide has them at x = 15, 30, 45 and 60.
    for (int x = 15; x < w - 2; x += 15) c.vline(x, 3, h - 3, withAlpha(shade(fill, 0.6), 160));
    return c;
}

// ---- front end ---------------------------------------------------------------------

Canvas drawTextButton(const SpriteLook& look, const FrameRequest& req) {
    const int w = req.width, h = req.height;
    const Label* l = labelFor(look, req);
    Canvas c(w, h);
    // An animation without a label gives a fully transparent picture.
    if (!l) return c;
    TextStyle st;
    st.size = std::max(8, h * 6 / 10);
    if (l->highlighted) {
        c.bevelBox(0, 0, w, h, pal::gold, pal::white, 3);
        c.frame(2, 2, w - 4, h - 4, withAlpha(pal::white, 90));
        st.fill = pal::ink;
        st.fillBottom = rgb(0x4a2a10);
        st.shadow = withAlpha(pal::white, 140);
        const double s = std::min(12.0, h * 0.4);
        // Markers are drawn only if the button is wide enough for them and the text. At height 30
        // they are 12 in size, so the width must be above 72. Both point inwards, toward the text.
        if (w > 6 * s) {
            triangle(c, 6 + s / 2, h / 2.0, s, 1, pal::ink);
            triangle(c, w - 7 - s / 2, h / 2.0, s, -1, pal::ink);
        }
    } else {
        c.bevelBox(0, 0, w, h, withAlpha(pal::slate, 225), pal::steel, 3);
        st.fill = pal::white;
        st.fillBottom = pal::bone;
        st.outline = pal::ink;
        st.outlinePx = 1;
    }
    // A highlighted button gives up a further h of width, to keep the text clear of the markers.
    // For 200 x 30 the text gets 158 pixels instead of 188.
    centre(c, fitText(l->text, w - (l->highlighted ? 2 * h / 2 + 12 : 12), h - 8, st));
    return c;
}

Canvas drawKnob(int w, int h) {
    Canvas c(w, h);
    // The corner radius follows the width on narrow knobs: 2 for a width of 6, but not more than
    // 3.
    c.bevelBox(0, 0, w, h, pal::gold, pal::ink, std::min(3, w / 3));
    // Three grip lines: one at mid-height, one 4 pixels above and one 4 below.
    for (int y = h / 2 - 4; y <= h / 2 + 4; y += 4) c.hline(2, w - 3, y, shade(pal::gold, 0.6));
    return c;
}

Canvas drawArrow(int dir, int w, int h) {
    Canvas c(w, h);
    const double r = std::min(w, h) / 2.0 - 1;
    c.disc(w / 2.0, h / 2.0, r, pal::ink);
    c.disc(w / 2.0, h / 2.0, r - 1, withAlpha(pal::slate, 235));
    c.ring(w / 2.0, h / 2.0, r - 1, 1.5, pal::steel);
    // The large triangle is moved a little toward its tip; the smaller, lighter one lies a pixel
    // higher on it and gives the arrow its shine.
    triangle(c, w / 2.0 + dir * r * 0.12, h / 2.0, r * 1.1, dir, pal::gold);
    triangle(c, w / 2.0 + dir * r * 0.12, h / 2.0 - 1, r * 0.7, dir, shade(pal::gold, 1.3));
    return c;
}

Canvas drawStartButton(int w, int h) {
    Canvas c(w, h);
    const Color green = rgb(0x3fbf5a);
    const double cx = w / 2.0, cy = h / 2.0;
    // Three nested diamonds with corners at the middle of each side. Every one is smaller than the
    // last, which leaves a dark border and then a light rim around the green.
    c.polygon({{cx, 0}, {static_cast<double>(w), cy}, {cx, static_cast<double>(h)}, {0, cy}}, pal::ink);
    c.polygon({{cx, 2}, {w - 3.0, cy}, {cx, h - 2.0}, {3, cy}}, shade(green, 1.3));
    c.polygon({{cx, 5}, {w - 8.0, cy}, {cx, h - 5.0}, {8, cy}}, green);
    TextStyle st;
    st.size = std::max(8, h / 4);
    st.fill = pal::white;
    st.outline = pal::ink;
    st.outlinePx = 1;
    // The text box is 0.6 of the width and a third of the height. Its corners lie at 0.6 + 0.33 =
    // 0.93 of the way to the outer diamond's edge, so the box stays inside it.
    centre(c, fitText("START", w * 6 / 10, h / 3, st));
    return c;
}

Canvas drawTemperSelector(int w, int h) {
    Canvas c(w, h);
    c.bevelBox(0, 0, w, h, withAlpha(pal::night, 190), pal::steel, 4);
    // Arrow boxes at the ends (over the left and right thirds of 50 px).
    const int a = std::min(50, w / 5);
    c.blit(drawArrow(-1, a - 8, std::min(a - 8, h - 10)), 5 + 4, (h - std::min(a - 8, h - 10)) / 2);
    c.blit(drawArrow(1, a - 8, std::min(a - 8, h - 10)), w - 5 - a + 4, (h - std::min(a - 8, h - 10)) / 2);
    return c;
}

Canvas drawWebButton(int kind, const FrameRequest& req) {
    const int w = req.width, h = req.height;
    const std::string n = lower(req.animName);
    // The name decides the state in any capitals. With other names the position does: normal,
    // hover, pressed, and later animations count as pressed.
    const int state = n == "hover" ? 1 : n == "pressed" ? 2 : n == "normal" ? 0 : std::clamp(req.animIndex, 0, 2);
    Canvas c(w, h);
    const int off = state == 2 ? 1 : 0;
    // A pressed button is one pixel lower and its radius one smaller, so its bottom edge stays put
    // while the top sinks by two. At 32 x 32 the top goes from 1 to 3 and the bottom stays at 31.
    const double r = std::min(w, h) / 2.0 - 1 - off;
    const double cx = w / 2.0, cy = h / 2.0 + off;
    const Color face = state == 1 ? pal::steel : state == 2 ? pal::night : pal::slate;
    c.disc(cx, cy, r, pal::ink);
    c.disc(cx, cy, r - 1, face);
    c.ring(cx, cy, r - 1, 1.5, state == 1 ? pal::gold : shade(face, 1.4));
    const Color icon = state == 1 ? pal::gold : pal::bone;
    const double k = r * 0.55;
    if (kind == 0) {
        // Globe: a web page.
        c.disc(cx, cy, k, icon);
        // Rings are made by covering a disc with a smaller one in the face colour; the meridian
        // below is made in the same way. Each cover must directly follow the shape it hollows out.
        c.disc(cx, cy, k - 1.5, face);
        // A meridian (an outlined upright ellipse), the equator and two parallels.
        c.ellipse(cx, cy, k * 0.45, k - 0.5, icon);
        c.ellipse(cx, cy, k * 0.45 - 1.5, k - 2, face);
        c.vline(static_cast<int>(cx), static_cast<int>(cy - k + 1), static_cast<int>(cy + k - 1), icon);
        for (int i = -1; i <= 1; ++i) {
            const double y = cy + i * k * 0.5;
            // Half the width of the circle at this height, less one pixel so the line ends inside
            // the ring. For k = 10 the equator gets 9 and the parallels about 7.66. The max keeps
            // rounding from passing a negative number to sqrt.
            const double half = std::sqrt(std::max(0.0, k * k - (y - cy) * (y - cy))) - 1;
            c.hline(static_cast<int>(cx - half), static_cast<int>(cx + half), static_cast<int>(y), icon);
        }
    } else {
        // Three joined dots: share.
        const Point a{cx + k * 0.6, cy - k * 0.7}, b{cx - k * 0.7, cy}, d{cx + k * 0.6, cy + k * 0.7};
        // Both lines meet at the left dot, `b`. The dots come afterwards and cover the line ends.
        c.line(static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(b.x), static_cast<int>(b.y), icon, 2);
        c.line(static_cast<int>(d.x), static_cast<int>(d.y), static_cast<int>(b.x), static_cast<int>(b.y), icon, 2);
        for (const Point& p : {a, b, d}) c.disc(p.x, p.y, k * 0.32, icon);
    }
    return c;
}

Canvas drawFighterPicture(int player, const FrameRequest& req) {
    // Names "1" to "10" choose the fighter directly; other names use the animation's position,
    // counted from 1. Player 2 faces left.
    const int fighter = std::clamp(animNumber(req.animName, req.animIndex + 1), 1, 10);
    Canvas c(req.width, req.height);
    Canvas f = drawFighter(fighter, player, Pose::Idle, player == 2, 0, 1);
    // Only whole factors, so every source pixel becomes an equal square. 100 x 100 gives min(3, 2)
    // = 2, a figure of 64 x 80. A picture too small for the figure still uses 1.
    const int scale = std::max(1, std::min(req.width / 32, (req.height - 4) / 40));
    const int fw = 32 * scale, fh = 40 * scale;
    // Drawn before the fighter, whose feet, two pixels above the bottom edge, then stand on it.
    c.ellipse(req.width / 2.0, req.height - 3.0, std::min(req.width / 2.0 - 1, fw * 0.45), 2.5,
              withAlpha(shade(playerColor(player), 0.7), 200));
    c.blitScaled(f, (req.width - fw) / 2, req.height - 2 - fh, fw, fh);
    return c;
}

}  // namespace

// Accepts digits only, so "", "-1" and "1a" give the fallback, while "007" gives 7. The limit of
// six characters keeps the value at 999999 or less, so the sum cannot overflow.
int animNumber(const std::string& text, int fallback) {
    if (text.empty() || text.size() > 6) return fallback;
    int v = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return fallback;
        v = v * 10 + (ch - '0');
    }
    return v;
}

// Tries the sharpest way first: unchanged, then a whole factor, then placed unscaled, and only
// then shrunk. Unless the sizes already match, the art's width and height must not be zero,
// because they are divisors here.
Canvas fitTo(const Canvas& art, int w, int h) {
    if (art.width() == w && art.height() == h) return art;
    // The factor has to be the same both ways: 10 x 10 goes to 30 x 30 by 3, but 30 x 20 would
    // distort it and goes on to the next case.
    if (w % art.width() == 0 && h % art.height() == 0 && w / art.width() == h / art.height())
        return art.scaled(w, h);
    Canvas out(w, h);
    // Art that is smaller but has no whole factor is not enlarged: 24 x 12 in 40 x 20 is placed at
    // (8, 8) with clear space around it.
    if (art.width() <= w && art.height() <= h) {
        // Centred horizontally, standing on the bottom edge.
        out.blit(art, (w - art.width()) / 2, h - art.height());
        return out;
    }
    // The smaller ratio keeps the proportions and fits both sides. 64 x 64 into 48 x 32 gives k =
    // 0.5, so 32 x 32 at x = 8. Very flat art keeps at least one pixel.
    const double k = std::min(static_cast<double>(w) / art.width(), static_cast<double>(h) / art.height());
    const int sw = std::max(1, static_cast<int>(art.width() * k)), sh = std::max(1, static_cast<int>(art.height() * k));
    out.blitScaled(art, (w - sw) / 2, h - sh, sw, sh);
    return out;
}

Canvas drawPlank(int w, int h) {
    Canvas c(w, h);
    const Color wood = rgb(0xb07a3e);
    c.rect(0, 0, w, h, wood);
    c.rect(0, 0, w, 1, shade(wood, 1.4));
    c.rect(0, h - 2, w, 2, shade(wood, 0.6));
    // Board joints every 16 pixels from x = 12, each followed by a chevron if the plank is at
    // least 6 high.
    for (int x = 12; x < w - 4; x += 16) {
        c.vline(x, 1, h - 3, shade(wood, 0.75));
        // A small down-chevron: this plank can be dropped through.
        if (h >= 6) {
            c.set(x + 5, h / 2 - 1, shade(wood, 0.7));
            c.set(x + 6, h / 2, shade(wood, 0.7));
            c.set(x + 7, h / 2 - 1, shade(wood, 0.7));
        }
    }
    // The metal ends come after the joints and cover any chevron that reaches them; the frame then
    // goes around everything.
    c.rect(0, 0, 3, h, rgb(0x8a93a8));
    c.rect(w - 3, 0, 3, h, rgb(0x8a93a8));
    c.frame(0, 0, w, h, pal::ink);
    return c;
}

Canvas drawPlaceholder(int w, int h, int spriteId) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.set(x, y, ((x / 4 + y / 4) % 2) ? rgb(0xb03cb0) : rgb(0x40184a));
    c.frame(0, 0, w, h, pal::ink);
    // Smaller pictures show only the checker. The id needs a width of 28; below that, or when the
    // id is not above 0, a "?" stands in.
    if (w >= 16 && h >= 12) {
        TextStyle st;
        st.size = std::min(h - 2, 14);
        st.fill = pal::white;
        st.outline = pal::ink;
        st.outlinePx = 1;
        centre(c, fitText(spriteId > 0 && w >= 28 ? std::to_string(spriteId) : "?", w - 2, h - 2, st));
    }
    return c;
}

// Chooses the drawer by the kind of art. Some drawers get only a size, because their picture is
// the same in every frame; those that get the request also use its name, position or frame.
Canvas drawItem(const SpriteLook& look, const FrameRequest& req) {
    const int w = req.width, h = req.height;
    switch (look.art) {
    case Art::Gun: return drawGun(look.player, req);
    case Art::Bullet: return drawBullet(look.variant, look.player, w, h);
    // With several frames the fuse alternates 1, 2, 1, 2, which makes the grenade blink; a single
    // frame is drawn lit.
    case Art::Grenade: return drawGrenadeIcon(look.player, w, h, req.frames > 1 ? 1 + req.frame % 2 : 1);
    case Art::Explosion: return drawExplosion(req);
    case Art::Spark: return drawSpark(req);
    case Art::MuzzleFlash: return drawMuzzleFlash(req);
    case Art::Casing: {
        Canvas c(w, h, pal::brass);
        c.rect(0, 0, w, 1, shade(pal::brass, 1.4));
        c.rect(w - 1, 0, 1, h, shade(pal::brass, 0.6));
        return c;
    }
    case Art::Grave: return drawGrave(w, h);
    case Art::JumpPuff: return drawJumpPuff(req);
    case Art::Crate: return drawCrate(w, h);
    case Art::HealthBox: return drawHealthBox(w, h);
    case Art::Plank: return drawPlank(w, h);
    case Art::Popup: return drawPopup(look, req);
    case Art::LivesCounter: return drawLives(look.player, req);
    case Art::AmmoBar: return drawAmmoBar(look.player, req);
    case Art::GrenadeCounter: return drawGrenadeCounter(look.player, req);
    case Art::HudIcon: return drawHudIcon(look.variant, look.player, w, h);
    case Art::HealthBar: return drawHealthBar(look.player, w, h);
    case Art::TextButton: return drawTextButton(look, req);
    case Art::Knob: return drawKnob(w, h);
    case Art::Arrow: return drawArrow(look.variant, w, h);
    case Art::StartButton: return drawStartButton(w, h);
    case Art::TemperSelector: return drawTemperSelector(w, h);
    case Art::WebButton: return drawWebButton(look.variant, req);
    case Art::FighterPicture: return drawFighterPicture(look.player, req);
    case Art::LevelPicture:
        if (!req.level) return Canvas(w, h);  // spare animations stay blank
        return drawLevelPreview(*req.level, w, h);
    // The sprite's id is not known at this point, so 0 is passed and the placeholder can only show
    // "?".
    default: return drawPlaceholder(w, h, 0);
    }
}

// The entry point for every sprite frame. Characters, blank sprites and placeholders are handled
// here, everything else goes to drawItem. Fighters and monsters have a fixed design size and go
// through fitTo; the others receive the requested size.
Canvas drawSpriteFrame(const SpriteLook& look, int spriteId, const FrameRequest& req) {
    switch (look.art) {
    case Art::Fighter: {
        const std::string n = lower(req.animName);
        // Pose and direction come from the name in lower case: "WalkL" is walking to the left,
        // "JumpR" jumping to the right. Names with neither word stand idle.
        const Pose pose = n.find("walk") != std::string::npos ? Pose::Walk
                          : n.find("jump") != std::string::npos ? Pose::Jump
                                                                : Pose::Idle;
        // A name that ends in "l" or contains "left" faces left; all others, the empty name
        // included, face right. The test for empty must come first, as back() needs a character.
        const bool left = (!n.empty() && n.back() == 'l') || n.find("left") != std::string::npos;
        return fitTo(drawFighter(look.variant, look.player, pose, left, req.frame, req.frames), req.width, req.height);
    }
    case Art::Portrait: return drawPortrait(look.variant, req.width, req.height);
    case Art::Monster: {
        // Clamped to the three animations a monster has, so a higher number shows the corpse.
        const int anim = std::clamp(animNumber(req.animName, req.animIndex + 1), 1, 3);
        return fitTo(drawMonster(look.variant, anim, req.frame, req.frames), req.width, req.height);
    }
    case Art::Invisible: return Canvas(req.width, req.height);
    case Art::Placeholder: return drawPlaceholder(req.width, req.height, spriteId);
    default: return drawItem(look, req);
    }
}

}  // namespace tarvex::gen
