#pragma once
// A small RGBA picture in memory with the drawing operations the art generators
// need: rectangles, discs, lines, polygons, gradients, mirroring, scaling and a
// one-pixel outline. Everything is plain integer/float maths on a pixel vector,
// so pictures come out the same on every run and every machine.

#include <cstdint>
#include <string>
#include <vector>

namespace tarvex::gen {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

constexpr Color rgb(std::uint32_t hex, std::uint8_t alpha = 255) {
    return Color{static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
                 static_cast<std::uint8_t>(hex), alpha};
}

// Mixes a toward b by t (0..1), alpha included.
Color mix(Color a, Color b, double t);
// Darker (f < 1) or lighter (f > 1) version of c; shadows lean toward blue-violet
// and highlights toward warm yellow, which keeps the shading of every picture alike.
Color shade(Color c, double f);
Color withAlpha(Color c, std::uint8_t a);

struct Point {
    double x = 0, y = 0;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Color fill = Color{});

    int width() const { return w_; }
    int height() const { return h_; }
    bool empty() const { return w_ == 0 || h_ == 0; }
    const std::vector<Color>& pixels() const { return px_; }

    Color get(int x, int y) const;
    void set(int x, int y, Color c);    // overwrites (transparent pixels too)
    void blend(int x, int y, Color c);  // source-over

    void clear(Color c = Color{});
    void rect(int x, int y, int w, int h, Color c);   // filled, blended
    void frame(int x, int y, int w, int h, Color c, int thickness = 1);
    void hline(int x0, int x1, int y, Color c);
    void vline(int x, int y0, int y1, Color c);
    void line(int x0, int y0, int x1, int y1, Color c, int thickness = 1);
    void disc(double cx, double cy, double r, Color c);
    void ellipse(double cx, double cy, double rx, double ry, Color c);
    void ring(double cx, double cy, double r, double thickness, Color c);
    void polygon(const std::vector<Point>& pts, Color c);  // filled, even-odd
    void vgradient(int x, int y, int w, int h, Color top, Color bottom);
    // Rounded box with a one-pixel border, lighter top edge and darker bottom edge.
    void bevelBox(int x, int y, int w, int h, Color fill, Color border, int radius = 2);

    // Draws src with its top-left corner at (x, y), blended.
    void blit(const Canvas& src, int x, int y);
    // Draws src scaled to (w, h) with nearest-neighbour sampling, blended.
    void blitScaled(const Canvas& src, int x, int y, int w, int h);

    Canvas mirrored() const;
    Canvas scaled(int w, int h) const;  // nearest neighbour
    Canvas crop(int x, int y, int w, int h) const;
    // Adds a one-pixel outline of colour c around every opaque pixel (4-neighbourhood).
    void outline(Color c);
    // Multiplies every pixel's alpha by f.
    void fade(double f);
    // Replaces colour by grey (corpses, disabled states) keeping alpha.
    void desaturate(double amount);
    bool anyOpaque() const;

private:
    int w_ = 0, h_ = 0;
    std::vector<Color> px_;
};

// Deterministic random numbers (the same sequence everywhere, unlike the
// standard distributions).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    std::uint64_t next();
    double unit();                  // [0, 1)
    int range(int lo, int hi);      // [lo, hi]
    double range(double lo, double hi);

private:
    std::uint64_t s_;
};

}  // namespace tarvex::gen
