// Arena backdrops for the five themes (and the cavern of the unreachable levels),
// front-end screens laid out for the game's 832 x 576 stage, tiles, and the small
// level previews of the selection screens.

#include <algorithm>
#include <cmath>
#include <map>

#include "Art.h"
#include "Text.h"

namespace tarvex::gen {

namespace {

// Paints scenery by code: six animated or still theme backdrops, the front-end screens laid over
// them, strips of tiles, and small level previews. drawBackground either dims a theme backdrop for
// an arena or hands over to frontEnd, which puts panels and text on one; drawTileset goes through
// drawTile to solidTile or decorTile; drawLevelPreview joins backdrop and tiles at scene size and
// shrinks the result. Pictures are built from back to front, so the order of the drawing calls
// decides what hides what. Random numbers come from seeds that are constants or derived from the
// arguments but not from the frame, so scenery keeps its place while an animation runs.
constexpr double kPi = 3.14159265358979323846;

// Fills everything below the line y(x) = base + sum of sines.
void ridge(Canvas& c, double base, double amp, double freq, std::uint64_t seed, Color col) {
    // The seed picks nothing but the phases of the three waves, so two ridges with the same
    // numbers and different seeds have the same character but another outline.
    Rng rng(seed);
    const double p1 = rng.range(0.0, 6.28), p2 = rng.range(0.0, 6.28), p3 = rng.range(0.0, 6.28);
    for (int x = 0; x < c.width(); ++x) {
        const double u = static_cast<double>(x) / c.width();
        // The weights 0.6, 0.3 and 0.1 add up to 1, so the line stays within base plus or minus
        // amp. With base 241.9 and amp 34.6 it runs between rows 207 and 276. The frequency is
        // measured against the canvas width, so a wider picture stretches the hills instead of
        // adding more.
        const double y = base + amp * (0.6 * std::sin(u * freq * 6.28 + p1) + 0.3 * std::sin(u * freq * 15.1 + p2) +
                                       0.1 * std::sin(u * freq * 41.3 + p3));
        c.rect(x, static_cast<int>(y), 1, c.height() - static_cast<int>(y), col);
    }
}

// The count is given by the caller, usually from the picture's area so that density stays the same
// at other sizes. Brightness varies through the alpha value, from faint 90 to full 255.
void stars(Canvas& c, int count, double maxY, std::uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const int x = rng.range(0, c.width() - 1), y = rng.range(0, static_cast<int>(maxY));
        const auto a = static_cast<std::uint8_t>(rng.range(90, 255));
        c.blend(x, y, withAlpha(pal::white, a));
        // About one star in twelve gets four arms at half its alpha, which makes it twinkle-shaped
        // instead of a single pixel.
        if (rng.unit() < 0.08) {
            c.blend(x + 1, y, withAlpha(pal::white, a / 2));
            c.blend(x - 1, y, withAlpha(pal::white, a / 2));
            c.blend(x, y + 1, withAlpha(pal::white, a / 2));
            c.blend(x, y - 1, withAlpha(pal::white, a / 2));
        }
    }
}

// Stacks six translucent discs, the largest first. The centre lies under all six and the outer
// ring under one, so the light fades outwards in steps. Smaller discs are also stronger: at
// strength 0.6 the innermost has alpha 25 and the outermost 12.
void glow(Canvas& c, double cx, double cy, double r, Color col, double strength) {
    for (int i = 6; i >= 1; --i)
        c.disc(cx, cy, r * i / 6.0, withAlpha(col, static_cast<std::uint8_t>(strength * 255 / 6.0 / (1 + (i - 1) * 0.2))));
}

// Multiplies the colours already on the canvas, so it has to be the last step of a theme; whatever
// is drawn after it would stand out undarkened near the edges. Alpha is kept.
void vignette(Canvas& c, double strength) {
    const double cx = c.width() / 2.0, cy = c.height() / 2.0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const double dx = (x - cx) / cx, dy = (y - cy) / cy;
            // dx and dy run from -1 to 1, so their squares add up to 2 in a corner and 1 at the
            // middle of an edge. Strength 0.9 leaves a corner 1 - 0.9 = 0.1 of its light and the
            // middle of an edge 0.55. The clamp keeps strengths above 1 from giving a negative
            // factor, which would not fit the byte casts below.
            const double f = std::clamp(1.0 - strength * (dx * dx + dy * dy) * 0.5, 0.0, 1.0);
            Color p = c.get(x, y);
            p.r = static_cast<std::uint8_t>(p.r * f);
            p.g = static_cast<std::uint8_t>(p.g * f);
            p.b = static_cast<std::uint8_t>(p.b * f);
            c.set(x, y, p);
        }
}

// Area-averaging reduction, for small previews of full-size pictures.
Canvas downsample(const Canvas& src, int w, int h) {
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // When reducing, the boxes of neighbouring pixels meet without gap or overlap, because
            // one box ends where the next begins. From 832 to 100 columns, pixel 0 covers source
            // columns 0 to 7 and pixel 12 covers 99 to 107, so widths vary by one. The max gives a
            // box at least one source pixel when the target is larger than the source.
            const int x0 = x * src.width() / w, x1 = std::max(x0 + 1, (x + 1) * src.width() / w);
            const int y0 = y * src.height() / h, y1 = std::max(y0 + 1, (y + 1) * src.height() / h);
            double r = 0, g = 0, b = 0, a = 0;
            for (int yy = y0; yy < y1; ++yy)
                for (int xx = x0; xx < x1; ++xx) {
                    // Colours are weighted by alpha so that the hidden colour of a clear pixel
                    // does not tint the result. One opaque pixel with red 200 among three clear
                    // ones gives red 200 again, with alpha 255 / 4 = 63, since alpha is averaged
                    // over the whole box.
                    const Color p = src.get(xx, yy);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                }
            const int n = (x1 - x0) * (y1 - y0);
            // A box without any alpha is skipped: dividing by its sum would be a division by zero,
            // and there is no colour to store.
            if (a > 0)
                out.set(x, y, Color{static_cast<std::uint8_t>(r / a), static_cast<std::uint8_t>(g / a),
                                    static_cast<std::uint8_t>(b / a), static_cast<std::uint8_t>(a / n)});
        }
    return out;
}

// ---- the themes ---------------------------------------------------------------------

void waterfall(Canvas& c, int frame, int frames) {
    const int w = c.width(), h = c.height();
    c.vgradient(0, 0, w, h * 6 / 10, rgb(0x2f5d96), rgb(0x8cc4d8));
    c.rect(0, h * 6 / 10, w, h - h * 6 / 10, rgb(0x8cc4d8));
    for (int i = 0; i < 5; ++i)
        c.ellipse(w * (0.1 + 0.2 * i), h * (0.12 + 0.05 * (i % 2)), w * 0.07, h * 0.025, withAlpha(pal::white, 70));
    // The far ridge comes first and the nearer, lower and darker one covers its foot.
    ridge(c, h * 0.42, h * 0.06, 1.3, 11, rgb(0x6384a8));
    ridge(c, h * 0.52, h * 0.05, 2.1, 12, rgb(0x4d6b80));
    // The cliff the water falls from.
    const double cx0 = w * 0.28, cx1 = w * 0.72;
    // The foot is wider than the top by 6% of the width on both sides, and it reaches the bottom
    // edge so that the pool painted later can cut it off anywhere.
    c.polygon({{cx0 - w * 0.06, static_cast<double>(h)}, {cx0, h * 0.2}, {cx0 + w * 0.08, h * 0.15},
               {cx1 - w * 0.08, h * 0.15}, {cx1, h * 0.2}, {cx1 + w * 0.06, static_cast<double>(h)}},
              rgb(0x4a5656));
    Rng rng(13);
    // Short translucent strokes serve as cracks in the rock. Their seed is constant, so the cliff
    // does not shimmer between frames.
    for (int i = 0; i < 60; ++i) {
        const double x = rng.range(cx0, cx1), y = rng.range(h * 0.18, h * 0.9);
        c.rect(static_cast<int>(x), static_cast<int>(y), rng.range(4, 14), 2, withAlpha(rgb(0x36403f), 200));
    }
    // The grass lip is painted after the cracks because some of those start at 18% of the height,
    // inside the lip, and would otherwise run across the grass.
    c.polygon({{cx0, h * 0.2}, {cx0 + w * 0.08, h * 0.15}, {cx1 - w * 0.08, h * 0.15}, {cx1, h * 0.2},
               {cx1 - w * 0.02, h * 0.22}, {cx0 + w * 0.02, h * 0.22}},
              rgb(0x4f8a3a));
    // The falling water: streaks that move down frame by frame.
    const int fx0 = static_cast<int>(w * 0.41), fx1 = static_cast<int>(w * 0.59);
    const int fy0 = static_cast<int>(h * 0.17), fy1 = static_cast<int>(h * 0.86);
    // The arithmetic is whole-number, left to right, so the shift is a multiple of 4 pixels and
    // stays below 96. Frame 1 of 8 gives 24 / 8 = 3, times 4 = 12 pixels. A single-frame picture
    // skips the division and stays at 0.
    const int shift = frames > 1 ? frame * 24 / frames * 4 : 0;
    for (int x = fx0; x < fx1; ++x) {
        // Each column has its own generator, seeded by x alone, so its phase and streak length are
        // the same in every frame and the shift is the one thing that moves. A seed that included
        // the frame would turn the fall into flicker.
        Rng col(static_cast<std::uint64_t>(x * 7 + 3));
        const double phase = col.range(0.0, 60.0);
        const double period = col.range(18.0, 40.0);
        for (int y = fy0; y < fy1; ++y) {
            // Subtracting the shift moves the pattern down: what was at row y in frame 0 appears
            // at y + shift. The sine, from -1 to 1, is brought to 0 to 1 below because it serves
            // as the mixing share.
            const double v = std::sin((y - shift + phase) * 2 * kPi / period);
            const Color base = mix(rgb(0x78c0e0), rgb(0xd8f0f8), 0.5 + 0.5 * v);
            c.set(x, y, (x == fx0 || x == fx1 - 1) ? rgb(0x5aa0c8) : base);
        }
    }
    c.rect(fx0 - 4, fy0, fx1 - fx0 + 8, 4, pal::white);
    // The pool and its mist.
    c.vgradient(0, static_cast<int>(h * 0.8), w, h - static_cast<int>(h * 0.8), rgb(0x3f8fb8), rgb(0x1f4a70));
    // The start of each row of ripples depends on y so that they do not line up in columns. At a
    // height of 576 the rows at 472 and 481 start at x = 16 and x = 13. The fall itself ends lower
    // than the pool begins, so the two meet without a gap.
    for (int y = static_cast<int>(h * 0.82); y < h; y += 9)
        for (int x = (y * 13) % 40; x < w; x += 70) c.hline(x, x + 18, y, withAlpha(pal::white, 60));
    // Spray where the water lands: many faint puffs, densest at the foot of the fall.
    Rng spray(14);
    for (int i = 0; i < 140; ++i) {
        // One draw of u sets both place and size: puffs at the middle get 1.2 times their radius,
        // those at the rim 0.2 times. The alpha of 22 is hardly visible alone and builds up where
        // puffs overlap.
        const double u = spray.range(-1.0, 1.0);
        const double x = w * 0.5 + u * w * 0.14, y = h * 0.8 + spray.range(-0.04, 0.05) * h;
        c.disc(x, y, w * spray.range(0.006, 0.02) * (1.2 - std::abs(u)), withAlpha(pal::white, 22));
    }
    // Trees at both sides.
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < 4; ++i) {
            // The left group stands between 2% and 20% of the width and the right one between 80%
            // and 98%, which leaves the cliff and the fall in view.
            const double x = side ? w * (0.8 + 0.06 * i) : w * (0.02 + 0.06 * i);
            const double y = h * (0.5 + 0.04 * (i % 2));
            c.rect(static_cast<int>(x) - 3, static_cast<int>(y), 6, h / 3, rgb(0x3a2a22));
            c.disc(x, y, w * 0.045, rgb(0x2f5a34));
            c.disc(x - w * 0.015, y - h * 0.02, w * 0.03, rgb(0x3f7040));
        }
    vignette(c, 0.5);
}

// The hue changes the seed of the brick shades and nothing else here; the colours of the tomb are
// fixed.
void tomb(Canvas& c, int frame, int frames, int hue) {
    const int w = c.width(), h = c.height();
    c.clear(rgb(0x231a28));
    Rng rng(21 + static_cast<std::uint64_t>(hue));
    // The minimum of 6 matters for more than looks: for a picture under 24 rows the division gives
    // 0, and the row loop below would then never reach h. It also keeps the inset brick height, bh
    // - 2, positive.
    const int bh = std::max(6, h / 24), bw = bh * 2;
    for (int row = 0; row * bh < h; ++row)
        for (int col = -1; col * bw < w; ++col) {
            // Odd rows move right by half a brick, and column -1 fills the hole this leaves at the
            // left edge. With 48-pixel bricks an odd row starts at -48 + 24 = -24.
            const int x = col * bw + (row % 2) * bw / 2, y = row * bh;
            const Color base = mix(rgb(0x463648), rgb(0x54404c), rng.unit());
            // The inset of one pixel on each side lets the dark clear colour show through as
            // mortar.
            c.rect(x + 1, y + 1, bw - 2, bh - 2, base);
            c.rect(x + 1, y + 1, bw - 2, 1, shade(base, 1.15));
        }
    // Alcoves with urns and skulls.
    for (int i = 0; i < 4; ++i) {
        const double ax = w * (0.2 + 0.2 * i), ay = h * 0.3, aw = w * 0.07, ah = h * 0.2;
        c.rect(static_cast<int>(ax - aw / 2), static_cast<int>(ay), static_cast<int>(aw), static_cast<int>(ah), rgb(0x140e18));
        // A disc centred on the top edge of the niche, with half its width as radius, rounds it
        // into an arch. Skulls then go into the odd niches and urns into the even ones.
        c.disc(ax, ay, aw / 2, rgb(0x140e18));
        if (i % 2) {
            c.disc(ax, ay + ah * 0.75, aw * 0.22, rgb(0xc8bca0));
            c.rect(static_cast<int>(ax - aw * 0.1), static_cast<int>(ay + ah * 0.72), static_cast<int>(aw * 0.08) + 1, 2, pal::ink);
            c.rect(static_cast<int>(ax + aw * 0.04), static_cast<int>(ay + ah * 0.72), static_cast<int>(aw * 0.08) + 1, 2, pal::ink);
        } else {
            c.ellipse(ax, ay + ah * 0.78, aw * 0.2, ah * 0.2, rgb(0x8a5a3a));
            c.rect(static_cast<int>(ax - aw * 0.12), static_cast<int>(ay + ah * 0.52), static_cast<int>(aw * 0.24), 3, rgb(0x6a4430));
        }
    }
    // Pillars with torches.
    const int flick = frames > 1 ? frame % 3 : 0;
    for (double px : {0.1, 0.9}) {
        const int x = static_cast<int>(w * px);
        c.rect(x - w / 40, 0, w / 20, h, rgb(0x5e4c5a));
        c.rect(x - w / 40, 0, w / 80, h, rgb(0x6e5c6a));
        c.rect(x - w / 32, static_cast<int>(h * 0.18), w / 16, h / 40, rgb(0x6e5c6a));
        const double ty = h * 0.4;
        // The halo lies over the pillar but under the bracket and flame, so it lights the stone
        // without washing out the torch.
        glow(c, x, ty, w * 0.16, rgb(0xff9a40), 0.6);
        c.rect(x - 4, static_cast<int>(ty), 8, h / 24, rgb(0x3a2a22));
        c.rect(x - 6, static_cast<int>(ty), 12, 3, rgb(0x5a4030));
        // The centre rises by flick while the vertical radius grows by the same amount, so the
        // foot of the flame stays at ty + 6 and its tip climbs two pixels for each step, from ty -
        // 20 to ty - 24.
        c.ellipse(x, ty - 7 - flick, 7, 13 + flick, pal::orange);
        c.ellipse(x, ty - 4, 4, 8, pal::gold);
        c.ellipse(x, ty - 2, 2, 4, pal::white);
    }
    // Cobwebs in the top corners.
    for (int side = 0; side < 2; ++side) {
        // One set of angles serves both corners; dir mirrors the horizontal part for the right
        // one.
        const int ox = side ? w - 1 : 0, dir = side ? -1 : 1;
        for (int i = 0; i < 5; ++i) {
            const double a = i * kPi / 8;
            c.line(ox, 0, ox + dir * static_cast<int>(std::cos(a) * w * 0.12), static_cast<int>(std::sin(a) * w * 0.12),
                   withAlpha(pal::mist, 90));
        }
        // The threads are straight chords between neighbouring spokes, 20 pixels apart. At a width
        // of 832 the spokes are about 99 long, so the threads lie at 20, 40, 60 and 80.
        for (int r = 20; r < w * 0.12; r += 20)
            for (int i = 0; i < 4; ++i) {
                const double a0 = i * kPi / 8, a1 = (i + 1) * kPi / 8;
                c.line(ox + dir * static_cast<int>(std::cos(a0) * r), static_cast<int>(std::sin(a0) * r),
                       ox + dir * static_cast<int>(std::cos(a1) * r), static_cast<int>(std::sin(a1) * r),
                       withAlpha(pal::mist, 70));
            }
    }
    vignette(c, 0.9);
}

void future(Canvas& c, int frame, int frames) {
    const int w = c.width(), h = c.height();
    const int horizon = static_cast<int>(h * 0.62);
    c.vgradient(0, 0, w, horizon, rgb(0x0b0a24), rgb(0x5a2478));
    c.rect(0, horizon, w, h - horizon, rgb(0x120a26));
    // The stars go in before the planet and skyline, which simply cover those behind them. At 832
    // by 576 this asks for 191 stars.
    stars(c, w * h / 2500, h * 0.5, 31);
    // Ringed planet.
    const double px = w * 0.76, py = h * 0.2, pr = w * 0.09;
    // The ring is drawn in two parts to pass around the planet: this ellipse before the disc, so
    // the disc hides its middle, and the thin bar after it as the part in front.
    c.ellipse(px, py, pr * 1.9, pr * 0.35, withAlpha(rgb(0xd8a0f0), 120));
    c.disc(px, py, pr, rgb(0x6a58d0));
    c.disc(px - pr * 0.25, py - pr * 0.25, pr * 0.7, withAlpha(rgb(0x8a78e8), 180));
    c.rect(static_cast<int>(px - pr * 1.9), static_cast<int>(py), static_cast<int>(pr * 3.8), 2, withAlpha(rgb(0xf0c8ff), 150));
    // Skyline with lit windows.
    Rng rng(33);
    const int blink = frames > 1 ? frame : 0;
    // The loop has no step of its own; x moves on at the end of the body by the building's random
    // width and gap. Starting at -10 lets the first building run off the left edge instead of
    // beginning exactly on it.
    for (int x = -10; x < w;) {
        const int bw = rng.range(w / 30, w / 12);
        const int top = horizon - rng.range(h / 10, h * 4 / 10);
        const Color body = mix(rgb(0x17123a), rgb(0x241c4c), rng.unit());
        c.rect(x, top, bw, horizon - top, body);
        c.rect(x, top, 2, horizon - top, shade(body, 1.2));
        if (rng.unit() < 0.3) c.rect(x + bw / 2, top - h / 30, 2, h / 30, body);
        for (int wy = top + 6; wy < horizon - 6; wy += 9)
            for (int wx = x + 4; wx < x + bw - 4; wx += 7) {
                // A number is drawn for each window, lit or not, before the blink test. That keeps
                // the sequence the same in every frame, so the buildings and the choice of lit
                // windows do not change when a single window goes dark.
                const double r = rng.unit();
                // About 35% of windows are lit, and of those a few go dark for a frame. A window
                // with wx + wy = 480 is dark in frame 1, where 480 + 5 = 485 is 5 times 97. The
                // thresholds below then split the lit ones: under 0.12 cyan, under 0.22 pink, the
                // rest yellow.
                if (r < 0.35 && !((wx + wy + blink * 5) % 97 == 0)) {
                    const Color lit = r < 0.12 ? pal::cyan : r < 0.22 ? rgb(0xff6ad8) : rgb(0xffd870);
                    c.rect(wx, wy, 3, 4, withAlpha(lit, 200));
                }
            }
        x += bw + rng.range(0, w / 60);
    }
    // Neon grid floor.
    c.rect(0, horizon, w, 2, rgb(0xff5ad0));
    glow(c, w / 2.0, horizon, w * 0.3, rgb(0xff5ad0), 0.15);
    for (int i = 1; i < 14; ++i) {
        const int y = horizon + static_cast<int>((h - horizon) * std::pow(i / 13.0, 1.8));
        c.hline(0, w - 1, y, withAlpha(rgb(0xb04ad8), 150));
    }
    // The lines fan out from the centre: neighbours are w / 60 apart at the horizon and w / 8 at
    // the bottom, about 13 and 104 pixels at a width of 832. The outer ones leave through the
    // sides, so the corners are covered too.
    for (int i = -12; i <= 12; ++i)
        c.line(w / 2 + i * w / 60, horizon, w / 2 + i * w / 8, h, withAlpha(rgb(0x40c8e8), 120));
    vignette(c, 0.5);
}

// Takes no frame, so this backdrop is the same picture in each frame of an animation.
void pyramid(Canvas& c) {
    const int w = c.width(), h = c.height();
    const int horizon = static_cast<int>(h * 0.6);
    // The two gradients share the colour where they meet at horizon / 2; changing one of the pair
    // without the other would draw a visible seam across the sky.
    c.vgradient(0, 0, w, horizon / 2, rgb(0x2e2a6a), rgb(0xc85a7a));
    c.vgradient(0, horizon / 2, w, horizon - horizon / 2, rgb(0xc85a7a), rgb(0xffb25a));
    c.rect(0, horizon, w, h - horizon, rgb(0xe0b070));
    stars(c, w * h / 9000, h * 0.18, 41);
    // The setting sun, striped.
    const double sx = w * 0.55, sy = h * 0.5, sr = w * 0.13;
    glow(c, sx, sy, sr * 1.8, rgb(0xffd080), 0.3);
    c.disc(sx, sy, sr, rgb(0xffd860));
    // The bands start at the sun's centre and thicken downwards from 1 to 6 pixels, so the disc
    // seems to dissolve towards the horizon.
    for (int i = 0; i < 6; ++i) {
        const int y = static_cast<int>(sy + i * sr * 0.16);
        c.rect(static_cast<int>(sx - sr), y, static_cast<int>(2 * sr), 1 + i, rgb(0xf49a5a));
    }
    // Pyramids.
    auto pyr = [&](double cx, double base, double half, double height) {
        // The left face is light and the right one dark, meeting on the vertical axis, as if lit
        // from the left.
        c.polygon({{cx - half, base}, {cx, base - height}, {cx, base}}, rgb(0xc88a50));
        c.polygon({{cx, base - height}, {cx + half, base}, {cx, base}}, rgb(0x8a5a44));
        for (int i = 1; i < 10; ++i) {
            // Width shrinks in step with height, so each course ends on the sloping sides: course
            // 5 of 10 lies at half height and is half as wide as the base.
            const double y = base - height * i / 10.0, hw = half * (1.0 - i / 10.0);
            c.hline(static_cast<int>(cx - hw), static_cast<int>(cx + hw), static_cast<int>(y), withAlpha(pal::ink, 50));
        }
    };
    pyr(w * 0.26, horizon + h * 0.02, w * 0.2, h * 0.3);
    pyr(w * 0.78, horizon + h * 0.01, w * 0.12, h * 0.18);
    pyr(w * 0.6, horizon + h * 0.015, w * 0.06, h * 0.09);
    // The dunes come after the pyramids, each lower and darker than the one before, so they pass
    // in front of what stands behind them.
    ridge(c, horizon + h * 0.04, h * 0.025, 1.5, 42, rgb(0xd8a860));
    ridge(c, horizon + h * 0.12, h * 0.03, 2.2, 43, rgb(0xc08f50));
    ridge(c, horizon + h * 0.22, h * 0.03, 1.1, 44, rgb(0xa87640));
    // Palms: a leaning trunk and drooping fronds.
    for (double px : {0.07, 0.93}) {
        // The sign of lean bends both palms towards the middle of the picture.
        const double x = w * px, y = horizon + h * 0.14, lean = px < 0.5 ? 1.0 : -1.0;
        double tx = x, ty = y;
        for (int i = 0; i < 14; ++i) {
            // The sine rises to nearly 1 over the 14 joints, so the trunk leans quickly at first
            // and then straightens, ending about 8 pixels to the side. tx and ty keep the last
            // joint after the loop; the fronds grow from there.
            const double nx = x + lean * 8 * std::sin(i * 0.12), ny = y - i * h * 0.016;
            c.line(static_cast<int>(tx), static_cast<int>(ty), static_cast<int>(nx), static_cast<int>(ny),
                   i % 2 ? rgb(0x5a3a24) : rgb(0x4a3020), 5);
            tx = nx;
            ty = ny;
        }
        for (int i = 0; i < 7; ++i) {
            // The seven angles run from 0.05 to 0.95 of a half circle. The upright frond has its
            // tip level with the crown, while the outer two end about 3% of the height below it.
            // The midpoints are lifted above both ends, which gives the droop.
            const double a = kPi * (0.05 + 0.9 * i / 6.0);
            const double ex = tx + std::cos(a) * w * 0.065, ey = ty - std::sin(a) * h * 0.035 + h * 0.035;
            const double mx = tx + std::cos(a) * w * 0.035, my = ty - std::sin(a) * h * 0.05;
            c.polygon({{tx, ty - 2}, {mx, my - 3}, {ex, ey}, {mx, my + 3}, {tx, ty + 2}}, i % 2 ? rgb(0x2f5a30) : rgb(0x24482a));
        }
    }
    vignette(c, 0.4);
}

void castle(Canvas& c, int frame, int frames) {
    const int w = c.width(), h = c.height();
    c.vgradient(0, 0, w, h, rgb(0x0e1434), rgb(0x4a5a8a));
    stars(c, w * h / 2200, h * 0.6, 51);
    const double mx = w * 0.8, my = h * 0.18, mr = w * 0.06;
    glow(c, mx, my, mr * 3, rgb(0xd8e0ff), 0.25);
    c.disc(mx, my, mr, rgb(0xf0ecd0));
    c.disc(mx - mr * 0.3, my - mr * 0.2, mr * 0.2, rgb(0xd0ccb0));
    c.disc(mx + mr * 0.35, my + mr * 0.3, mr * 0.15, rgb(0xd0ccb0));
    for (int i = 0; i < 4; ++i)
        c.ellipse(w * (0.15 + 0.22 * i), h * (0.25 + 0.06 * (i % 2)), w * 0.1, h * 0.025, withAlpha(rgb(0x8a9ac8), 60));
    // These hills are painted before the castle so that it stands in front of them; the darker
    // ridge near the end hides the feet of its wall, towers and gate.
    ridge(c, h * 0.66, h * 0.04, 1.2, 52, rgb(0x222a4e));
    // The castle: curtain wall, towers with battlements and pointed roofs.
    const Color wall = rgb(0x262c52), lit = rgb(0xffd070);
    const int wallTop = static_cast<int>(h * 0.5);
    c.rect(static_cast<int>(w * 0.2), wallTop, static_cast<int>(w * 0.6), h - wallTop, wall);
    // Blocks 9 wide at steps of 16 leave gaps of 7 for the battlements.
    for (int x = static_cast<int>(w * 0.2); x < w * 0.8; x += 16) c.rect(x, wallTop - 8, 9, 8, wall);
    const int flick = frames > 1 ? frame : 0;
    auto tower = [&](double cx, double tw, double top) {
        // cx is the tower's centre and top the height of its wall; the roof rises another 1.3
        // tower widths above that and the flagpole 10 pixels more.
        const int x0 = static_cast<int>(cx - tw / 2);
        c.rect(x0, static_cast<int>(top), static_cast<int>(tw), h - static_cast<int>(top), shade(wall, 1.1));
        c.polygon({{cx - tw * 0.65, top}, {cx, top - tw * 1.3}, {cx + tw * 0.65, top}}, rgb(0x3a2a4a));
        c.line(static_cast<int>(cx), static_cast<int>(top - tw * 1.3), static_cast<int>(cx), static_cast<int>(top - tw * 1.3 - 10), pal::stone);
        c.rect(static_cast<int>(cx), static_cast<int>(top - tw * 1.3 - 10), 7, 4, pal::p2);
        for (int i = 0; i < 3; ++i) {
            const int wy = static_cast<int>(top + tw * 0.4 + i * tw * 0.9);
            // Windows this low would disappear behind the front ridge, which lies around 86% of
            // the height.
            if (wy > h * 0.85) break;
            // In frame 0 all the windows are lit. Frame 1 darkens the lowest of the three (2 + 1 =
            // 3), frame 2 the middle and frame 3 the top one, and frame 4 starts over.
            c.rect(static_cast<int>(cx - 2), wy, 5, 8, (i + flick) % 4 == 3 ? rgb(0x40406a) : lit);
        }
    };
    tower(w * 0.22, w * 0.07, h * 0.36);
    tower(w * 0.78, w * 0.07, h * 0.36);
    tower(w * 0.5, w * 0.1, h * 0.26);
    tower(w * 0.36, w * 0.05, h * 0.42);
    tower(w * 0.64, w * 0.05, h * 0.42);
    c.rect(static_cast<int>(w * 0.47), static_cast<int>(h * 0.72), static_cast<int>(w * 0.06), static_cast<int>(h * 0.28), rgb(0x140e20));
    c.disc(w * 0.5, h * 0.72, w * 0.03, rgb(0x140e20));
    ridge(c, h * 0.86, h * 0.03, 1.7, 53, rgb(0x151a30));
    // Bats.
    Rng rng(54);
    // The bats keep their places between frames, as their generator is seeded by a constant.
    for (int i = 0; i < 6; ++i) {
        const int x = rng.range(w / 10, w * 9 / 10), y = rng.range(h / 10, h * 4 / 10);
        c.line(x - 4, y - 2, x, y, pal::ink);
        c.line(x, y, x + 4, y - 2, pal::ink);
    }
    vignette(c, 0.5);
}

void cavern(Canvas& c, int hue) {
    const int w = c.width(), h = c.height();
    static const Color kCrystal[4] = {pal::cyan, rgb(0x7af070), rgb(0xf070d8), rgb(0xffb040)};
    // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
    // again: hue -1 becomes 3 rather than an index before the array. tileColors uses the same
    // formula and the same four colours, so crystals on tiles match the backdrop of the same hue.
    // Change both together.
    const Color crystal = kCrystal[((hue % 4) + 4) % 4];
    c.vgradient(0, 0, w, h, rgb(0x1a1822), rgb(0x2c2634));
    ridge(c, h * 0.45, h * 0.08, 2.0, 61 + static_cast<std::uint64_t>(hue), rgb(0x25212e));
    Rng rng(62 + static_cast<std::uint64_t>(hue));
    for (int i = 0; i < 18; ++i) {
        const double x = rng.range(0.0, 1.0) * w, len = rng.range(0.05, 0.22) * h, half = rng.range(8.0, 22.0);
        c.polygon({{x - half, 0}, {x + half, 0}, {x, len}}, rgb(0x3a3444));
        // A narrower, shorter and lighter sliver on the left of each stalactite makes it look
        // round.
        c.polygon({{x - half * 0.4, 0}, {x, 0}, {x - half * 0.1, len * 0.8}}, rgb(0x4a4454));
    }
    for (int i = 0; i < 7; ++i) {
        const double x = rng.range(0.05, 0.95) * w, y = rng.range(0.55, 0.8) * h;
        glow(c, x, y, w * 0.06, crystal, 0.25);
        for (int k = 0; k < 3; ++k) {
            const double cx = x + (k - 1) * 9, ch = rng.range(14.0, 30.0);
            // The dark shape is the whole crystal and the light one covers its left half, so the
            // order of these two polygons matters.
            c.polygon({{cx - 5, y + 6}, {cx, y - ch}, {cx + 5, y + 6}}, shade(crystal, 0.8));
            c.polygon({{cx - 5, y + 6}, {cx, y - ch}, {cx, y + 6}}, shade(crystal, 1.2));
        }
    }
    vignette(c, 0.8);
}

// ---- front-end screens -------------------------------------------------------------------

struct Layout {
    // Converts positions given for an 832 by 576 stage to the real canvas, one factor per
    // direction. On a canvas 416 wide, x(276) is 138. Fractions are cut off, and widths and
    // heights are converted with the same functions as positions.
    double sx, sy;
    int x(double v) const { return static_cast<int>(v * sx); }
    int y(double v) const { return static_cast<int>(v * sy); }
};

// cx is the middle of the text and top its upper edge. The width is known only once the text is
// rendered, so it gets a canvas of its own first.
void text(Canvas& c, const std::string& s, int cx, int top, const TextStyle& st) {
    Canvas t = renderText(s, st);
    c.blit(t, cx - t.width() / 2, top);
}

TextStyle heading(int size) {
    TextStyle st;
    st.size = size;
    st.fill = rgb(0xfff3b0);
    st.fillBottom = rgb(0xffa62b);
    st.outline = pal::ink;
    // The outline grows with the letters, 2 pixels at size 44 and 3 at size 70, and never falls
    // below 1 at small sizes.
    st.outlinePx = std::max(1, size / 18);
    st.shadow = withAlpha(pal::ink, 160);
    return st;
}

TextStyle plain(int size, Color fill = pal::white) {
    TextStyle st;
    st.size = size;
    st.face = Face::Bold;
    st.fill = fill;
    st.outline = pal::ink;
    st.outlinePx = 1;
    return st;
}

// alpha applies to the filling alone; the border keeps its own value so that even a faint panel
// has a clear edge.
void panel(Canvas& c, int x, int y, int w, int h, std::uint8_t alpha = 170) {
    c.bevelBox(x, y, w, h, withAlpha(pal::night, alpha), withAlpha(pal::steel, 220), 4);
}

void logo(Canvas& c, int cx, int top, int size) {
    TextStyle st = heading(size);
    // Replaces the outline that heading chose: 5 pixels instead of 6 at size 120, but at least 2
    // at small sizes.
    st.outlinePx = std::max(2, size / 24);
    Canvas t = renderText("TARVEX", st);
    c.blit(t, cx - t.width() / 2, top);
    TextStyle sub = plain(std::max(8, size / 4), pal::bone);
    Canvas s = renderText("0 2 2 9 1 6", sub);
    // The second line hangs from the rendered height of the first, which may differ from the
    // nominal size, and so the two do not collide when the font or outline changes.
    c.blit(s, cx - s.width() / 2, top + t.height() + size / 12);
}

void keycap(Canvas& c, int x, int y, const std::string& key, Color tint) {
    // Counts characters instead of bytes by skipping UTF-8 continuation bytes, whose top two bits
    // are 10. An arrow takes three bytes but counts as one. Using key.size() would make its cap 47
    // wide instead of the minimum 30.
    const auto glyphs = std::count_if(key.begin(), key.end(), [](char ch) { return (ch & 0xC0) != 0x80; });
    const int w = std::max(30, static_cast<int>(glyphs) * 11 + 14), h = 28;
    c.bevelBox(x - w / 2, y, w, h, pal::bone, pal::ink, 3);
    c.rect(x - w / 2 + 2, y + h - 5, w - 4, 3, shade(pal::bone, 0.7));
    c.rect(x - w / 2 + 2, y + 2, w - 4, 1, tint);
    TextStyle st;
    st.size = 15;
    st.fill = pal::ink;
    Canvas t = renderText(key, st);
    // The 4 taken from the height leaves out the shaded lip at the bottom, so the letter is
    // centred on the face of the key.
    c.blit(t, x - t.width() / 2, y + (h - 4 - t.height()) / 2);
}

// The key table of the controls and tutorial screens.
void controlTable(Canvas& c, const Layout& L, int top) {
    struct Row { const char* action; std::vector<std::string> p1, p2; };
    const Row rows[] = {
        {"MOVE", {"\u2190", "\u2192"}, {"A", "D"}},
        {"JUMP", {"\u2191"}, {"W"}},
        {"DROP DOWN", {"\u2193"}, {"S"}},
        {"FIRE", {"L"}, {"F"}},
        {"GRENADE", {"O"}, {"C"}},
    };
    // The columns follow the canvas width, but row spacing and text sizes below are plain pixels.
    // top is already in canvas pixels; the callers convert it.
    const int colAction = L.x(230), colP1 = L.x(450), colP2 = L.x(640);
    text(c, "PLAYER 1", colP1, top, plain(18, pal::p1Light));
    text(c, "PLAYER 2", colP2, top, plain(18, pal::p2Light));
    int y = top + 40;
    for (const Row& r : rows) {
        Canvas a = renderText(r.action, plain(17, pal::bone));
        c.blit(a, colAction - a.width() / 2, y + 5);
        for (int side = 0; side < 2; ++side) {
            const auto& keys = side ? r.p2 : r.p1;
            const int cx = side ? colP2 : colP1;
            for (size_t k = 0; k < keys.size(); ++k) {
                // Spreads the keys around the column's centre at steps of 40: two keys land at -20
                // and +20, a single one at 0. Dividing by 2.0 turns the sum into a double; in
                // unsigned arithmetic the first offset would wrap instead of going negative.
                const int kx = cx + static_cast<int>((k - (keys.size() - 1) / 2.0) * 40);
                keycap(c, kx, y, keys[k], side ? pal::p2 : pal::p1);
            }
        }
        y += 42;
    }
}

void frontEnd(Canvas& c, const BackgroundLook& look, int frame, int frames) {
    const int w = c.width(), h = c.height();
    const Layout L{w / 832.0, h / 576.0};
    c.blit(drawThemeBackdrop(look.theme, look.hue, w, h, frame, frames), 0, 0);
    // A dark film over the backdrop keeps text readable. The splash screen gets a thinner one
    // because it shows little besides the logo.
    c.rect(0, 0, w, h, withAlpha(rgb(0x0c0a18), look.screen == Screen::Splash ? 70 : 130));
    switch (look.screen) {
    case Screen::Splash:
        // Text sizes follow the vertical scale, with a lower limit so that letters do not vanish
        // on a small canvas.
        logo(c, w / 2, L.y(150), std::max(12, L.y(120)));
        break;
    case Screen::Start:
        logo(c, w / 2, L.y(100), std::max(12, L.y(96)));
        text(c, "PRESS ANY KEY", w / 2, L.y(400), plain(std::max(8, L.y(30))));
        break;
    case Screen::Menu:
        logo(c, w / 2, L.y(26), std::max(12, L.y(70)));
        panel(c, L.x(276), L.y(168), L.x(280), L.y(336));
        break;
    case Screen::Options:
        text(c, "OPTIONS", w / 2, L.y(60), heading(std::max(10, L.y(44))));
        panel(c, L.x(150), L.y(200), L.x(532), L.y(190));
        for (int cy : {242, 336}) {
            c.rect(L.x(382), L.y(cy) - 4, L.x(110), 8, pal::ink);
            c.rect(L.x(383), L.y(cy) - 3, L.x(108), 6, rgb(0x141020));
            // Ticks stand 10 units apart from 387 to 487, longer at 0, 5 and 10. The groove
            // extends 5 units past both ends, and the two numbers below sit under the first and
            // last tick, so these positions have to move together.
            for (int v = 0; v <= 10; ++v) {
                const int tx = L.x(387 + 10 * v);
                c.vline(tx, L.y(cy) - (v % 5 == 0 ? 12 : 8), L.y(cy) - 6, pal::mist);
            }
            text(c, "0", L.x(387), L.y(cy) + 8, plain(11, pal::mist));
            text(c, "10", L.x(487), L.y(cy) + 8, plain(11, pal::mist));
        }
        break;
    case Screen::Controls:
        text(c, "CONTROLS", w / 2, L.y(40), heading(std::max(10, L.y(44))));
        panel(c, L.x(120), L.y(120), L.x(592), L.y(300));
        controlTable(c, L, L.y(135));
        text(c, "ESC leaves a match", w / 2, L.y(432), plain(15, pal::bone));
        text(c, "Gamepad: d-pad moves, jumps and drops - bottom button fires - right button throws",
             w / 2, L.y(458), plain(12, pal::mist));
        break;
    case Screen::Credits:
        text(c, "CREDITS", w / 2, L.y(60), heading(std::max(10, L.y(44))));
        panel(c, L.x(230), L.y(165), L.x(420), L.y(245));
        break;
    case Screen::Scores:
        text(c, "SCORES", w / 2, L.y(50), heading(std::max(10, L.y(40))));
        panel(c, L.x(170), L.y(120), L.x(540), L.y(180));
        // The rule is inset 15 units from both sides of the panel above, which spans 170 to 710.
        c.hline(L.x(185), L.x(695), L.y(166), withAlpha(pal::steel, 220));
        break;
    case Screen::Selection:
    case Screen::SelectionSingle: {
        // Both selection screens share one layout. The single-player one relabels the right column
        // and leaves out the panels that belong to player 2.
        const bool single = look.screen == Screen::SelectionSingle;
        panel(c, L.x(266), L.y(22), L.x(300), L.y(32), 200);   // behind "Scene Selection"
        panel(c, L.x(284), L.y(62), L.x(264), L.y(184), 210);  // the level picture
        panel(c, L.x(316), L.y(254), L.x(200), L.y(32), 200);  // the level's name
        text(c, "PLAYER 1", L.x(214), L.y(282), plain(16, pal::p1Light));
        text(c, single ? "CPU TEMPER" : "PLAYER 2", single ? L.x(620) : L.x(617), L.y(282),
             plain(16, single ? pal::bone : pal::p2Light));
        panel(c, L.x(154), L.y(303), L.x(120), L.y(90), 150);
        if (!single) panel(c, L.x(557), L.y(303), L.x(120), L.y(90), 150);
        panel(c, L.x(376), L.y(386), L.x(68), L.y(44), 150);  // the lives row and its "lives" label
        if (!single) {
            panel(c, L.x(6), L.y(434), L.x(246), L.y(104), 150);
            panel(c, L.x(582), L.y(434), L.x(246), L.y(104), 150);
        }
        break;
    }
    case Screen::Tutorial:
        text(c, "HOW TO PLAY", w / 2, L.y(30), heading(std::max(10, L.y(40))));
        panel(c, L.x(120), L.y(100), L.x(592), L.y(300));
        controlTable(c, L, L.y(115));
        text(c, "Crates give ammo, grenades and a new weapon. Health boxes heal.", w / 2, L.y(412),
             plain(14, pal::bone));
        // On this screen the hue doubles as a switch for the closing line: zero gives the text
        // about the computer, anything else the one about a rival. It is still passed to the
        // backdrop as well.
        text(c, look.hue ? "Outgun your rival - the last fighter standing wins!"
                         : "Beat the computer, or hold out against the monster hordes!",
             w / 2, L.y(436), plain(14, pal::bone));
        break;
    // Arenas are dealt with in drawBackground before this function is reached, so in practice this
    // leaves a spare screen with its dimmed backdrop and nothing on it.
    case Screen::Arena:
    case Screen::Spare:
        break;
    }
}

// ---- tiles -----------------------------------------------------------------------------

struct TileColors {
    Color body, top, accent;
};

// The hue matters for the cavern alone, where it picks the crystal colour.
TileColors tileColors(Theme theme, int hue) {
    switch (theme) {
    case Theme::Waterfall: return {rgb(0x6e6a5a), pal::leaf, rgb(0x4f7a8a)};
    case Theme::Tomb: return {rgb(0x6a5060), rgb(0x8a7080), rgb(0xc8bca0)};
    case Theme::Future: return {rgb(0x4a5274), pal::cyan, rgb(0xffcc30)};
    case Theme::Pyramid: return {rgb(0xe6b866), rgb(0xf8dc98), rgb(0x3a6ad0)};
    case Theme::Castle: return {rgb(0x767e90), rgb(0x9aa2b4), pal::moss};
    case Theme::Cavern: {
        static const Color kCrystal[4] = {pal::cyan, rgb(0x7af070), rgb(0xf070d8), rgb(0xffb040)};
        return {rgb(0x4e4858), rgb(0x625a6e), kCrystal[((hue % 4) + 4) % 4]};
    }
    }
    // Each listed theme has returned by now; this covers a value outside the enumeration.
    return {pal::stone, pal::mist, pal::gold};
}

// Draws bricks but not the mortar: the caller first fills the tile with a darker shade, which
// shows in the one-pixel gaps. It also shows in rows left over by the division: 3 rows in a tile
// 32 high are 10 each, leaving 2 at the bottom. Odd rows shift by half a brick, and k starts at -1
// to fill their left end.
void bricks(Canvas& c, Color body, int rows, std::uint64_t seed) {
    const int w = c.width(), h = c.height();
    Rng rng(seed);
    const int bh = h / rows;
    for (int r = 0; r < rows; ++r) {
        const int bw = w / 2;
        for (int k = -1; k < 3; ++k) {
            const int x = k * bw + (r % 2) * bw / 2, y = r * bh;
            const Color b = mix(shade(body, 0.9), shade(body, 1.08), rng.unit());
            c.rect(x + 1, y + 1, bw - 1, bh - 1, b);
            c.rect(x + 1, y + 1, bw - 1, 1, shade(b, 1.2));
        }
    }
}

Canvas solidTile(Theme theme, int hue, int index, int w, int h) {
    Canvas c(w, h);
    const TileColors tc = tileColors(theme, hue);
    // The index goes into the seed, so tiles of the same variant still differ in their specks and
    // brick shades.
    Rng rng(static_cast<std::uint64_t>(static_cast<int>(theme) * 100 + index * 7 + hue));
    // Every fourth tile has the same role: 0 is a surface with a top layer, 1 a plain fill that is
    // darkened at the end, 2 and 3 are decorated. Index 5 is thus a fill block. Indexes are
    // expected to be 0 or more, since a negative remainder would match none of these.
    const int variant = index % 4;
    switch (theme) {
    case Theme::Waterfall:
    case Theme::Cavern: {
        c.rect(0, 0, w, h, tc.body);
        // One speck for every 24 pixels, 42 on a 32 by 32 tile, though some may fall on the same
        // spot.
        for (int i = 0; i < w * h / 24; ++i)
            c.set(rng.range(0, w - 1), rng.range(0, h - 1), rng.unit() < 0.5 ? shade(tc.body, 0.8) : shade(tc.body, 1.15));
        for (int i = 0; i < 3; ++i) {
            // The limits keep the pebble and its shadow, about 6 wide, inside the tile. They need
            // a tile of at least 10 by 10, or the ranges turn around.
            const int x = rng.range(2, w - 8), y = rng.range(4, h - 6);
            c.ellipse(x + 3, y + 2, 4, 2.5, shade(tc.body, 1.12));
            c.hline(x, x + 6, y + 4, shade(tc.body, 0.7));
        }
        if (variant == 0) {
            c.rect(0, 0, w, h / 5, theme == Theme::Waterfall ? tc.top : shade(tc.top, 1.1));
            c.rect(0, 0, w, 1, shade(tc.top, 1.3));
            // Blades of uneven length hang from the turf so that it does not end in a straight
            // line.
            for (int x = 1; x < w; x += 3) c.vline(x, h / 5, h / 5 + rng.range(0, 3), shade(tc.top, 0.8));
            if (theme == Theme::Cavern)
                for (int i = 0; i < 2; ++i) {
                    // The crystals grow up from the lower edge of the surface strip, because
                    // nothing can stick out above a tile. In a tile 32 high the base is at 6.4 and
                    // the tip at 0.4.
                    const double x = rng.range(4.0, w - 4.0);
                    c.polygon({{x - 2, h / 5.0}, {x, h / 5.0 - 6}, {x + 2, h / 5.0}}, tc.accent);
                }
        } else if (variant == 2) {
            for (int i = 0; i < 4; ++i) c.ellipse(rng.range(3.0, w - 3.0), rng.range(3.0, h - 3.0), 3, 2, theme == Theme::Waterfall ? pal::moss : withAlpha(tc.accent, 200));
        } else if (variant == 3) {
            c.rect(0, 0, w, h, withAlpha(tc.accent, 60));
        }
        break;
    }
    case Theme::Tomb:
        c.rect(0, 0, w, h, shade(tc.body, 0.6));
        bricks(c, tc.body, 2, rng.next());
        if (variant == 0) {
            c.rect(0, 0, w, h / 6, tc.top);
            c.rect(0, 0, w, 1, shade(tc.top, 1.3));
        } else if (variant == 2) {
            c.disc(w / 2.0, h / 2.0, w / 6.0, tc.accent);
            c.rect(w / 2 - w / 10, h / 2 - 1, w / 16 + 1, 2, pal::ink);
            c.rect(w / 2 + w / 30, h / 2 - 1, w / 16 + 1, 2, pal::ink);
        } else if (variant == 3) {
            // The crack enters and leaves at the same x, so it continues when two such tiles are
            // stacked.
            c.line(w / 3, 0, w / 2, h / 2, pal::ink);
            c.line(w / 2, h / 2, w / 3, h, pal::ink);
        }
        break;
    case Theme::Future:
        c.rect(0, 0, w, h, tc.body);
        c.frame(1, 1, w - 2, h - 2, shade(tc.body, 1.2));
        c.frame(0, 0, w, h, shade(tc.body, 0.6));
        // The first entry names std::pair so that the compiler can deduce the type of the list;
        // the bare braces after it do not tell it enough.
        for (auto [x, y] : {std::pair{3, 3}, {w - 4, 3}, {3, h - 4}, {w - 4, h - 4}}) c.set(x, y, pal::mist);
        if (variant == 0) {
            c.rect(0, 0, w, 3, tc.top);
            c.rect(0, 3, w, 1, withAlpha(tc.top, 120));
        } else if (variant == 1) {
            c.hline(2, w - 3, h / 2, shade(tc.body, 0.7));
        } else if (variant == 2) {
            for (int y = h / 4; y < h * 3 / 4; y += 3) c.hline(w / 4, w * 3 / 4, y, pal::ink);
        } else {
            // The diagonals start at -h so that the lower right ones are not the only ones drawn;
            // those from the left of the tile fill its upper left. They run across the border,
            // which is why the frame is drawn again afterwards.
            for (int x = -h; x < w; x += 8) c.line(x, h - 3, x + h - 6, 3, tc.accent, 3);
            c.frame(0, 0, w, h, shade(tc.body, 0.6));
        }
        break;
    case Theme::Pyramid:
        c.rect(0, 0, w, h, tc.body);
        // The upper half has its joint in the middle and the lower half at a quarter, so the
        // stones overlap like masonry.
        c.hline(0, w - 1, h / 2, shade(tc.body, 0.5));
        c.vline(w / 2, 0, h / 2, shade(tc.body, 0.5));
        c.vline(w / 4, h / 2, h - 1, shade(tc.body, 0.5));
        c.frame(0, 0, w, h, shade(tc.body, 0.55));
        for (int i = 0; i < w * h / 30; ++i) c.set(rng.range(0, w - 1), rng.range(0, h - 1), shade(tc.body, 1.1));
        if (variant == 0) {
            c.rect(0, 0, w, 3, tc.top);
        } else if (variant == 2) {
            // A carved eye.
            c.ellipse(w / 2.0, h * 0.72, w * 0.22, h * 0.1, shade(tc.body, 0.6));
            c.disc(w / 2.0, h * 0.72, h * 0.06, tc.accent);
        } else if (variant == 3) {
            c.line(w / 2, 0, w * 2 / 3, h, shade(tc.body, 0.55));
        }
        break;
    case Theme::Castle:
        c.rect(0, 0, w, h, shade(tc.body, 0.6));
        bricks(c, tc.body, 3, rng.next());
        if (variant == 0) {
            c.rect(0, 0, w, h / 8, tc.top);
            // The length of the tufts comes from x, not from the generator: x = 2, 9 and 16 give
            // 3, 1 and 2 pixels. Surface tiles therefore all have the same fringe.
            for (int x = 2; x < w; x += 7) c.rect(x, h / 8, 3, 1 + (x % 3), withAlpha(pal::moss, 200));
        } else if (variant == 2) {
            c.rect(w / 2 - 2, h / 5, 4, h * 3 / 5, pal::ink);
        } else if (variant == 3) {
            for (int i = 0; i < 5; ++i) c.ellipse(rng.range(2.0, w - 2.0), rng.range(h * 0.5, h - 2.0), 3, 2, pal::moss);
        }
        break;
    }
    // Fill blocks sit under a surface: a little darker, so the ground reads as depth.
    if (variant == 1) c.rect(0, 0, w, h, withAlpha(pal::ink, 45));
    // Every block: light top-left edge, dark bottom-right edge.
    c.rect(0, 0, w, 1, withAlpha(pal::white, 60));
    c.rect(0, h - 1, w, 1, withAlpha(pal::ink, 160));
    c.rect(w - 1, 0, 1, h, withAlpha(pal::ink, 90));
    return c;
}

// Tiles that are only drawn (no collision): hanging decorations.
Canvas decorTile(Theme theme, int hue, int index, int w, int h) {
    // The hue affects the cavern's colour alone, and the index affects only the waterfall and
    // cavern themes, which draw random lengths. The other four give the same picture for every
    // index.
    Canvas c(w, h);
    const TileColors tc = tileColors(theme, hue);
    Rng rng(static_cast<std::uint64_t>(900 + static_cast<int>(theme) * 10 + index));
    switch (theme) {
    case Theme::Waterfall:
        for (int i = 0; i < 4; ++i) {
            // Spreads four vines from 3 pixels inside the left edge to 3 inside the right: at a
            // width of 32 they hang at 3, 11, 20 and 29. The sine below sways them by up to 1.5
            // pixels, offset by i so that they do not run parallel.
            const int x = 3 + i * (w - 6) / 3, len = rng.range(h / 2, h - 2);
            for (int y = 0; y < len; ++y) c.set(x + static_cast<int>(std::sin(y * 0.4 + i) * 1.5), y, i % 2 ? pal::leaf : pal::moss);
            c.disc(x, len, 1.5, pal::leaf);
        }
        break;
    case Theme::Tomb:
        for (int i = 0; i < 5; ++i) c.line(0, 0, static_cast<int>(std::cos(i * 0.39) * w), static_cast<int>(std::sin(i * 0.39) * h), withAlpha(pal::mist, 150));
        for (int r = 8; r < w; r += 8) c.ring(0, 0, r, 1, withAlpha(pal::mist, 110));
        break;
    case Theme::Future:
        // The pipe spans the full width so that it carries on into a neighbouring tile of the same
        // kind.
        c.rect(0, h / 2 - 3, w, 6, rgb(0x5a6280));
        c.rect(0, h / 2 - 3, w, 1, pal::mist);
        c.rect(w / 2 - 3, h / 2 - 5, 6, 10, rgb(0x3a4060));
        c.set(w / 2, h / 2, pal::cyan);
        break;
    case Theme::Pyramid:
        c.rect(w / 4, 0, w / 2, h * 3 / 4, rgb(0xb04030));
        c.rect(w / 4, 0, w / 2, 2, pal::gold);
        // The triangle has the same colour and width as the cloth above it and starts where that
        // ends, which gives the banner its point. The castle banner repeats this shape.
        c.polygon({{w / 4.0, h * 0.75}, {w * 0.75, h * 0.75}, {w / 2.0, h * 0.95}}, rgb(0xb04030));
        c.disc(w / 2.0, h * 0.35, w * 0.1, tc.accent);
        break;
    case Theme::Castle:
        c.rect(w / 4, 0, w / 2, h * 3 / 4, pal::p1);
        c.rect(w / 4, 0, w / 2, 2, pal::gold);
        c.polygon({{w / 4.0, h * 0.75}, {w * 0.75, h * 0.75}, {w / 2.0, h * 0.95}}, pal::p1);
        c.disc(w / 2.0, h * 0.35, w * 0.1, pal::gold);
        break;
    case Theme::Cavern:
        for (int i = 0; i < 3; ++i) {
            const double x = w * (0.25 + 0.25 * i), len = rng.range(h * 0.4, h * 0.9);
            c.polygon({{x - 4, 0}, {x + 4, 0}, {x, len}}, shade(tc.accent, 0.9));
            c.polygon({{x - 4, 0}, {x, 0}, {x, len}}, shade(tc.accent, 1.25));
        }
        break;
    }
    c.outline(pal::ink);
    return c;
}

}  // namespace

// Gives the theme undimmed; arenas, front-end screens and level previews each add their own
// treatment. The pyramid and cavern do not receive the frame and stay still, and only the tomb and
// cavern receive the hue.
Canvas drawThemeBackdrop(Theme theme, int hue, int w, int h, int frame, int frames) {
    Canvas c(w, h, rgb(0x000000));
    switch (theme) {
    case Theme::Waterfall: waterfall(c, frame, frames); break;
    case Theme::Tomb: tomb(c, frame, frames, hue); break;
    case Theme::Future: future(c, frame, frames); break;
    case Theme::Pyramid: pyramid(c); break;
    case Theme::Castle: castle(c, frame, frames); break;
    case Theme::Cavern: cavern(c, hue); break;
    }
    return c;
}

// Arenas are settled here and the other screens go to frontEnd, which applies its own, stronger
// film.
Canvas drawBackground(const BackgroundLook& look, int w, int h, int frame, int frames) {
    if (look.screen == Screen::Arena) {
        Canvas c = drawThemeBackdrop(look.theme, look.hue, w, h, frame, frames);
        // Arenas sit behind tiles, fighters and the HUD: keep them a little dim.
        c.rect(0, 0, w, h, withAlpha(rgb(0x0c0a18), 56));
        return c;
    }
    Canvas c(w, h, rgb(0x000000));
    frontEnd(c, look, frame, frames);
    return c;
}

// The solid flag chooses between two different sets of pictures, so the same index looks unlike
// itself when its collision flag changes.
Canvas drawTile(Theme theme, int hue, int index, bool solid, int w, int h) {
    return solid ? solidTile(theme, hue, index, w, h) : decorTile(theme, hue, index, w, h);
}

Canvas drawTileset(const TilesetLook& look, int tileW, int tileH, int tiles, const std::vector<bool>& solid) {
    Canvas strip(tileW * tiles, tileH);
    for (int i = 0; i < tiles; ++i) {
        // A tile past the end of the list counts as solid. drawLevelPreview follows the same rule
        // twice, and the previews would show other tiles than the strip if one of them changed.
        const bool isSolid = i < static_cast<int>(solid.size()) ? solid[static_cast<size_t>(i)] : true;
        strip.blit(drawTile(look.theme, look.hue, i, isSolid, tileW, tileH), i * tileW, 0);
    }
    return strip;
}

Canvas drawLevelPreview(const LevelMap& m, int w, int h) {
    // Drawn at scene size with the scene's tiles and planks, then reduced.
    Canvas full = drawThemeBackdrop(m.backdrop, m.backdropHue, m.width, m.height, 0, 1);
    // Keeps each tile picture by index, so a tile that fills hundreds of cells is drawn once and
    // copied from then on.
    std::map<int, Canvas> tiles;
    const TileLayerDef& grid = m.grid;
    for (int row = 0; row < grid.rows; ++row)
        for (int col = 0; col < grid.columns; ++col) {
            const int index = grid.at(col, row);
            // A negative index marks an empty cell, where the backdrop stays visible.
            if (index < 0) continue;
            auto it = tiles.find(index);
            if (it == tiles.end()) {
                const bool solid = index < static_cast<int>(m.solid.size()) ? m.solid[static_cast<size_t>(index)] : true;
                it = tiles.emplace(index, drawTile(m.tiles, m.tilesHue, index, solid, m.tileWidth, m.tileHeight)).first;
            }
            full.blit(it->second, col * m.tileWidth, row * m.tileHeight);
        }
    for (const LevelMap::Plank& p : m.planks) full.blit(drawPlank(p.w, p.h), p.x, p.y);
    // Two fighters, drawn large so they still show when reduced, on the floor: the
    // top of the rows that are solid from edge to edge at the bottom of the map.
    int floorRow = grid.rows;
    // A row counts as floor when no cell is empty or merely decorative. The final test makes a
    // grid without columns fail; otherwise each of its rows would pass and the floor would end up
    // at the top.
    const auto solidRow = [&](int row) {
        for (int col = 0; col < grid.columns; ++col) {
            const int index = grid.at(col, row);
            if (index < 0 || (index < static_cast<int>(m.solid.size()) && !m.solid[static_cast<size_t>(index)]))
                return false;
        }
        return grid.columns > 0;
    };
    while (floorRow > 0 && solidRow(floorRow - 1)) --floorRow;
    // With 18 rows of 32 pixels and the last two solid, floorRow goes from 18 to 16 and the floor
    // lies at 512. If the bottom row has a gap, floorRow is still grid.rows and the lower edge of
    // the map is used.
    const int floor = floorRow < grid.rows ? floorRow * m.tileHeight : m.height;
    // The figures are scaled to 80 high, so a top edge at floor - 80 puts their lower edge on the
    // floor. The margins match: 110 at the left, and 174 = 110 + 64 at the right.
    full.blit(drawFighter(1, 1, Pose::Idle, false, 0, 1).scaled(64, 80), 110, floor - 80);
    full.blit(drawFighter(2, 2, Pose::Idle, true, 0, 1).scaled(64, 80), m.width - 174, floor - 80);
    Canvas c = downsample(full, w, h);
    // The border comes after the reduction so that its two lines stay one pixel wide and sharp at
    // the final size.
    c.frame(0, 0, w, h, pal::ink);
    c.frame(1, 1, w - 2, h - 2, pal::steel);
    return c;
}

}  // namespace tarvex::gen
