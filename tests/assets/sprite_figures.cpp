// The sprites: a figure on an exact key colour, outlined in dark, with no stray key pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "PictureTable.h"
#include "assets/Assets.h"

namespace {

using plat::Color;

class Sprite : public ::testing::TestWithParam<ExpectedPicture> {
protected:
    std::shared_ptr<const plat::Picture> pic = assets::picture(GetParam().name);
    Color key = keyOf(GetParam());
    bool isKey(int x, int y) const { return pic->pixel(x, y) == key; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < pic->width() && y < pic->height(); }
};

TEST_P(Sprite, KeyColourIsTheBottomLeftPixel)
{
    EXPECT_EQ(pic->keyColor(), key);
}

TEST_P(Sprite, HasAFigureOnTheKey)
{
    int figure = 0;
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x)
            figure += !isKey(x, y);
    const int all = pic->width() * pic->height();
    EXPECT_GE(figure, all / 10) << "too little figure";
    EXPECT_LE(figure, all * 9 / 10) << "too little background";
}

// A highlight painted in the key colour would show as a hole; a lone key pixel walled in by the
// figure is such a hole.
TEST_P(Sprite, HasNoKeyColouredPinholes)
{
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x) {
            if (!isKey(x, y))
                continue;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            bool walled = true;
            for (int i = 0; i < 4; ++i)
                walled = walled && inside(nx[i], ny[i]) && !isKey(nx[i], ny[i]);
            EXPECT_FALSE(walled) << "key pixel inside the figure at " << x << "," << y;
        }
}

// The key is an exact match, so a figure smoothed against white would keep a pale fringe.
class WhiteKeyedSprite : public Sprite {};

TEST_P(WhiteKeyedSprite, SilhouetteEdgeIsDarkWithoutAPaleHalo)
{
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x) {
            if (isKey(x, y))
                continue;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            bool edge = false;
            for (int i = 0; i < 4; ++i)
                edge = edge || (inside(nx[i], ny[i]) && isKey(nx[i], ny[i]));
            if (!edge)
                continue;
            const Color c = pic->pixel(x, y);
            EXPECT_LE(std::max({c.r, c.g, c.b}), 170) << "pale edge pixel at " << x << "," << y;
        }
}

std::string nameOf(const ::testing::TestParamInfo<ExpectedPicture>& info)
{
    std::string s = info.param.name;
    std::replace(s.begin(), s.end(), '.', '_');
    return s;
}

INSTANTIATE_TEST_SUITE_P(All, Sprite, ::testing::ValuesIn(expectedSprites()), nameOf);

std::vector<ExpectedPicture> whiteKeyed()
{
    std::vector<ExpectedPicture> out;
    for (const ExpectedPicture& p : expectedSprites())
        if (p.key == ExpectedPicture::White)
            out.push_back(p);
    return out;
}

INSTANTIATE_TEST_SUITE_P(All, WhiteKeyedSprite, ::testing::ValuesIn(whiteKeyed()), nameOf);

// Every arrow shows its maroon shaft and its near-black head and fletching, also the right- and
// up-pointing ones that sit on a black key: pure black there is the key, and a head drawn in it
// would vanish.
TEST(Arrow, ShowsShaftHeadAndFletchingOnEitherKey)
{
    struct Case {
        const char* name;
        int dx, dy;  // the way the head points
    } cases[] = {{"sip_1.bmp", 1, 0}, {"sip_2.bmp", 0, 1}, {"sip_3.bmp", -1, 0}, {"sip_4.bmp", 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pic = assets::picture(c.name);
        const Color key = pic->keyColor();
        const bool horizontal = c.dx != 0;
        int shaft = 0, head = 0, fletching = 0;
        for (int y = 0; y < pic->height(); ++y)
            for (int x = 0; x < pic->width(); ++x) {
                const Color p = pic->pixel(x, y);
                if (p == key)
                    continue;
                const int along = horizontal ? (c.dx > 0 ? x : 14 - x) : (c.dy > 0 ? y : 14 - y);
                if (p == plat::clMaroon) {
                    ++shaft;
                    EXPECT_EQ(horizontal ? y : x, 1) << "shaft off the middle line";
                } else if (p != plat::clBlack && std::max({p.r, p.g, p.b}) < 40) {
                    head += along >= 12;
                    fletching += along <= 2;
                } else {
                    ADD_FAILURE() << "neither maroon nor near-black at " << x << "," << y;
                }
            }
        EXPECT_GE(shaft, 9);
        EXPECT_GE(head, 5) << "head";
        EXPECT_GE(fletching, 4) << "fletching";
    }
}

// Cone frames are shown 1, 2, 3, 4 (or backwards) in a loop: each is the last one turned a quarter.
TEST(Cone, FramesAreSuccessiveQuarterTurns)
{
    for (int f = 1; f <= 4; ++f) {
        auto from = assets::picture("siska_" + std::to_string(f) + ".bmp");
        auto to = assets::picture("siska_" + std::to_string(f % 4 + 1) + ".bmp");
        bool same = true;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                EXPECT_EQ(to->pixel(9 - y, x), from->pixel(x, y)) << "frame " << f << " at " << x << "," << y;
                same = same && to->pixel(x, y) == from->pixel(x, y);
            }
        EXPECT_FALSE(same) << "frame " << f << " does not turn";
    }
}

// The left-facing hunter and squirrel are the right-facing ones seen in a mirror, so the hunter
// holds his weapon in front of him either way; the right-facing hunter's weapon leads him.
TEST(Facing, LeftIsTheMirrorOfRightAndTheWeaponLeads)
{
    for (const char* stem : {"lovec_mec_", "lovec_luk_", "veverka_"}) {
        SCOPED_TRACE(stem);
        auto right = assets::picture(std::string(stem) + "1.bmp");
        auto left = assets::picture(std::string(stem) + "3.bmp");
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                ASSERT_EQ(left->pixel(39 - x, y), right->pixel(x, y)) << x << "," << y;
    }
    for (const char* name : {"lovec_mec_1.bmp", "lovec_luk_1.bmp"}) {
        auto pic = assets::picture(name);
        int minX = 40, maxX = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                if (pic->pixel(x, y) != plat::clWhite) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        EXPECT_GT(maxX - 20, 20 - minX) << name << " reaches further right than left";
    }
}

}
