// Between two levels the hunter stands still and hidden, but E still looses an arrow from his last
// place; it kills the hidden squirrels of the finished level and lies on into the next level.
#include "support/GameFixture.h"

namespace {

class ArrowsBetweenLevels : public GameFixture {
protected:
    // Plays level 1 out with the sword (nothing hurts him in level 1 but the bow).
    void finishLevelOne()
    {
        startLevel();
        advanceTo(60200);
        ASSERT_EQ(Form1->level, 2);
        ASSERT_FALSE(Form1->LVT->Enabled);
        ASSERT_TRUE(Form1->SpeedButton1->Enabled);
    }
};

TEST_F(ArrowsBetweenLevels, FliesFromTheHuntersLastPlaceAndKillsAHiddenSquirrel)
{
    finishLevelOne();
    const int dead = deadSquirrels(), gold = Form1->gold, prestige = Form1->prestige;
    // The finished level's squirrel stands hidden in the arrow's way.
    const int hunterLeft = Form1->LV1->Left, hunterTop = Form1->LV1->Top;
    const int shotLeft = hunterLeft + 17 > 585 ? 585 : hunterLeft + 17;
    const int sipyBefore = plat::StrToInt(Form1->SipyL->Caption);
    place(Form1->V11, shotLeft, hunterTop + 5);
    ASSERT_FALSE(Form1->V11->Visible);

    type("fe");
    EXPECT_EQ(Form1->quiver, 0);
    advance(150);
    EXPECT_TRUE(Form1->Sip1->Visible);
    EXPECT_EQ(Form1->Sip1->Left, shotLeft);
    EXPECT_EQ(Form1->Sip1->Top, hunterTop + 17);
    EXPECT_FALSE(Form1->SipT1->Enabled);  // the hit stops it where it is
    EXPECT_EQ(deadSquirrels(), dead + 1);
    EXPECT_EQ(Form1->gold, gold + 5);
    EXPECT_EQ(Form1->prestige, prestige + 100);
    EXPECT_EQ(plat::StrToInt(Form1->SipyL->Caption), sipyBefore);  // not refreshed while he stands
}

TEST_F(ArrowsBetweenLevels, LyingArrowStaysIntoTheNextLevelWhichRefillsTheQuiver)
{
    finishLevelOne();
    place(Form1->V11, 700, 20);  // out of the arrow's way
    type("dfe");
    advance(150 * 25);  // long enough to reach the right edge
    ASSERT_FALSE(Form1->SipT1->Enabled);
    ASSERT_TRUE(Form1->Sip1->Visible);
    ASSERT_EQ(Form1->Sip1->Left, 585);
    const int lyingTop = Form1->Sip1->Top;

    startLevel();
    EXPECT_EQ(Form1->quiver, Form1->arrowsOwned);
    EXPECT_TRUE(Form1->Sip1->Visible);
    EXPECT_EQ(Form1->Sip1->Left, 585);
    EXPECT_EQ(Form1->Sip1->Top, lyingTop);
    type("e");  // its slot is still in use: the next arrow takes slot 2
    EXPECT_TRUE(Form1->SipT2->Enabled);
    EXPECT_EQ(Form1->quiver, Form1->arrowsOwned - 1);

    // Picking it up in the new level adds one more to the refilled quiver.
    place(Form1->LV1, 560, lyingTop - 20);
    advance(150);
    EXPECT_FALSE(Form1->Sip1->Visible);
    EXPECT_EQ(Form1->quiver, Form1->arrowsOwned);
}

}
