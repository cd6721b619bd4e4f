// The level clock: the remaining time on the display, the end of a level and what it leaves behind.
#include "clock_level_support.h"

namespace {

class LevelClock : public LevelFlow {};

TEST_F(LevelClock, LevelOneRunsOutIntoTheShop)
{
    Form1->gold = 60;
    startLevelNow();

    // Half a minute in: 29.5 s left (the hundredths of a tick on the 100 ms grid may round either way).
    advanceTo(levelStartedAt + 30550);
    EXPECT_EQ(Form1->CasL->Caption.get().rfind("0:00:29.", 0), 0u) << Form1->CasL->Caption.get();
    advanceTo(levelStartedAt + 59950);
    EXPECT_TRUE(Form1->CasT->Enabled);
    EXPECT_EQ(Form1->level, 1);

    runLevelOut();
    EXPECT_EQ(Form1->level, 2);
    EXPECT_EQ(Form1->LevelL->Caption.get(), "1");  // the finished level until the next start
    EXPECT_EQ(Form1->CasL->Caption.get(), "00:00:00:00");
    EXPECT_TRUE(Form1->SpeedButton1->Enabled);
    EXPECT_TRUE(everythingStopped());
    EXPECT_TRUE(showings.empty());
    // 60 gold or more (kills only add): arrows and the give-away, no ointment at full lives.
    EXPECT_TRUE(Form1->SpeedButton2->Enabled);
    EXPECT_FALSE(Form1->SpeedButton3->Enabled);
    EXPECT_TRUE(Form1->SpeedButton4->Enabled);

    // Nothing moves until the next start.
    const int hunterLeft = Form1->LV1->Left, squirrelLeft = Form1->V11->Left;
    advance(3000);
    EXPECT_EQ(Form1->LV1->Left, hunterLeft);
    EXPECT_EQ(Form1->V11->Left, squirrelLeft);
    EXPECT_EQ(Form1->CasL->Caption.get(), "00:00:00:00");
}

TEST_F(LevelClock, RemainingTimeShowsTwoDigitHundredths)
{
    struct Case {
        double secondsLeft;  // at the next tick, half a hundredth above the shown value
        const char* shown;
    };
    const Case cases[] = {
        {59.875, "0:00:59.87"}, {12.075, "0:00:12.07"}, {5.425, "0:00:05.42"},
        {30.005, "0:00:30.00"}, {0.995, "0:00:00.99"}, {3723.455, "1:02:03.45"},
    };
    startLevelNow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Form1->levelEnd = plat::Now() + (0.1 + c.secondsLeft) / 86400;
        advance(100);  // one clock tick
        EXPECT_EQ(Form1->CasL->Caption.get(), c.shown);
    }
    EXPECT_EQ(Form1->level, 1);
}

TEST_F(LevelClock, BlinkGoesOnAfterTheLevelEnds)
{
    startLevelNow();
    advanceTo(levelStartedAt + 59400);
    place(Form1->Strom51, Form1->LV1->Left, Form1->LV1->Top);  // a tree out of play still hurts
    advanceTo(levelStartedAt + 59600);
    ASSERT_TRUE(Form1->blikT->Enabled);
    EXPECT_EQ(Form1->lives, 2);

    runLevelOut();
    ASSERT_EQ(Form1->level, 2);
    EXPECT_TRUE(Form1->blikT->Enabled);
    bool seenShown = false, seenHidden = false;
    while (Form1->blikT->Enabled && drive.now() < levelStartedAt + 62000) {
        advance(75);
        (Form1->shownHunterPicture()->Visible ? seenShown : seenHidden) = true;
    }
    EXPECT_TRUE(seenShown);
    EXPECT_TRUE(seenHidden);
    EXPECT_FALSE(Form1->blikT->Enabled);
    EXPECT_EQ(Form1->lives, 2);
}

}
