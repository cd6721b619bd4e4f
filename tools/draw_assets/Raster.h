#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace art {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb keyWhite{255, 255, 255};
inline constexpr Rgb keyBlack{0, 0, 0};
// Near-white and near-black that are never taken for a key colour.
inline constexpr Rgb paleHighlight{250, 250, 246};
inline constexpr Rgb darkOutline{24, 20, 16};

Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b
Rgb shade(Rgb c, double f);       // multiplies every channel by f, clamped

// An opaque picture.
struct Image {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    Image() = default;
    Image(int width, int height, Rgb fill) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
    Rgb& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
    Rgb at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

// A set of pixels on a w × h grid, built from shapes.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> on;
    Mask(int width, int height) : w(width), h(height), on(static_cast<size_t>(width) * height, 0) {}
    bool get(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<size_t>(y) * w + x]; }
    void set(int x, int y, bool v = true)
    {
        if (x >= 0 && y >= 0 && x < w && y < h)
            on[static_cast<size_t>(y) * w + x] = v;
    }
    bool empty() const;

    // Every shape adds its pixels (pixel centres at x + 0.5, y + 0.5); cut() removes them instead.
    Mask& ellipse(double cx, double cy, double rx, double ry);
    Mask& rect(int x0, int y0, int x1, int y1);  // inclusive corners
    Mask& poly(std::vector<std::pair<double, double>> pts);
    Mask& line(double x0, double y0, double x1, double y1, double radius);
    Mask& where(const std::function<bool(double, double)>& test);
    Mask& cut(const Mask& other);
    Mask& keepOnly(const Mask& other);
    Mask& add(const Mask& other);
};

// Three tones of one material: lit, plain and shadowed.
struct Ramp {
    Rgb hi, base, lo;
};

// A figure on a key-coloured background, painted part by part from back to front.
class Sprite {
public:
    Sprite(int width, int height) : img_(width, height, keyWhite), used_(width, height) {}
    int w() const { return img_.w; }
    int h() const { return img_.h; }

    enum Lines { NoLines, InnerLines };
    // Paints a part with light from the upper left: its lower-right rim in the shadow tone, its
    // upper-left rim in the lit tone. InnerLines draws a dark line where the part meets parts that
    // are already painted, so an arm reads in front of the coat.
    void paint(const Mask& m, const Ramp& ramp, Lines lines = InnerLines);
    void flat(const Mask& m, Rgb c);
    void dot(int x, int y, Rgb c);
    // A fine detail, such as a bow string, laid on after the outline so that it stays one pixel thin.
    void fine(int x, int y, Rgb c);
    // Outlines the whole silhouette against the background with a darkened neighbour colour.
    void outline(double keep = 0.35, Rgb ink = darkOutline, double inkMix = 0.5);
    void mirror();
    bool used(int x, int y) const { return used_.get(x, y); }
    Rgb at(int x, int y) const { return img_.at(x, y); }
    // The finished picture on the given key colour; a figure pixel never equals the key.
    Image finish(Rgb key = keyWhite) const;

private:
    Image img_;
    Mask used_;
    struct Dot {
        int x, y;
        Rgb c;
    };
    std::vector<Dot> fine_;
};

Image rotate90(const Image& src);  // clockwise
Image mirrored(const Image& src);

// Deterministic noise for textures.
uint32_t hash2(int x, int y, uint32_t seed);
double valueNoise(double x, double y, uint32_t seed);  // 0..1, smooth
double fbm(double x, double y, uint32_t seed, int octaves);

}
