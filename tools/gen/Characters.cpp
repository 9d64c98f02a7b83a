// Fighters, their portraits, and the two monsters. Fighters are designed on a
// 32 x 40 grid facing right (feet on the bottom row) and mirrored for the left.

#include <cmath>

#include "Art.h"

namespace tarvex::gen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// hipX is the middle of the leg, dx the sideways shift of the foot from the hip, and footY the
// last row painted.
struct Limb {
    int hipX, hipY, dx, footY;
};

// A leg as a slanted column 4 wide from the hip to the foot, boot at the bottom.
void drawLeg(Canvas& c, const Limb& l, Color pants, Color boot) {
    // At least 1, so a foot level with the hip does not divide by zero.
    const int len = std::max(1, l.footY - l.hipY);
    for (int y = l.hipY; y <= l.footY; ++y) {
        const double t = static_cast<double>(y - l.hipY) / len;
        // Slides the column evenly from hip to foot; the -2 centres its four pixels. With hipX 18
        // and dx 4 the left edge moves from 16 to 20.
        const int x = static_cast<int>(std::lround(l.hipX - 2 + l.dx * t));
        const bool isBoot = y > l.footY - 3;
        c.rect(x, y, 4, 1, isBoot ? boot : pants);
        // Darkens the rear edge after the row is filled. With footY 38 the boot takes rows 36..38
        // and the toe rows 37..38.
        c.set(x, y, isBoot ? shade(boot, 0.75) : shade(pants, 0.75));
        if (isBoot && y >= l.footY - 1) c.set(x + 4, y, boot);  // toe points forward
    }
}

// The glove is a 3 x 3 block centred on the hand and drawn last, so it covers the end of the
// sleeve.
void drawArm(Canvas& c, int sx, int sy, int hx, int hy, Color sleeve, Color glove) {
    c.line(sx, sy, hx, hy, sleeve, 3);
    c.rect(hx - 1, hy - 1, 3, 3, glove);
}

// Hair and headgear seen from the side, facing right; b is the body bob.
void drawHeadgear(Canvas& c, const FighterStyle& s, int b) {
    const Color hair = s.hair, hat = s.hatColor;
    // Expects the skin of the head to be there already, at x 11..20 and y 5..13 plus b. Hair goes
    // under the hat where a style has both. Row 0 is the top of the grid, so taller shapes are cut
    // off.
    switch (s.hat) {
    case Hat::Hair:
        c.rect(10, 4 + b, 11, 3, hair);
        c.rect(10, 4 + b, 3, 7, hair);
        c.set(19, 7 + b, hair);
        c.set(12, 3 + b, hair);
        c.rect(14, 3 + b, 5, 1, shade(hair, 1.3));
        break;
    case Hat::Cap:
        c.rect(10, 6 + b, 2, 4, hair);
        c.rect(10, 3 + b, 11, 3, hat);
        c.rect(11, 3 + b, 8, 1, shade(hat, 1.3));
        c.rect(17, 6 + b, 7, 1, shade(hat, 0.7));
        c.set(15, 2 + b, shade(hat, 0.8));
        break;
    case Hat::Helmet:
        // Covers nearly the whole head, face included; the eyes show because drawEyes runs
        // afterwards.
        c.ellipse(15.5, 8.5 + b, 6.5, 6.5, hat);
        c.rect(11, 4 + b, 6, 1, shade(hat, 1.35));
        c.rect(10, 11 + b, 3, 2, shade(hat, 0.7));
        break;
    case Hat::Bandana:
        c.rect(10, 3 + b, 11, 2, hair);
        c.rect(10, 5 + b, 11, 2, hat);
        c.rect(10, 5 + b, 11, 1, shade(hat, 1.3));
        c.rect(7, 6 + b, 3, 1, hat);
        c.rect(6, 7 + b, 3, 1, shade(hat, 0.8));
        break;
    case Hat::TopHat:
        c.rect(10, 6 + b, 2, 4, hair);
        c.rect(11, 0 + b, 9, 5, hat);
        c.rect(12, 0 + b, 2, 5, shade(hat, 1.4));
        c.rect(11, 4 + b, 9, 1, shade(pal::gold, 0.75));
        c.rect(9, 5 + b, 13, 1, hat);
        break;
    case Hat::Spiky:
        for (int i = 0; i < 5; ++i) {
            // Five spikes start 2.6 apart but are 4 wide, so their bases overlap without gaps.
            // Tips alternate between heights 0.5 and 1.5, and the last one leans 2 further
            // forward. The rectangles below join them to the head.
            const double bx = 9 + 2.6 * i;
            c.polygon({{bx, 7.0 + b}, {bx + 4, 7.0 + b}, {bx + 3 + (i == 4 ? 2 : 0), 0.5 + (i % 2) + b}}, hair);
        }
        c.rect(10, 4 + b, 11, 3, hair);
        c.rect(10, 4 + b, 3, 6, hair);
        c.rect(13, 3 + b, 4, 1, shade(hair, 1.3));
        break;
    case Hat::Hood:
        c.ellipse(15, 9.5 + b, 7, 7.5, hat);
        c.rect(7, 8 + b, 3, 6, shade(hat, 0.75));
        // The hood has just covered the face, so a 7 x 7 window of skin is painted back for the
        // eyes.
        c.rect(14, 7 + b, 7, 7, s.skin);
        c.rect(14, 7 + b, 1, 7, shade(s.skin, 0.8));
        c.rect(12, 3 + b, 5, 1, shade(hat, 1.3));
        break;
    case Hat::Beret:
        c.rect(10, 5 + b, 3, 6, hair);
        c.ellipse(14.5, 4.5 + b, 7, 2.4, hat);
        c.rect(11, 3 + b, 5, 1, shade(hat, 1.4));
        c.set(14, 1 + b, hat);
        break;
    case Hat::Mohawk:
        c.rect(11, 5 + b, 9, 2, shade(s.skin, 0.85));
        c.rect(12, 1 + b, 6, 5, hat);
        // Single pixels at x 12, 14 and 16 leave gaps between them, giving the crest a ragged top.
        for (int i = 0; i < 3; ++i) c.set(12 + 2 * i, 0 + b, hat);
        c.rect(13, 1 + b, 4, 1, shade(hat, 1.35));
        break;
    case Hat::Horns:
        c.polygon({{10.0, 6.0 + b}, {6.0, 0.0 + b}, {8.0, 0.0 + b}, {12.5, 4.0 + b}}, pal::bone);
        c.polygon({{19.5, 4.0 + b}, {23.0, 0.0 + b}, {25.0, 0.0 + b}, {21.0, 6.0 + b}}, pal::bone);
        // Drawn after the horns so that it hides their bases.
        c.rect(10, 3 + b, 11, 4, hat);
        c.rect(11, 3 + b, 9, 1, shade(hat, 1.4));
        c.set(12, 5 + b, shade(hat, 0.6));
        c.set(18, 5 + b, shade(hat, 0.6));
        break;
    }
}

// Must follow drawHeadgear, since helmets and hoods paint over the eye area. The same b keeps the
// eyes in step with the head.
void drawEyes(Canvas& c, const FighterStyle& s, int b) {
    switch (s.eyes) {
    case Eyes::Plain:
        c.rect(18, 9 + b, 1, 2, pal::ink);
        c.rect(17, 8 + b, 3, 1, shade(s.hair, 0.9));
        break;
    case Eyes::Shades:
        c.rect(15, 8 + b, 6, 2, pal::ink);
        c.set(19, 8 + b, rgb(0x6a7aa0));
        c.hline(11, 14, 8 + b, pal::ink);
        break;
    case Eyes::Visor:
        c.rect(14, 8 + b, 8, 2, s.eyeColor);
        c.rect(19, 8 + b, 2, 1, shade(s.eyeColor, 1.6));
        c.hline(14, 21, 10 + b, shade(s.eyeColor, 0.5));
        break;
    case Eyes::Patch:
        c.hline(11, 20, 7 + b, pal::ink);
        c.rect(17, 8 + b, 3, 3, pal::ink);
        break;
    case Eyes::Goggles:
        c.hline(10, 14, 9 + b, pal::ink);
        c.rect(15, 8 + b, 7, 3, pal::ink);
        c.rect(16, 9 + b, 2, 1, s.eyeColor);
        c.rect(19, 9 + b, 2, 1, s.eyeColor);
        break;
    case Eyes::Mask:
        // The mask takes the hat's colour and covers the lower face from row 10, leaving the eye
        // slit on row 8 clear.
        c.rect(13, 10 + b, 8, 4, s.hatColor);
        c.rect(13, 10 + b, 8, 1, shade(s.hatColor, 1.3));
        c.rect(16, 8 + b, 4, 1, s.eyeColor);
        c.set(19, 8 + b, pal::ink);
        break;
    }
}

}  // namespace

// Paints from far to near: scarf tail, back limbs, torso, front leg, head, then the near arm. The
// fighter selects the style and the player only the trim colours. Later parts overwrite earlier
// ones, so moving a block changes what is hidden.
Canvas drawFighter(int fighter, int player, Pose pose, bool faceLeft, int frame, int frames) {
    const FighterStyle& s = fighterStyle(fighter);
    const Color trim = playerColor(player);
    const Color trimLight = playerLight(player);
    Canvas c(32, 40);

    frames = std::max(1, frames);
    // Phase of the walk cycle. Frame 0 is angle 0, and the frame after the last would be a full
    // turn, so the loop closes without a repeated picture.
    const double p = 2.0 * kPi * frame / frames;
    int bob = 0, frontDx = 1, backDx = -1, frontLift = 0, backLift = 0;
    int backHandX = 12, backHandY = 23, flutter = frame % 2;
    if (pose == Pose::Walk) {
        const double sn = std::sin(p), cs = std::cos(p);
        // With four frames the front foot shifts 0, 3, 0, -3 and the back foot mirrors it. The
        // front foot lifts on frame 0 and the back foot on frame 2, as the legs pass. The body
        // drops a pixel on the wide strides, and the back hand swings against the front leg.
        frontDx = static_cast<int>(std::lround(3 * sn));
        backDx = -frontDx;
        frontLift = cs > 0.3 ? 2 : 0;
        backLift = cs < -0.3 ? 2 : 0;
        bob = std::abs(sn) > 0.5 ? 1 : 0;
        backHandX = 12 - static_cast<int>(std::lround(3 * sn));
    } else if (pose == Pose::Jump) {
        frontDx = 4;
        backDx = -3;
        // Both feet leave the ground; the front one alternates between 5 and 4 pixels up so the
        // jump is not frozen.
        frontLift = 5 - (frame % 2);
        backLift = 2;
        backHandX = 8;
        backHandY = 12;
        flutter = 2;
    } else {
        // Other poses sink one pixel on odd frames; a single-frame picture stays still.
        bob = (frames > 1 && frame % 2 == 1) ? 1 : 0;
    }
    const int b = bob;

    // Scarf tail behind the neck.
    c.rect(7 - flutter / 2, 15 + b, 4, 2, shade(trim, 0.8));
    // Flutter 1 moves the tip back and down a pixel, and flutter 2 moves it back two. The root
    // above shifts only at 2, because of the integer division.
    c.rect(5 - flutter, 16 + b + (flutter == 1 ? 1 : 0), 3, 2, shade(trim, 0.7));

    // Back arm and leg (darker: they are farther away).
    drawArm(c, 12, 16 + b, backHandX, backHandY + b, shade(s.outfit, 0.7), shade(trim, 0.75));
    // The hip follows the bob but the foot does not, so the legs shorten and the boots stay
    // planted. Feet end on row 38 to leave row 39 for the outline.
    drawLeg(c, {13, 26 + b, backDx, 38 - backLift}, shade(s.pants, 0.75), shade(trim, 0.6));

    // Torso with belt.
    c.rect(10, 14 + b, 12, 12, s.outfit);
    c.rect(10, 14 + b, 2, 12, shade(s.outfit, 0.75));
    c.rect(19, 15 + b, 2, 9, shade(s.outfit, 1.25));
    c.vline(15, 17 + b, 23 + b, shade(s.outfit, 0.8));
    c.rect(10, 24 + b, 12, 2, trim);
    c.rect(16, 24 + b, 2, 2, pal::gold);

    drawLeg(c, {18, 26 + b, frontDx, 38 - frontLift}, s.pants, trim);

    // Head: skin, ear, nose; then hair or hat, eyes, beard.
    c.rect(11, 5 + b, 10, 9, s.skin);
    // Rounds two corners of the head. This needs set, since blending a transparent colour changes
    // nothing.
    c.set(11, 5 + b, Color{});
    c.set(20, 13 + b, Color{});
    c.rect(11, 6 + b, 1, 7, shade(s.skin, 0.8));
    c.set(13, 9 + b, shade(s.skin, 0.7));
    c.set(21, 10 + b, s.skin);
    c.set(19, 12 + b, shade(s.skin, 0.7));
    // Headgear may cover skin, eyes must show on top of headgear, and the beard comes after both.
    drawHeadgear(c, s, b);
    drawEyes(c, s, b);
    if (s.beard) {
        c.rect(12, 11 + b, 9, 3, s.hair);
        c.rect(15, 14 + b, 5, 1, s.hair);
        // The beard covered the mouth pixel drawn earlier, so it is put back in a dark hair tone.
        c.set(19, 12 + b, shade(s.hair, 0.6));
    }

    // Scarf front and the arm that holds the gun.
    c.rect(11, 14 + b, 10, 2, trim);
    c.rect(12, 14 + b, 8, 1, trimLight);
    // The hand is at (24, 19 + b) whatever the pose, so it moves only with the bob.
    drawArm(c, 18, 16 + b, 24, 19 + b, s.outfit, trim);
    c.set(24, 18 + b, trimLight);

    // Runs once all parts are in place, so the ink follows the whole silhouette and not the seams
    // between parts.
    c.outline(pal::ink);
    return faceLeft ? c.mirrored() : c;
}

// Composes at a fixed 44 x 44, so the coordinates below do not depend on w and h; fitTo receives
// the requested size at the end.
Canvas drawPortrait(int fighter, int w, int h) {
    const FighterStyle& s = fighterStyle(fighter);
    Canvas panel(44, 44);
    panel.vgradient(1, 1, 42, 42, shade(s.outfit, 0.65), shade(s.outfit, 0.3));
    // Soft light behind the head.
    panel.disc(22, 20, 16, withAlpha(shade(s.outfit, 1.2), 60));

    // The figure gets its own transparent layer. On the filled panel, outline would find solid
    // pixels everywhere and could not trace the figure.
    Canvas f(44, 44);
    // Hood and helmet sit behind the head.
    if (s.hat == Hat::Hood) f.ellipse(22, 23, 16, 18, s.hatColor);
    if (s.hat == Hat::Helmet) f.ellipse(22, 20, 14, 14.5, s.hatColor);
    if (s.hat == Hat::Horns) {
        // The two horns mirror each other about x = 22. The hat drawn later covers their lower
        // ends.
        f.polygon({{11, 16}, {3, 4}, {6, 3}, {15, 12}}, pal::bone);
        f.polygon({{33, 16}, {41, 4}, {38, 3}, {29, 12}}, pal::bone);
    }
    // Shoulders and neck.
    f.ellipse(22, 47, 19, 11, s.outfit);
    f.rect(18, 31, 8, 6, shade(s.skin, 0.8));
    f.rect(4, 41, 36, 1, shade(s.outfit, 1.25));
    // Face.
    f.ellipse(9.5, 23, 2.5, 3.5, shade(s.skin, 0.85));
    f.ellipse(34.5, 23, 2.5, 3.5, shade(s.skin, 0.85));
    f.ellipse(22, 22, 11, 12.5, s.skin);
    f.ellipse(18, 26, 6, 5, withAlpha(shade(s.skin, 1.15), 90));
    f.rect(21, 23, 2, 4, shade(s.skin, 0.8));
    f.rect(19, 29, 7, 1, shade(s.skin, 0.6));
    // Eyes.
    auto plainEyes = [&] {
        for (int ex : {15, 26}) {
            f.rect(ex, 21, 4, 3, pal::white);
            f.rect(ex + 2, 21, 2, 3, pal::ink);
            f.rect(ex - 1, 19, 6, 1, shade(s.hair, 0.9));
        }
    };
    switch (s.eyes) {
    case Eyes::Plain: plainEyes(); break;
    case Eyes::Shades:
        f.rect(12, 20, 20, 5, pal::ink);
        f.rect(21, 21, 2, 1, pal::ink);
        f.rect(14, 21, 3, 1, rgb(0x6a7aa0));
        f.rect(25, 21, 3, 1, rgb(0x6a7aa0));
        break;
    case Eyes::Visor:
        f.rect(11, 19, 22, 6, s.eyeColor);
        f.rect(13, 20, 8, 1, shade(s.eyeColor, 1.6));
        f.rect(11, 24, 22, 1, shade(s.eyeColor, 0.5));
        break;
    case Eyes::Patch:
        plainEyes();
        f.line(11, 13, 33, 24, pal::ink);
        // The patch spans x 14..19 and y 19..24, enough to hide the left eye together with its
        // brow.
        f.rect(14, 19, 6, 6, pal::ink);
        break;
    case Eyes::Goggles:
        f.rect(10, 21, 24, 2, pal::ink);
        for (int ex : {17, 27}) {
            f.disc(ex, 22, 4.5, pal::ink);
            f.disc(ex, 22, 3, s.eyeColor);
            f.set(ex - 1, 21, shade(s.eyeColor, 1.6));
        }
        break;
    case Eyes::Mask:
        plainEyes();
        // Starts at row 25, just below the eyes, and hides the mouth and the tip of the nose.
        f.rect(11, 25, 22, 9, s.hatColor);
        f.rect(11, 25, 22, 1, shade(s.hatColor, 1.3));
        break;
    }
    if (s.beard) {
        f.ellipse(22, 31, 10, 6.5, s.hair);
        // Restores the mouth line, which the beard has just covered.
        f.rect(18, 29, 8, 1, shade(s.hair, 0.5));
    }
    // Hair and hats seen from the front.
    switch (s.hat) {
    case Hat::Hair:
        f.ellipse(22, 13, 12, 6, s.hair);
        f.rect(10, 13, 4, 9, s.hair);
        f.rect(30, 13, 4, 7, s.hair);
        f.rect(16, 9, 8, 1, shade(s.hair, 1.3));
        break;
    case Hat::Cap:
        f.ellipse(22, 13, 12.5, 7, s.hatColor);
        f.rect(9, 14, 26, 3, shade(s.hatColor, 0.7));
        f.rect(15, 8, 7, 1, shade(s.hatColor, 1.3));
        break;
    case Hat::Helmet:
        f.rect(10, 10, 24, 2, shade(s.hatColor, 1.35));
        f.rect(8, 26, 4, 6, shade(s.hatColor, 0.7));
        f.rect(32, 26, 4, 6, shade(s.hatColor, 0.7));
        break;
    case Hat::Bandana:
        f.ellipse(22, 12, 11, 5, s.hair);
        f.rect(10, 13, 24, 4, s.hatColor);
        f.rect(10, 13, 24, 1, shade(s.hatColor, 1.3));
        f.polygon({{33, 15}, {40, 11}, {40, 19}}, shade(s.hatColor, 0.8));
        break;
    case Hat::TopHat:
        f.rect(13, 0, 18, 12, s.hatColor);
        f.rect(14, 0, 3, 12, shade(s.hatColor, 1.4));
        f.rect(13, 9, 18, 2, shade(pal::gold, 0.75));
        f.rect(8, 12, 28, 3, s.hatColor);
        break;
    case Hat::Spiky:
        for (int i = 0; i < 6; ++i) {
            const double bx = 8 + 5 * i;
            // Six spikes, 7 wide and 5 apart, overlap at the base. The term i - 2.5 fans the tips
            // outward, from x = 9 for the first to 39 for the last, with heights alternating
            // between 1 and 4.
            f.polygon({{bx, 16}, {bx + 7, 16}, {bx + 3.5 + (i - 2.5), 1.0 + (i % 2) * 3}}, s.hair);
        }
        f.ellipse(22, 14, 12, 5, s.hair);
        break;
    case Hat::Hood:
        f.rect(10, 10, 24, 3, s.hatColor);
        f.rect(16, 6, 10, 1, shade(s.hatColor, 1.3));
        break;
    case Hat::Beret:
        f.rect(10, 13, 4, 8, s.hair);
        f.ellipse(19, 11, 13, 4.5, s.hatColor);
        f.rect(10, 8, 10, 1, shade(s.hatColor, 1.4));
        f.rect(18, 5, 2, 2, s.hatColor);
        break;
    case Hat::Mohawk:
        f.ellipse(22, 13, 11, 5, shade(s.skin, 0.85));
        f.rect(19, 1, 6, 13, s.hatColor);
        f.rect(20, 1, 2, 13, shade(s.hatColor, 1.35));
        break;
    case Hat::Horns:
        f.ellipse(22, 13, 12.5, 7, s.hatColor);
        f.rect(9, 14, 26, 3, shade(s.hatColor, 0.75));
        f.rect(15, 8, 8, 1, shade(s.hatColor, 1.4));
        for (int rx : {13, 22, 31}) f.set(rx, 15, shade(s.hatColor, 1.5));
        break;
    }
    f.outline(pal::ink);
    panel.blit(f, 0, 0);
    // The border goes on after the figure, because shoulders and tall hats reach the edges and
    // would cover it.
    panel.frame(0, 0, 44, 44, pal::ink);
    panel.frame(1, 1, 42, 42, shade(s.outfit, 1.3));
    return fitTo(panel, w, h);
}

// Kind 1 is the big monster and any other value the small one. Anim 3 draws the corpse and anim 1
// flips the walking picture; other values share the walk facing right.
Canvas drawMonster(int kind, int anim, int frame, int frames) {
    Canvas c(32, 32);
    frames = std::max(1, frames);
    const bool dead = anim == 3;
    const int step = frame % 2;
    if (kind == 1) {
        // The slow one: a big green horned brute with a wide mouth.
        const Color body = rgb(0x5aa83c), belly = rgb(0xa8d870), dark = shade(body, 0.6);
        if (dead) {
            c.ellipse(16, 27, 14, 5, body);
            c.ellipse(18, 28, 8, 2.5, belly);
            c.polygon({{6, 24}, {3, 20}, {8, 22}}, pal::bone);
            for (int ex : {20, 26}) {
                c.line(ex - 1, 23, ex + 1, 25, pal::ink);
                c.line(ex + 1, 23, ex - 1, 25, pal::ink);
            }
            c.rect(12, 30, 8, 1, rgb(0x6a2030));
        } else {
            // The centre drops by as much as the radius shrinks, so the belly line stays at 29
            // while the top sinks from 7 to 8.2.
            const double squash = step ? 0.6 : 0.0;
            // Height shrinks as the top moves down, so both feet end on row 30 and row 31 is left
            // for the outline. They shorten in turn, one per step.
            c.rect(8, 27 + (step ? 1 : 0), 6, 4 - (step ? 1 : 0), dark);
            c.rect(19, 27 + (step ? 0 : 1), 6, 4 - (step ? 0 : 1), dark);
            c.ellipse(16, 18 + squash, 13, 11 - squash, body);
            c.ellipse(12, 13, 6, 4, withAlpha(shade(body, 1.3), 120));
            c.ellipse(18, 22, 8, 5.5, belly);
            c.disc(9, 20, 1.5, dark);
            c.disc(12, 24, 1, dark);
            c.polygon({{9, 10}, {6, 3}, {12, 8}}, pal::bone);
            c.polygon({{17, 8}, {19, 1}, {21, 8}}, pal::bone);
            for (int ex : {19, 25}) {
                c.disc(ex, 14, 3, pal::white);
                c.rect(ex + 1, 13, 2, 3, pal::ink);
                c.line(ex - 3, 10, ex + 2, 11, dark);
            }
            c.rect(15, 21, 13, 4, pal::ink);
            c.rect(16, 21, 2, 2, pal::white);
            c.rect(21, 21, 2, 2, pal::white);
            c.rect(25, 21, 2, 2, pal::white);
            c.rect(18, 24, 3, 1, rgb(0xc04050));
            c.rect(26, 17 + step, 4, 3, dark);  // stubby arm
        }
    } else {
        // The fast one: a small purple one-eyed skitterer on thin legs.
        const Color body = rgb(0x9b4fd6), dark = shade(body, 0.55), light = shade(body, 1.35);
        if (dead) {
            c.ellipse(16, 28, 10, 3.5, body);
            // Hips are 5 apart and feet 6 apart, so the limp legs splay outward: 8 to 6 on the
            // left, 23 to 24 on the right.
            for (int i = 0; i < 4; ++i) c.line(8 + 5 * i, 28, 6 + 6 * i, 31, dark);
            c.line(17, 26, 21, 29, pal::ink);
            c.line(21, 26, 17, 29, pal::ink);
        } else {
            const double run = 2.0 * kPi * frame / frames;
            for (int i = 0; i < 4; ++i) {
                const int hx = 10 + 4 * i;
                // Legs run a quarter turn apart: on frame 0 the feet shift by 0, 3, 0 and -3
                // pixels.
                const int fx = hx + static_cast<int>(std::lround(3 * std::sin(run + i * kPi / 2)));
                // Alternate legs raise the knee a pixel, the first and third on even frames, the
                // others on odd ones. The knee sits just behind the midpoint between hip and foot,
                // which gives the leg its bend.
                const int kneeY = 25 - (i % 2 == step ? 1 : 0);
                c.line(hx, 21, hx + (fx - hx) / 2 - 1, kneeY, dark);
                c.line(hx + (fx - hx) / 2 - 1, kneeY, fx, 31, dark);
            }
            c.line(8, 19, 3, 16 - step, body);  // tail
            c.set(2, 15 - step, light);
            // Half a pixel is enough to change which pixel centres the ellipse covers, so the body
            // trembles slightly as it runs.
            c.ellipse(16, 19 - step * 0.5, 9, 6.5, body);
            c.ellipse(14, 16, 5, 2.5, withAlpha(light, 140));
            c.line(13, 13, 10, 6, dark);
            c.line(19, 13, 22, 5, dark);
            c.disc(10, 6, 1.5, rgb(0xffd040));
            c.disc(22, 5, 1.5, rgb(0xffd040));
            c.disc(19, 18, 4, rgb(0xffe070));
            c.rect(20, 16, 1, 5, pal::ink);
            c.set(18, 16, pal::white);
            c.rect(21, 23, 4, 1, pal::ink);
            c.set(22, 24, pal::white);
        }
    }
    c.outline(pal::ink);
    // Drawn facing right; walk-left ("1") and the corpse face left.
    return (anim == 1 || dead) ? c.mirrored() : c;
}

}  // namespace tarvex::gen
