/*
 * Keeps a picture as a row-major vector of RGBA pixels with straight (not premultiplied) alpha,
 * and supplies the colour arithmetic and seeded random numbers used with it. Shapes and blits work
 * out which pixels they cover and write them through blend, or through set for opaque lines; both
 * ignore positions outside the picture, so a shape may hang over an edge. Mirroring, scaling and
 * cropping copy into a new canvas with get and set, so alpha carries over unchanged. Outlining,
 * fading and desaturating act on the pixels present at the time, so call order matters.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace tarvex::gen {

namespace {
// Clamps before the cast, because a narrowing cast would wrap: 300 becomes 255 here, not 44.
std::uint8_t clamp8(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

// Clamping t means the result never overshoots either colour. From 100 to 200 at t = 0.25 a
// channel gives 125.
Color mix(Color a, Color b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return Color{clamp8(a.r + (b.r - a.r) * t), clamp8(a.g + (b.g - a.g) * t),
                 clamp8(a.b + (b.b - a.b) * t), clamp8(a.a + (b.a - a.a) * t)};
}

// The distance of f from 1 is the mixing weight: 0.7 goes 30% toward the shadow, 1.35 goes 35%
// toward the light, and 2 or more gives the light colour itself. Both targets take c's alpha, so
// transparency is unchanged.
Color shade(Color c, double f) {
    if (f < 1.0) {
        const Color shadow = rgb(0x1c1830, c.a);
        return mix(c, shadow, 1.0 - f);
    }
    const Color light = rgb(0xfff6d8, c.a);
    return mix(c, light, f - 1.0);
}

Color withAlpha(Color c, std::uint8_t a) {
    c.a = a;
    return c;
}

// w_ and h_ must stay declared before px_, since members initialise in declaration order and px_
// is sized from them. Negative sizes give an empty canvas.
Canvas::Canvas(int width, int height, Color fill)
    : w_(std::max(0, width)), h_(std::max(0, height)),
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_), fill) {}

// Reading outside the picture yields transparent black, which lets crop reach past the edges.
Color Canvas::get(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color{};
    return px_[static_cast<size_t>(y) * w_ + x];
}

void Canvas::set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    px_[static_cast<size_t>(y) * w_ + x] = c;
}

void Canvas::blend(int x, int y, Color c) {
    if (c.a == 0 || x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Color& d = px_[static_cast<size_t>(y) * w_ + x];
    // An empty pixel has no colour worth mixing, so the source replaces it whole, alpha included.
    if (c.a == 255 || d.a == 0) {
        d = c;
        return;
    }
    if (d.a == 255) {
        // Over an opaque pixel (most of every background): integer mixing.
        const unsigned a = c.a, na = 255 - a;
        // Adding 127 rounds to nearest instead of down. White at alpha 128 over black gives (255 *
        // 128 + 127) / 255 = 128. Alpha is already 255 and stays so.
        d.r = static_cast<std::uint8_t>((c.r * a + d.r * na + 127) / 255);
        d.g = static_cast<std::uint8_t>((c.g * a + d.g * na + 127) / 255);
        d.b = static_cast<std::uint8_t>((c.b * a + d.b * na + 127) / 255);
        return;
    }
    const double sa = c.a / 255.0, da = d.a / 255.0;
    // Combined coverage: two layers of alpha 128 give about 0.752, stored as 192. It cannot be
    // zero here because c.a is not, so the division below is defined.
    const double oa = sa + da * (1.0 - sa);
    auto ch = [&](std::uint8_t s, std::uint8_t dd) {
        return clamp8((s * sa + dd * da * (1.0 - sa)) / oa);
    };
    d = Color{ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), clamp8(oa * 255.0)};
}

void Canvas::clear(Color c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::rect(int x, int y, int w, int h, Color c) {
    // Clipping first keeps oversized rectangles cheap; a zero or negative size leaves the loops
    // empty.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(w_, x + w), y1 = std::min(h_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) blend(xx, yy, c);
}

void Canvas::frame(int x, int y, int w, int h, Color c, int t) {
    rect(x, y, w, t, c);
    rect(x, y + h - t, w, t, c);
    // The sides leave out the rows of the top and bottom bars, so translucent corners are not
    // blended twice.
    rect(x, y + t, t, h - 2 * t, c);
    rect(x + w - t, y + t, t, h - 2 * t, c);
}

// Both ends are included, unlike rect's width: 11 to 14 paints four pixels.
void Canvas::hline(int x0, int x1, int y, Color c) {
    if (x1 < x0) std::swap(x0, x1);
    for (int x = x0; x <= x1; ++x) blend(x, y, c);
}

void Canvas::vline(int x, int y0, int y1, Color c) {
    if (y1 < y0) std::swap(y0, y1);
    for (int y = y0; y <= y1; ++y) blend(x, y, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Color c, int thickness) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // The brush spans -1..1 for thickness 3 and 0..1 for thickness 2, so even widths lean right
    // and down.
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    while (true) {
        for (int oy = lo; oy <= hi; ++oy)
            for (int ox = lo; ox <= hi; ++ox) {
                // Blend each pixel once per step; overlapping steps of a thick line
                // would otherwise darken translucent colours unevenly.
                if (c.a == 255) set(x0 + ox, y0 + oy, c);
                else blend(x0 + ox, y0 + oy, c);
            }
        if (x0 == x1 && y0 == y1) break;
        // Bresenham stepping. e2 is taken before either update so both tests judge the same error;
        // when both pass, the step is diagonal.
        const int e2 = 2 * err;
        if (e2 >= dy) { err += dy; x0 += sx; }
        if (e2 <= dx) { err += dx; y0 += sy; }
    }
}

void Canvas::disc(double cx, double cy, double r, Color c) { ellipse(cx, cy, r, r, c); }

void Canvas::ellipse(double cx, double cy, double rx, double ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Tests pixel centres, so a whole-number centre lies on a corner between pixels:
            // radius 1 at (16, 16) fills the 2 x 2 block 15..16.
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny <= 1.0) blend(x, y, c);
        }
}

void Canvas::ring(double cx, double cy, double r, double t, Color c) {
    const int x0 = static_cast<int>(std::floor(cx - r)), x1 = static_cast<int>(std::ceil(cx + r));
    const int y0 = static_cast<int>(std::floor(cy - r)), y1 = static_cast<int>(std::ceil(cy + r));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // The thickness is measured inward from r, so the outer size does not grow with it.
            if (d <= r && d >= r - t) blend(x, y, c);
        }
}

void Canvas::polygon(const std::vector<Point>& pts, Color c) {
    if (pts.size() < 3) return;
    double minY = pts[0].y, maxY = pts[0].y;
    for (const auto& p : pts) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    std::vector<double> xs;
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i) {
            const Point& a = pts[i];
            const Point& b = pts[(i + 1) % pts.size()];
            // The half-open test counts a vertex lying on the scan line once per passage, so
            // crossings pair up. Horizontal edges fail it, which also avoids dividing by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Fills pixels whose centres lie between the two crossings: 2.0 to 5.0 gives pixels 2,
            // 3 and 4.
            const int xa = static_cast<int>(std::ceil(xs[i] - 0.5));
            const int xb = static_cast<int>(std::floor(xs[i + 1] - 0.5));
            for (int x = xa; x <= xb; ++x) blend(x, y, c);
        }
    }
}

void Canvas::vgradient(int x, int y, int w, int h, Color top, Color bottom) {
    for (int yy = 0; yy < h; ++yy) {
        // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the
        // top one.
        const double t = h > 1 ? static_cast<double>(yy) / (h - 1) : 0.0;
        rect(x, y + yy, w, 1, mix(top, bottom, t));
    }
}

void Canvas::bevelBox(int x, int y, int w, int h, Color fill, Color border, int radius) {
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) {
            // Cut the corners by `radius` pixels along the diagonal.
            const int cx = std::min(xx, w - 1 - xx), cy = std::min(yy, h - 1 - yy);
            // cx and cy are distances to the nearest sides. Radius 2 drops three pixels per
            // corner, and the diagonal where the sum equals 2 becomes border.
            if (cx + cy < radius) continue;
            const bool edge = cx == 0 || cy == 0 || cx + cy == radius;
            Color c = fill;
            if (edge) c = border;
            else if (yy == 1 || (cy == 1 && yy < h / 2)) c = shade(fill, 1.35);
            else if (yy == h - 2) c = shade(fill, 0.7);
            blend(x + xx, y + yy, c);
        }
}

void Canvas::blit(const Canvas& src, int x, int y) {
    for (int yy = 0; yy < src.h_; ++yy)
        for (int xx = 0; xx < src.w_; ++xx) blend(x + xx, y + yy, src.get(xx, yy));
}

void Canvas::blitScaled(const Canvas& src, int x, int y, int w, int h) {
    if (src.empty() || w <= 0 || h <= 0) return;
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            blend(x + xx, y + yy, src.get(xx * src.w_ / w, yy * src.h_ / h));
}

Canvas Canvas::mirrored() const {
    Canvas m(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) m.set(w_ - 1 - x, y, get(x, y));
    return m;
}

Canvas Canvas::scaled(int w, int h) const {
    Canvas s(w, h);
    if (empty()) return s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.set(x, y, get(x * w_ / w, y * h_ / h));
    return s;
}

Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas c(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) c.set(xx, yy, get(x + xx, y + yy));
    return c;
}

void Canvas::outline(Color c) {
    std::vector<bool> solid(px_.size());
    // Solidity is recorded before painting; otherwise new outline pixels would count as solid and
    // the outline would spread across the picture.
    for (size_t i = 0; i < px_.size(); ++i) solid[i] = px_[i].a >= 128;
    auto at = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w_ && y < h_ && solid[static_cast<size_t>(y) * w_ + x];
    };
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (at(x, y)) continue;
            if (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1)) {
                Color& d = px_[static_cast<size_t>(y) * w_ + x];
                // Pixels fainter than alpha 128 take the outline too, keeping a fifth of their own
                // colour.
                d = d.a == 0 ? c : mix(d, c, 0.8);
                d.a = 255;
            }
        }
}

void Canvas::fade(double f) {
    for (auto& p : px_) p.a = clamp8(p.a * f);
}

void Canvas::desaturate(double amount) {
    for (auto& p : px_) {
        // The weights sum to 1, so greys stay as they are. The grey is computed before the
        // channels change.
        const double g = 0.3 * p.r + 0.59 * p.g + 0.11 * p.b;
        p.r = clamp8(p.r + (g - p.r) * amount);
        p.g = clamp8(p.g + (g - p.g) * amount);
        p.b = clamp8(p.b + (g - p.b) * amount);
    }
}

bool Canvas::anyOpaque() const {
    return std::any_of(px_.begin(), px_.end(), [](const Color& c) { return c.a > 0; });
}

std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so 1.0 is never
// reached.
double Rng::unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

int Rng::range(int lo, int hi) {
    // Returns without drawing a number, so the sequence does not advance for an empty or one-value
    // range.
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
}

double Rng::range(double lo, double hi) { return lo + (hi - lo) * unit(); }

}  // namespace tarvex::gen
