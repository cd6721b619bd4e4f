// The touch test (11-pixel inset) and the plain overlap test, on the window's own pictures.
#include <cctype>
#include <string>

#include "support/CaseNames.h"
#include "support/GameFixture.h"

namespace {

// Pins down the two rectangle tests, jev (touch) and jevS (plain overlap), at the pixel where each
// answer flips. A table of offsets feeds one parameterized test that asks both functions in both
// argument orders, and a sweep of cone positions then confirms the touch window as a whole.
struct OverlapCase {
    const char* what;
    bool coneAsSecond;  // a 10 x 10 cone instead of a 40 x 40 squirrel
    int dx, dy;         // second picture's place relative to the hunter's
    bool touch, overlap;
};

std::ostream& operator<<(std::ostream& os, const OverlapCase& c) { return os << c.what; }

// Touch needs each picture's left plus 11 to stay below the other's right, and likewise for the
// tops. A squirrel at 28 gives 39 < 40 and touches, at 29 it gives 40 < 40 and does not. Plain
// overlap drops the 11, so 39 overlaps and a shared edge at 40 does not.
const OverlapCase cases[] = {
    {"same place", false, 0, 0, true, true},
    {"28 right", false, 28, 0, true, true},
    {"29 right", false, 29, 0, false, true},
    {"28 left", false, -28, 0, true, true},
    {"29 left", false, -29, 0, false, true},
    {"28 below", false, 0, 28, true, true},
    {"29 below", false, 0, 29, false, true},
    {"28 above", false, 0, -28, true, true},
    {"29 above", false, 0, -29, false, true},
    {"28 on both axes", false, 28, 28, true, true},
    {"28 and 29", false, 28, -29, false, true},
    {"39 right", false, 39, 0, false, true},
    {"sharing the right edge", false, 40, 0, false, false},
    {"sharing the top edge", false, 0, -40, false, false},
    {"39 above", false, 0, -39, false, true},
    {"far away", false, 300, 300, false, false},
    {"cone at 2, 2", true, 2, 2, true, true},
    {"cone at 28, 28", true, 28, 28, true, true},
    {"cone at 1, 10", true, 1, 10, false, true},
    {"cone at 10, 1", true, 10, 1, false, true},
    {"cone at 29, 10", true, 29, 10, false, true},
    {"cone at 10, 29", true, 10, 29, false, true},
    {"cone grazing the left side", true, -9, 10, false, true},
    {"cone grazing the top", true, 10, -9, false, true},
    {"cone past the left side", true, -10, 10, false, false},
    {"cone at the right edge", true, 40, 10, false, false},
    {"cone inside the bottom edge", true, 10, 39, false, true},
};

class Overlap : public GameFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, BothOrdersAndBothVisibilitiesGiveTheSameAnswer)
{
    const OverlapCase& c = GetParam();
    plat::Image* hunter = Form1->LV1;
    plat::Image* other = c.coneAsSecond ? Form1->Siska11 : Form1->V11;
    place(hunter, 200, 150);
    place(other, 200 + c.dx, 150 + c.dy);
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible ? "visible" : "hidden");
        hunter->Visible = visible;
        // One picture is shown while the other is hidden, then the reverse, so an answer that
        // depended on either one's visibility would differ between the passes.
        other->Visible = !visible;
        EXPECT_EQ(Form1->jev(hunter, other), c.touch);
        EXPECT_EQ(Form1->jev(other, hunter), c.touch);
        EXPECT_EQ(Form1->jevS(hunter, other), c.overlap);
        EXPECT_EQ(Form1->jevS(other, hunter), c.overlap);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Overlap, ::testing::ValuesIn(cases), NamedByWhat());

TEST_F(GameFixture, ConeTouchesTheHunterExactlyInsideTheWindowTwoToTwentyEight)
{
    place(Form1->LV1, 100, 100);
    for (int d = -12; d <= 42; ++d)
        for (int e = -12; e <= 42; e += 6) {
            place(Form1->Siska11, 100 + d, 100 + e);
            // The cone is 10 wide, so its right edge passes the hunter's inset at 11 from d = 2
            // on, and its left edge stays below 40 - 11 = 29 up to d = 28. The coarser steps of e
            // land inside at 6, 12, 18 and 24.
            const bool inside = d >= 2 && d <= 28 && e >= 2 && e <= 28;
            EXPECT_EQ(Form1->jev(Form1->LV1, Form1->Siska11), inside) << d << ", " << e;
        }
}

}
