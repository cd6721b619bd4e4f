// The shop between levels: which buttons open for the gold held and the caps, and what each buys.
#include <algorithm>

#include "clock_level_support.h"
#include "support/CaseNames.h"

namespace {

// Plays level 1 to its end with chosen gold, arrows and lives, then checks which of three buying
// buttons are open and what a click changes. The values go in just before the level end, so the
// buttons are judged on them, and the tests then click and read the form's fields and labels. The
// prices pinned here are 25 gold for an arrow up to five owned, 100 for a life up to three, and 50
// for some prestige.
class Shop : public LevelFlow {
protected:
    // Plays level 1 out and has the level end find exactly this gold, arrows and lives. The squirrel
    // is put out of the hunter's reach for his last step, so no kill changes the gold.
    void endLevelWith(int32_t gold, int32_t arrowsOwned, int32_t lives)
    {
        startLevelNow();
        // 10 ms before the minute is up, so little can still change the values set below.
        advanceTo(levelStartedAt + 59990);
        Form1->gold = gold;
        Form1->arrowsOwned = arrowsOwned;
        Form1->lives = lives;
        place(Form1->V11, 1000, 100);
        runLevelOut();
        ASSERT_EQ(Form1->level, 2);
        ASSERT_EQ(Form1->gold, gold);
        // The rows with 3 lives count as being at the cap only while this holds.
        ASSERT_EQ(Form1->maxLives, 3);
    }
    bool open(plat::SpeedButton* b) const { return b->Enabled; }
};

struct ThresholdCase {
    const char* what;
    int32_t gold, arrowsOwned, lives;
    bool arrows, ointment, giveAway;
};

// Rows sit on both sides of each price: 24 and 25, 49 and 50, 99 and 100. The capped rows show
// that a full quiver or full lives close their own button however much gold there is.
const ThresholdCase thresholds[] = {
    {"Gold24", 24, 1, 2, false, false, false},
    {"Gold25", 25, 1, 2, true, false, false},
    {"Gold49", 49, 1, 2, true, false, false},
    {"Gold50", 50, 1, 2, true, false, true},
    {"Gold99", 99, 1, 2, true, false, true},
    {"Gold100", 100, 1, 2, true, true, true},
    {"Gold100AtTheLifeCap", 100, 1, 3, true, false, true},
    {"Gold100FiveArrows", 100, 5, 2, false, true, true},
    {"Gold25FiveArrows", 25, 5, 2, false, false, false},
    {"Gold50FiveArrows", 50, 5, 2, false, false, true},
    {"Gold500AtBothCaps", 500, 5, 3, false, false, true},
};

class ShopThresholds : public Shop, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ShopThresholds, ButtonsOpenByGoldAndCaps)
{
    const ThresholdCase& c = GetParam();
    endLevelWith(c.gold, c.arrowsOwned, c.lives);
    EXPECT_EQ(open(Form1->SpeedButton2), c.arrows);
    EXPECT_EQ(open(Form1->SpeedButton3), c.ointment);
    EXPECT_EQ(open(Form1->SpeedButton4), c.giveAway);
    // A closed button takes no click.
    const int32_t gold = Form1->gold;
    for (plat::SpeedButton* b : {Form1->SpeedButton2, Form1->SpeedButton3, Form1->SpeedButton4})
        if (!b->Enabled)
            drive.click(*b);
    EXPECT_EQ(Form1->gold, gold);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShopThresholds, ::testing::ValuesIn(thresholds),
                         NamedByWhat());

TEST_F(Shop, OintmentFor120GoldClosesAllThreeButtons)
{
    // 120 - 100 leaves 20, below the cheapest price of 25, so one purchase must close all three.
    endLevelWith(120, 1, 2);
    ASSERT_TRUE(open(Form1->SpeedButton3));
    drive.click(*Form1->SpeedButton3);
    EXPECT_EQ(Form1->lives, 3);
    EXPECT_EQ(Form1->gold, 20);
    EXPECT_EQ(Form1->Label2->Caption.get(), "3");
    EXPECT_EQ(Form1->Label10->Caption.get(), "20");
    EXPECT_FALSE(open(Form1->SpeedButton2));
    EXPECT_FALSE(open(Form1->SpeedButton3));
    EXPECT_FALSE(open(Form1->SpeedButton4));
}

TEST_F(Shop, ArrowsBoughtShowAtOnceAndReachTheQuiverAtTheNextStart)
{
    // Lives are already full; two arrows take the gold from 80 to 55 and then to 30.
    endLevelWith(80, 3, 3);
    drive.click(*Form1->SpeedButton2);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "4");
    EXPECT_EQ(Form1->Label10->Caption.get(), "55");
    EXPECT_TRUE(open(Form1->SpeedButton4));
    drive.click(*Form1->SpeedButton2);
    EXPECT_EQ(Form1->arrowsOwned, 5);
    EXPECT_EQ(Form1->gold, 30);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "5");
    EXPECT_FALSE(open(Form1->SpeedButton2));  // the cap, though 30 gold would pay
    // 30 gold is short of the 50 this one costs.
    EXPECT_FALSE(open(Form1->SpeedButton4));

    startLevelNow();
    EXPECT_EQ(Form1->quiver, 5);
    EXPECT_FALSE(open(Form1->SpeedButton2));
    advance(150);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "5");
}

TEST_F(Shop, GiveAwayCostsFiftyGoldForOneToFortyNinePrestige)
{
    // Exactly 1000 gifts at 50 gold, so the last click leaves 0 and the button closes.
    endLevelWith(50000, 1, 3);
    int32_t prestige = Form1->prestige;
    // Both start outside the possible gains, so the first gain replaces them.
    int lowest = 1000, highest = -1000;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(open(Form1->SpeedButton4));
        drive.click(*Form1->SpeedButton4);
        const int gain = Form1->prestige - prestige;
        prestige = Form1->prestige;
        lowest = std::min(lowest, gain);
        highest = std::max(highest, gain);
        ASSERT_EQ(Form1->gold, 50000 - 50 * (i + 1));
        advance(3);  // the next click re-seeds from a later counter
    }
    // Equality and not a bound: both ends of the range must turn up among the 1000 draws.
    EXPECT_EQ(lowest, 1);
    EXPECT_EQ(highest, 49);
    EXPECT_EQ(Form1->Label8->Caption.get(), plat::IntToStr(Form1->prestige));
    EXPECT_EQ(Form1->Label10->Caption.get(), "0");
    EXPECT_FALSE(open(Form1->SpeedButton4));
}

}
