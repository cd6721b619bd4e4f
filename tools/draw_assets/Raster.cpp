/*
 * Turns shapes into pixel sets and pixel sets into shaded, outlined figures, and supplies the
 * noise used for textures. A Mask tests pixel centres against a shape; a Sprite then colours masks
 * in call order, keeping colours in img_ and coverage in used_. Outlining comes after the
 * painting, since it reads the finished coverage, and finish() replaces whatever is not covered
 * with the key colour. The noise builds up in layers: hash2 feeds valueNoise, which feeds fbm.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {

uint8_t clampByte(double v)
{
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}

Rgb mix(Rgb a, Rgb b, double t)
{
    return {clampByte(a.r + (b.r - a.r) * t), clampByte(a.g + (b.g - a.g) * t), clampByte(a.b + (b.b - a.b) * t)};
}

Rgb shade(Rgb c, double f)
{
    return {clampByte(c.r * f), clampByte(c.g * f), clampByte(c.b * f)};
}

bool Mask::empty() const
{
    return std::find(on.begin(), on.end(), 1) == on.end();
}

Mask& Mask::where(const std::function<bool(double, double)>& test)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (test(x + 0.5, y + 0.5))
                set(x, y);
    return *this;
}

Mask& Mask::ellipse(double cx, double cy, double rx, double ry)
{
    // Squared distance in units of the radii: 1.0 is the edge itself, and pixel centres on it
    // count as inside.
    return where([=](double x, double y) {
        const double dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    });
}

Mask& Mask::rect(int x0, int y0, int x1, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            set(x, y);
    return *this;
}

Mask& Mask::poly(std::vector<std::pair<double, double>> pts)
{
    // Capturing pts by reference works because where() runs the test before it returns.
    return where([&pts](double x, double y) {
        bool in = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            const auto [xi, yi] = pts[i];
            const auto [xj, yj] = pts[j];
            // Even-odd rule: each edge crossed to the right of the point flips in. Comparing with
            // > on both ends counts a shared vertex once and skips horizontal edges, so yj - yi is
            // not zero in the division.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                in = !in;
        }
        return in;
    });
}

Mask& Mask::line(double x0, double y0, double x1, double y1, double radius)
{
    return where([=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        const double len2 = dx * dx + dy * dy;
        // t is the nearest point along the segment, 0 at the start and 1 at the end. Clamping it
        // gives round ends, and a segment of zero length becomes a disc.
        double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0.0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = x - (x0 + t * dx), ey = y - (y0 + t * dy);
        return ex * ex + ey * ey <= radius * radius;
    });
}

Mask& Mask::cut(const Mask& other)
{
    // The masks are matched by index, so both must have the same width and height; the same holds
    // for keepOnly() and add().
    for (size_t i = 0; i < on.size(); ++i)
        if (other.on[i])
            on[i] = 0;
    return *this;
}

Mask& Mask::keepOnly(const Mask& other)
{
    for (size_t i = 0; i < on.size(); ++i)
        if (!other.on[i])
            on[i] = 0;
    return *this;
}

Mask& Mask::add(const Mask& other)
{
    for (size_t i = 0; i < on.size(); ++i)
        if (other.on[i])
            on[i] = 1;
    return *this;
}

void Sprite::paint(const Mask& m, const Ramp& ramp, Lines lines)
{
    // Darkens pixels of earlier parts that touch the new one. This must come before the fill
    // below, which would mark the new part as used as well.
    if (lines == InnerLines) {
        const Rgb line = mix(shade(ramp.lo, 0.55), darkOutline, 0.3);
        for (int y = 0; y < h(); ++y)
            for (int x = 0; x < w(); ++x) {
                if (m.get(x, y) || !used_.get(x, y))
                    continue;
                if (m.get(x - 1, y) || m.get(x + 1, y) || m.get(x, y - 1) || m.get(x, y + 1))
                    img_.at(x, y) = mix(img_.at(x, y), line, 0.75);
            }
    }
    for (int y = 0; y < h(); ++y)
        for (int x = 0; x < w(); ++x) {
            if (!m.get(x, y))
                continue;
            Rgb c = ramp.base;
            // The shadow test comes first, so a part one pixel wide is wholly in the shadow tone.
            // A 3 × 3 square gets a plain centre, three lit pixels around its upper-left corner
            // and five shadowed ones along the right and bottom.
            if (!m.get(x + 1, y + 1) || (!m.get(x + 1, y) && !m.get(x, y + 1)))
                c = ramp.lo;
            else if (!m.get(x - 1, y - 1) || (!m.get(x - 1, y) && !m.get(x, y - 1)))
                c = ramp.hi;
            img_.at(x, y) = c;
            used_.set(x, y);
        }
}

void Sprite::flat(const Mask& m, Rgb c)
{
    for (int y = 0; y < h(); ++y)
        for (int x = 0; x < w(); ++x)
            if (m.get(x, y))
                dot(x, y, c);
}

void Sprite::dot(int x, int y, Rgb c)
{
    if (!img_.inside(x, y))
        return;
    img_.at(x, y) = c;
    used_.set(x, y);
}

void Sprite::fine(int x, int y, Rgb c)
{
    fine_.push_back({x, y, c});
}

void Sprite::outline(double keep, Rgb ink, double inkMix)
{
    // The ring is collected first and drawn afterwards. Drawn at once, each new pixel would count
    // as a neighbour of the next and the outline would spread.
    Mask ring(w(), h());
    std::vector<Rgb> colour(img_.px.size());
    for (int y = 0; y < h(); ++y)
        for (int x = 0; x < w(); ++x) {
            if (used_.get(x, y))
                continue;
            const int nx[4] = {x - 1, x + 1, x, x};
            const int ny[4] = {y, y, y - 1, y + 1};
            int n = 0;
            int r = 0, g = 0, b = 0;
            for (int i = 0; i < 4; ++i)
                if (used_.get(nx[i], ny[i])) {
                    const Rgb c = img_.at(nx[i], ny[i]);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                    ++n;
                }
            if (n == 0)
                continue;
            const Rgb avg{static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n)};
            ring.set(x, y);
            // With the default arguments, a neighbour average of (200, 120, 40) is shaded to (70,
            // 42, 14) and mixed with the ink to (47, 31, 15).
            colour[static_cast<size_t>(y) * w() + x] = mix(shade(avg, keep), ink, inkMix);
        }
    for (int y = 0; y < h(); ++y)
        for (int x = 0; x < w(); ++x)
            if (ring.get(x, y))
                dot(x, y, colour[static_cast<size_t>(y) * w() + x]);
    // These dots go down after the ring was computed, so they get no outline of their own.
    for (const Dot& d : fine_)
        dot(d.x, d.y, d.c);
    fine_.clear();
    // A lone background pixel walled in by the outline reads as a speck: close it.
    for (int y = 1; y + 1 < h(); ++y)
        for (int x = 1; x + 1 < w(); ++x)
            if (!used_.get(x, y) && used_.get(x - 1, y) && used_.get(x + 1, y) && used_.get(x, y - 1) && used_.get(x, y + 1))
                dot(x, y, mix(img_.at(x - 1, y), img_.at(x + 1, y), 0.5));
}

void Sprite::mirror()
{
    img_ = mirrored(img_);
    // Coverage has to flip together with the colours. Dots still queued by fine() are not flipped,
    // so outline() belongs before this call.
    Mask m(w(), h());
    for (int y = 0; y < h(); ++y)
        for (int x = 0; x < w(); ++x)
            m.set(x, y, used_.get(w() - 1 - x, y));
    used_ = m;
}

Image Sprite::finish(Rgb key) const
{
    Image out(w(), h(), key);
    for (int y = 0; y < h(); ++y)
        for (int x = 0; x < w(); ++x)
            if (used_.get(x, y)) {
                Rgb c = img_.at(x, y);
                // A painted pixel that happens to equal the key would read as background, so it is
                // moved to the nearby pale or dark tone.
                if (c == key)
                    c = key == keyWhite ? paleHighlight : darkOutline;
                out.at(x, y) = c;
            }
    return out;
}

Image rotate90(const Image& src)
{
    Image out(src.h, src.w, Rgb{});
    // The top row becomes the right column: in a 15 × 3 source, (0, 0) lands at (2, 0) of the 3 ×
    // 15 result.
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            out.at(src.h - 1 - y, x) = src.at(x, y);
    return out;
}

Image mirrored(const Image& src)
{
    Image out(src.w, src.h, Rgb{});
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            out.at(src.w - 1 - x, y) = src.at(x, y);
    return out;
}

uint32_t hash2(int x, int y, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, so negative coordinates work too and equal inputs
    // give equal results on every run.
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(x) * 0x85EBCA77u ^ static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double valueNoise(double x, double y, uint32_t seed)
{
    // floor rather than a plain cast keeps the cells even below zero: -0.3 falls in cell -1 with
    // fraction 0.7.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const double fx = x - xi, fy = y - yi;
    // This curve is flat at 0 and 1, so the blend has no visible crease where cells meet.
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    auto v = [&](int dx, int dy) { return (hash2(xi + dx, yi + dy, seed) & 0xFFFF) / 65535.0; };
    const double a = v(0, 0) + (v(1, 0) - v(0, 0)) * sx;
    const double b = v(0, 1) + (v(1, 1) - v(0, 1)) * sx;
    return a + (b - a) * sy;
}

double fbm(double x, double y, uint32_t seed, int octaves)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave has its own seed, half the weight and about twice the frequency of the one
        // before.
        sum += amp * valueNoise(x, y, seed + 101u * i);
        norm += amp;
        x *= 2.03;
        y *= 2.03;
        amp *= 0.5;
    }
    // Dividing by the summed weights, 0.875 for three octaves, keeps the result in 0..1. octaves
    // must be at least 1, or this is 0 / 0.
    return sum / norm;
}

}
