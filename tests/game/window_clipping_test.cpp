// The wooden panels cover everything outside the meadow: what lies right of x 600 or below
// y 500 is not seen, on the rendered window.
#include <algorithm>
#include <string>

#include "support/GameFixture.h"

namespace {

// Renders the window, changes one thing, renders again and looks at the pixels that differ. Diff
// holds their count and bounding box, which compare fills, and the tests check that the box stays
// within the meadow, x below 600 and y below 500. With no difference the box keeps its starting
// values, so an upper bound on it then holds trivially and the count has to be checked as well.
struct Diff {
    int count = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Walks the size of a, so b must be at least as large.
Diff compare(const plat::RgbImage& a, const plat::RgbImage& b)
{
    Diff d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y))) {
                ++d.count;
                d.minX = std::min(d.minX, x);
                d.minY = std::min(d.minY, y);
                d.maxX = std::max(d.maxX, x);
                d.maxY = std::max(d.maxY, y);
            }
    return d;
}

class WindowClipping : public GameFixture {};

TEST_F(WindowClipping, VisibleTreesAndConesAtTheirParkedPlacesAreNotSeen)
{
    const plat::RgbImage atStart = drive.render(*Form1);
    ASSERT_EQ(atStart.width, 900);
    ASSERT_EQ(atStart.height, 700);
    for (plat::Control* c : Form1->controls()) {
        const std::string& n = c->Name;
        // rfind with position 0 matches only at the start of the name, so this is a prefix test.
        if (n.rfind("Strom", 0) == 0 || n.rfind("Siska", 0) == 0)
            c->Visible = false;
    }
    const Diff d = compare(atStart, drive.render(*Form1));
    EXPECT_EQ(d.count, 0);
}

struct ClipCase {
    int left, top;
    bool partlySeen;  // enough of the squirrel lies on the meadow to show some of it
};

std::ostream& operator<<(std::ostream& os, const ClipCase& c) { return os << c.left << ", " << c.top; }

class SpriteAtTheEdge : public GameFixture, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(SpriteAtTheEdge, ShowsOnlyItsPartOnTheMeadow)
{
    const ClipCase c = GetParam();
    // Taken while the squirrel is still hidden, so its pixels alone make up the difference.
    const plat::RgbImage before = drive.render(*Form1);
    place(Form1->V11, c.left, c.top);
    Form1->V11->Visible = true;
    const Diff d = compare(before, drive.render(*Form1));
    // A false flag demands nothing: at left 599 a single column is on the meadow, and it may hold
    // no visible pixel.
    if (c.partlySeen) {
        EXPECT_GT(d.count, 0);
    }
    if (c.left >= 600 || c.top >= 500) {
        EXPECT_EQ(d.count, 0);
    }
    if (d.count > 0) {
        EXPECT_GE(d.minX, c.left);
        EXPECT_GE(d.minY, c.top);
        // At left 580 the limit is 600, not 620, so the last column that may change is 599.
        EXPECT_LT(d.maxX, std::min(600, c.left + 40));
        EXPECT_LT(d.maxY, std::min(500, c.top + 40));
    }
}

// 561 is the first left at which a 40 pixel sprite crosses x 600, and 461 the first top at which
// it crosses y 500.
INSTANTIATE_TEST_SUITE_P(Places, SpriteAtTheEdge,
                         ::testing::Values(ClipCase{300, 200, true}, ClipCase{561, 200, true},
                                           ClipCase{580, 200, true}, ClipCase{599, 200, false},
                                           ClipCase{300, 461, true}, ClipCase{300, 480, true},
                                           ClipCase{300, 499, false}, ClipCase{575, 475, true},
                                           ClipCase{600, 200, false}, ClipCase{300, 500, false}));

TEST_F(WindowClipping, PanelsAndDisplayAreDrawnOverTheMeadow)
{
    // A picture moved under the panels stays unseen, the display labels stay on top.
    const plat::RgbImage before = drive.render(*Form1);
    // The 600 by 500 background now reaches to 900, 700, under the whole lower right of the
    // window.
    place(Form1->pozadi, 300, 200);
    const Diff d = compare(before, drive.render(*Form1));
    // Without a visible change the two bounds below would pass on -1.
    EXPECT_GT(d.count, 0);
    EXPECT_LT(d.maxX, 600);
    EXPECT_LT(d.maxY, 500);
}

}
