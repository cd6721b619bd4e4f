// The meadow reads as its flat pale green with a few things on it; the wood is grain running
// along its planks, light on the game's panels and dark behind the results.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "assets/Assets.h"

namespace {

using plat::Color;

// Each channel goes from its stored value to linear light before the weights apply, as sRGB asks.
// Black gives 0 and white 1.
double luminance(Color c)
{
    auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The same in either order: 1 for equal luminances, 1.05 / 0.05 = 21 for black against white.
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

TEST(Meadow, IsMostlyItsFlatGreenWithAPondAStoneAFlowerAndAMushroom)
{
    auto pic = assets::picture("pozadi.bmp");
    const Color meadow{205, 223, 164};
    // The meadow colour itself must pass none of these tests, or the bare background would count
    // as a feature. Its red and green lie 18 apart: too far for the grey, too close for the grass.
    struct Feature {
        const char* what;
        std::function<bool(Color)> is;
        int count = 0;
    } features[] = {
        {"water", [](Color c) { return c.b > c.r + 40 && c.b > c.g; }},
        {"stone grey", [](Color c) { return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 12 && c.r > 90 && c.r < 215; }},
        {"petal white", [](Color c) { return c.r > 230 && c.g > 230 && c.b > 220; }},
        {"cap red", [](Color c) { return c.r > 150 && c.g < 100 && c.b < 100; }},
        {"grass green", [](Color c) { return c.g > c.r + 30 && c.g > c.b + 40 && c.g < 200; }},
    };
    int flat = 0;
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x) {
            const Color c = pic->pixel(x, y);
            flat += c == meadow;
            for (Feature& f : features)
                f.count += f.is(c);
        }
    // For a 600 by 500 picture the limits below come to 270000 and 298500 flat pixels.
    const int all = pic->width() * pic->height();
    EXPECT_GE(flat, all * 9 / 10) << "the meadow must read as RGB 205, 223, 164";
    EXPECT_LE(flat, all - 1500) << "the meadow is not bare";
    for (const Feature& f : features)
        EXPECT_GE(f.count, 10) << f.what;
}

struct WoodCase {
    const char* name;
    const char* label;
    double minLum, maxLum;  // mean relative luminance
};

class Wood : public ::testing::TestWithParam<WoodCase> {};

TEST_P(Wood, IsBrownGrainAlongThePlanks)
{
    auto pic = assets::picture(GetParam().name);
    double r = 0, g = 0, b = 0, lum = 0, lum2 = 0, across = 0, along = 0;
    const int w = pic->width(), h = pic->height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = pic->pixel(x, y);
            r += c.r;
            g += c.g;
            b += c.b;
            const double l = luminance(c);
            lum += l;
            lum2 += l * l;
            // Lines that run left to right change little between sideways neighbours and much from
            // one row to the next, so across outgrows along. The last column and row have no such
            // neighbour and are left out.
            if (x + 1 < w)
                along += std::abs(l - luminance(pic->pixel(x + 1, y)));
            if (y + 1 < h)
                across += std::abs(l - luminance(pic->pixel(x, y + 1)));
        }
    const double n = static_cast<double>(w) * h;
    EXPECT_GT(r, g) << "brown: more red than green";
    EXPECT_GT(g, b) << "brown: more green than blue";
    // The variance is the mean of the squares less the square of the mean: luminances 0.3 and 0.5
    // give 0.17 - 0.16 = 0.01, a spread of 0.1.
    const double mean = lum / n, spread = std::sqrt(lum2 / n - mean * mean);
    EXPECT_GE(mean, GetParam().minLum);
    EXPECT_LE(mean, GetParam().maxLum);
    EXPECT_GT(spread, mean * 0.05) << "grain, not a flat colour";
    EXPECT_GT(across, along * 1.5) << "the grain runs left to right";
}

// The label names each case, as a test name cannot hold the dot of a file name.
INSTANTIATE_TEST_SUITE_P(Panels, Wood,
                         ::testing::Values(WoodCase{"panel_prave.jpg", "right", 0.30, 0.55},
                                           WoodCase{"panel_dole.jpg", "bottom", 0.30, 0.55},
                                           WoodCase{"vysledky.jpg", "results", 0.06, 0.16}),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// The results rows are olive, silver, maroon and white on the dark wood, the headers black:
// white and silver must stand out clearly, and black must still read.
TEST(ResultsWood, LeavesTheTextColoursReadable)
{
    auto pic = assets::picture("vysledky.jpg");
    double lum = 0;
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x)
            lum += luminance(pic->pixel(x, y));
    lum /= pic->width() * pic->height();
    // Together the three limits hold the mean luminance between about 0.05, set by black, and
    // about 0.18, set by silver.
    EXPECT_GE(contrast(lum, luminance(plat::clWhite)), 4.5);
    EXPECT_GE(contrast(lum, luminance(plat::clSilver)), 2.5);
    EXPECT_GE(contrast(lum, luminance(plat::clBlack)), 2.0);
}

// Maroon labels stand on the light panels.
TEST(PanelWood, LeavesMaroonLabelsReadable)
{
    for (const char* name : {"panel_prave.jpg", "panel_dole.jpg"}) {
        auto pic = assets::picture(name);
        double lum = 0;
        for (int y = 0; y < pic->height(); ++y)
            for (int x = 0; x < pic->width(); ++x)
                lum += luminance(pic->pixel(x, y));
        lum /= pic->width() * pic->height();
        // Maroon has a luminance of about 0.046, so a ratio of 4 needs wood of about 0.33 or more,
        // stricter than the 0.30 asked of these panels above.
        EXPECT_GE(contrast(lum, luminance(plat::clMaroon)), 4.0) << name;
    }
}

}
