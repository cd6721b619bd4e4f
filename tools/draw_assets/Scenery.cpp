/*
 * Draws the meadow background with its pond, plants and stones, and wooden plank textures. Each
 * meadow figure is painted on a small sprite of its own, outlined there, and then copied pixel by
 * pixel onto the picture, so later figures cover earlier ones and shadows have to be laid before
 * the things that cast them. Planks are instead computed per pixel from layered noise. All
 * variation comes from hash2 with fixed or passed-in seeds, so the same input gives the same
 * picture.
 */
#include "Scenery.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace art {

namespace {

const double pi = 3.14159265358979;

const Ramp blades{{150, 192, 104}, {112, 160, 72}, {72, 122, 52}};
const Ramp stone{{206, 204, 194}, {162, 160, 150}, {114, 112, 106}};
const Ramp water{{166, 206, 226}, {108, 164, 204}, {74, 124, 174}};
const Ramp shore{{172, 160, 112}, {146, 132, 88}, {116, 104, 70}};
const Ramp capRed{{236, 84, 66}, {200, 44, 36}, {140, 28, 26}};
const Ramp stem{{250, 240, 220}, {228, 214, 186}, {184, 168, 140}};
const Ramp leaf{{124, 178, 80}, {84, 142, 56}, {54, 104, 40}};
const Ramp petal{{250, 250, 246}, {238, 236, 228}, {200, 198, 196}};
const Ramp pollen{{252, 222, 90}, {236, 184, 40}, {190, 132, 30}};
const Ramp lily{{118, 176, 86}, {78, 140, 62}, {52, 104, 46}};

const Rgb meadowShadow{186, 206, 146};
const Rgb grassInk{56, 88, 40};

// Pastes the figure of a sprite onto the meadow with its top-left at (x, y).
void place(Image& img, const Sprite& s, int x, int y)
{
    for (int sy = 0; sy < s.h(); ++sy)
        for (int sx = 0; sx < s.w(); ++sx)
            if (s.used(sx, sy) && img.inside(x + sx, y + sy))
                img.at(x + sx, y + sy) = s.at(sx, sy);
}

void shadow(Image& img, double cx, double cy, double rx, double ry)
{
    // The bounds are one pixel generous on each side; the ellipse test decides, and inside() clips
    // at the picture's edge. The colour replaces what is there rather than blending with it.
    for (int y = static_cast<int>(cy - ry) - 1; y <= cy + ry + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= cx + rx + 1; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1 && img.inside(x, y))
                img.at(x, y) = meadowShadow;
        }
}

Sprite tuft(uint32_t seed)
{
    Sprite s(14, 11);
    // Gives 4 to 6 blades, so n - 1 below is not zero.
    const int n = 4 + static_cast<int>(hash2(1, 2, seed) % 3);
    for (int i = 0; i < n; ++i) {
        const double baseX = 3.5 + i * 7.0 / (n - 1) + (hash2(i, 3, seed) % 100) / 100.0;
        // A random lean of up to 2.5 pixels either way, plus an outward one that grows from the
        // middle: a blade at 10.5 gets 1.75 to the right, so the tuft fans out.
        const double lean = ((hash2(i, 4, seed) % 100) / 100.0 - 0.5) * 5 + (baseX - 7) * 0.5;
        const double top = 1.5 + (hash2(i, 5, seed) % 400) / 100.0;
        Mask m(14, 11);
        m.line(baseX, 10, baseX + lean, top, 0.75);
        // Every other blade uses a ramp one tone lighter, which keeps neighbours apart without
        // inner lines.
        s.paint(m, i % 2 ? blades : Ramp{blades.hi, blades.hi, blades.base}, Sprite::NoLines);
    }
    s.outline(0.6, grassInk, 0.4);
    return s;
}

Sprite pebble(int w, int h, uint32_t seed)
{
    // The extra two pixels leave a margin of one on every side for the outline.
    Sprite s(w + 2, h + 2);
    Mask m(w + 2, h + 2);
    m.ellipse(1 + w / 2.0, 1 + h / 2.0, w / 2.0, h / 2.0);
    s.paint(m, stone, Sprite::NoLines);
    for (int y = 0; y < h + 2; ++y)
        for (int x = 0; x < w + 2; ++x)
            if (m.get(x, y) && m.get(x + 1, y + 1) && m.get(x - 1, y - 1) && hash2(x, y, seed) % 100 < 14)
                s.dot(x, y, mix(stone.base, stone.lo, 0.5));
    s.outline(0.55, darkOutline, 0.3);
    return s;
}

Sprite flower()
{
    Sprite s(14, 20);
    s.paint(Mask(14, 20).line(7, 19, 7, 8, 0.6), leaf, Sprite::NoLines);
    s.paint(Mask(14, 20).ellipse(4.5, 15, 2.6, 1.2), leaf);
    s.paint(Mask(14, 20).ellipse(9.5, 13, 2.6, 1.2), leaf);
    for (int i = 0; i < 6; ++i) {
        // Six petals 60 degrees apart on a circle of radius 3 around (7, 6), turned slightly by
        // 0.3 radians.
        const double a = i * pi / 3 + 0.3;
        s.paint(Mask(14, 20).ellipse(7 + 3 * std::cos(a), 6 + 3 * std::sin(a), 1.8, 1.8), petal, Sprite::NoLines);
    }
    // Painted last and with inner lines, so the petals darken where they meet the centre.
    s.paint(Mask(14, 20).ellipse(7, 6, 1.7, 1.7), pollen);
    s.outline(0.45, grassInk, 0.3);
    return s;
}

Sprite mushroom()
{
    Sprite s(16, 16);
    s.paint(Mask(16, 16).rect(6, 8, 9, 14).ellipse(7.5, 14.3, 3, 1.2), stem, Sprite::NoLines);
    Mask cap(16, 16);
    // Cutting rows 9 and below leaves just the upper half of the ellipse as a dome.
    cap.ellipse(8, 8.5, 7, 6.5).cut(Mask(16, 16).rect(0, 9, 15, 15));
    s.paint(cap, capRed);
    // A strip one row high has nothing below it, so paint() gives all of it the shadow tone: the
    // underside of the cap.
    s.paint(Mask(16, 16).rect(2, 9, 13, 9), stem, Sprite::NoLines);
    const Rgb spot{248, 240, 226};
    for (auto [x, y] : {std::pair{4, 5}, {5, 5}, {8, 3}, {9, 3}, {8, 4}, {11, 6}, {12, 6}, {6, 7}, {10, 8}})
        s.dot(x, y, spot);
    s.outline(0.45, darkOutline, 0.35);
    return s;
}

Sprite pond()
{
    const int w = 84, h = 50;
    Sprite s(w, h);
    Mask bank(w, h), pool(w, h);
    auto blob = [](Mask& m, double cx, double cy, double rx, double ry, double wobble) {
        m.where([=](double x, double y) {
            const double a = std::atan2(y - cy, x - cx);
            // The two sine weights add up to 1, so the radius varies by at most the wobble: 0.06
            // on 40 stays within 37.6 to 42.4. Bank and pool use the same phases, so their edges
            // bulge in the same places.
            const double r = 1 + wobble * (0.6 * std::sin(3 * a + 0.7) + 0.4 * std::sin(5 * a + 2.1));
            const double dx = (x - cx) / (rx * r), dy = (y - cy) / (ry * r);
            return dx * dx + dy * dy <= 1;
        });
    };
    blob(bank, 42, 25, 40, 22, 0.06);
    blob(pool, 42, 25.5, 36.5, 19, 0.06);
    s.paint(bank, shore, Sprite::NoLines);
    // Water darkens towards the far bank, with a lit rim near the viewer.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!pool.get(x, y))
                continue;
            Rgb c = water.base;
            // The upper edge is tested first, so it wins where the pool is only a few rows high.
            if (!pool.get(x, y - 2) || !pool.get(x, y - 1))
                c = water.lo;
            else if (!pool.get(x, y + 2))
                c = water.hi;
            else if (y < 18)
                c = mix(water.base, water.lo, 0.35);
            s.dot(x, y, c);
        }
    // Ripples: the end pixels use the plain tone so that each streak tapers off. The first runs
    // from x = 20 to 28.
    for (auto [x0, y0, len] : {std::tuple{20, 24, 9}, {48, 34, 12}, {52, 18, 7}, {30, 38, 6}})
        for (int i = 0; i < len; ++i)
            s.dot(x0 + i, y0, i == 0 || i == len - 1 ? water.base : water.hi);
    Mask pad(w, h);
    // The wedge cut from the ellipse is the notch of the lily pad.
    pad.ellipse(62, 28, 5, 3).cut(Mask(w, h).poly({{62, 28}, {68, 25}, {68, 28}}));
    s.paint(pad, lily);
    s.dot(61, 27, capRed.hi);
    s.dot(62, 27, capRed.base);
    // Reeds at the left bank.
    for (auto [x, top] : {std::pair{8, 8}, {10, 4}, {12, 9}, {14, 6}}) {
        // The radius of 0.55 covers a single column, and its round end reaches one row above top.
        // The brown heads start at top, so a green tip shows over them.
        s.paint(Mask(w, h).line(x + 0.5, 24, x + 0.5, top, 0.55), leaf, Sprite::NoLines);
        if (x == 10 || x == 14)
            s.paint(Mask(w, h).rect(x, top, x, top + 3), {{150, 100, 60}, {118, 76, 44}, {84, 52, 30}}, Sprite::NoLines);
    }
    s.outline(0.6, grassInk, 0.4);
    return s;
}

}

Image meadow()
{
    Image img(600, 500, meadowGreen);
    // Sparse flecks of darker grass: texture without losing the flat meadow colour.
    for (int i = 0; i < 220; ++i) {
        // The limits leave room for the second pixel of the fleck, one row down and one column to
        // the side, since at() does not check bounds.
        const int x = static_cast<int>(hash2(i, 1, 99) % 598), y = static_cast<int>(hash2(i, 2, 99) % 497);
        const Rgb c = hash2(i, 3, 99) % 3 ? Rgb{190, 212, 146} : Rgb{178, 204, 134};
        img.at(x, y) = c;
        // At x = 0 a step to the left becomes a step of 0, so the second pixel lies straight
        // below.
        img.at(x + (hash2(i, 4, 99) % 2 ? 1 : -1 + (x == 0)), y + 1) = c;
    }
    place(img, pond(), 464, 38);

    const std::pair<int, int> tufts[] = {{58, 54}, {248, 32}, {118, 300}, {334, 198}, {546, 250},
                                         {420, 440}, {206, 452}, {28, 396}, {440, 96}, {300, 392}};
    // Seeds are handed out in list order, so inserting a tuft in the middle reshapes all those
    // after it; append new ones instead.
    uint32_t seed = 5;
    for (auto [x, y] : tufts)
        place(img, tuft(seed++), x, y);

    const struct { int x, y, w, h; } stones[] = {{372, 92, 11, 7}, {384, 97, 6, 4}, {88, 204, 8, 5}, {524, 456, 12, 8},
                                                  {250, 250, 5, 3}};
    for (const auto& st : stones) {
        // The shadow is shifted right and down to match the light from the upper left. The first
        // stone's is centred at (379.5, 99.5) with radii 6.5 and 2.
        shadow(img, st.x + st.w / 2.0 + 2, st.y + st.h + 0.5, st.w / 2.0 + 1, 2);
        // The x position doubles as the seed, so moving a stone sideways also changes its specks.
        place(img, pebble(st.w, st.h, static_cast<uint32_t>(st.x)), st.x, st.y);
    }

    shadow(img, 170, 378, 5, 2);
    place(img, flower(), 163, 360);
    shadow(img, 478, 315, 7, 2.2);
    place(img, mushroom(), 470, 300);
    return img;
}

Image wood(int w, int h, const WoodStyle& st)
{
    Image img(w, h, st.light);
    for (size_t p = 0; p < st.seams.size(); ++p) {
        const uint32_t ps = st.seed * 131u + static_cast<uint32_t>(p);
        // Each seam is the top row of a plank that runs to the next seam or the bottom. Seams must
        // therefore ascend from 0 or more; rows above the first one stay in the plain light
        // colour.
        const int y0 = st.seams[p], y1 = p + 1 < st.seams.size() ? std::min(h, st.seams[p + 1]) : h;
        const int plankHeight = y1 - y0;
        const double period = 6.5 + (hash2(p, 1, ps) % 300) / 100.0;
        const double tint = 0.95 + (hash2(p, 2, ps) % 100) / 1000.0;
        // Only textures wider than 400 get a joint, at least 100 pixels from either end.
        const int joint = w > 400 ? static_cast<int>(hash2(p, 3, ps) % (w - 200)) + 100 : -1;
        // Needs w above 60, as the remainder is taken by w - 60; the knot's centre then stays 30
        // pixels from both ends.
        const double knotX = (hash2(p, 4, ps) % (w - 60)) + 30.0;
        const double knotY = y0 + plankHeight * (0.3 + (hash2(p, 5, ps) % 40) / 100.0);
        const double knotR = 3 + (hash2(p, 6, ps) % 3);
        // About two planks in three have a knot, provided they are more than 40 rows high.
        const bool hasKnot = hash2(p, 7, ps) % 3 != 0 && plankHeight > 40;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const double warp = (fbm(x * 0.004, y * 0.025, ps, 3) - 0.5) * 40 + (fbm(x * 0.02, y * 0.05, ps + 7, 2) - 0.5) * 6;
                double bend = 0, core = 0;
                if (hasKnot) {
                    // The grain flows around the knot; the knot itself is darker, with rings of its own.
                    const double dx = (x - knotX) / 2.2, dy = y - knotY;
                    const double d = std::sqrt(dx * dx + dy * dy);
                    // The sign follows dy, so grain above and below is displaced in opposite
                    // directions, fading with distance. For knotR = 3, three rows below the
                    // centre, the shift is about 3.9 rows.
                    bend = dy / (std::abs(dy) + 1.5) * knotR * 2.2 * std::exp(-(d * d) / (knotR * knotR * 9));
                    const double kd = std::sqrt((x - knotX) * (x - knotX) / 2.0 + dy * dy);
                    if (kd < knotR)
                        core = 0.6 + 0.4 * (0.5 + 0.5 * std::cos(2 * pi * kd / 2.0));
                    else if (kd < knotR + 1.2)
                        core = 0.45;
                }
                const double ring = (y + warp + bend) / period;
                // The fourth power narrows the dark bands: halfway between crest and trough the
                // value is only 0.0625.
                const double line = std::pow(0.5 + 0.5 * std::cos(2 * pi * ring), 4);
                const double fibre = valueNoise(x * 0.06, y * 0.8, ps + 3);
                const double cloud = fbm(x * 0.008, y * 0.03, ps + 5, 3);
                // The first three weights add up to 1, so plain grain stays in 0..1; the knot can
                // exceed that, hence the clamp.
                double t = 0.42 * line + 0.28 * fibre + 0.3 * cloud + 0.8 * core;
                t = std::clamp(t, 0.0, 1.0);
                Rgb c = shade(mix(st.light, st.dark, t), tint);
                // Bevelled plank edges and a butt joint in long planks.
                const int row = y - y0;
                if (row == 0)
                    c = shade(st.dark, 0.62);
                else if (row == 1)
                    c = shade(c, 1.08);
                else if (y == y1 - 1)
                    c = shade(c, 0.86);
                // Applied after the row shading so that the joint's dark line runs unbroken from
                // top to bottom of the plank.
                if (x == joint)
                    c = shade(st.dark, 0.62);
                else if (x == joint + 1)
                    c = shade(c, 1.08);
                img.at(x, y) = c;
            }
        // Nail heads near both ends of the plank and beside the joint.
        std::vector<int> nails{8, w - 10};
        if (joint > 0)
            nails.insert(nails.end(), {joint - 8, joint + 8});
        for (int nx : nails) {
            const int ny = y0 + plankHeight / 2 - 1;
            // The head is two rows high and is skipped when it would come too close to the bottom
            // of the picture.
            if (ny + 2 >= h)
                continue;
            img.at(nx, ny) = shade(st.dark, 0.8);
            img.at(nx + 1, ny) = shade(st.dark, 0.6);
            img.at(nx, ny + 1) = shade(st.dark, 0.6);
            img.at(nx + 1, ny + 1) = shade(st.dark, 0.45);
            // The glint sits just above the head. In a plank 2 or 3 rows high that would fall in
            // the plank above, so it takes the head's top-left pixel instead.
            img.at(nx, ny - 1 < y0 ? ny : ny - 1) = shade(st.light, 1.05);
        }
    }
    return img;
}

}
