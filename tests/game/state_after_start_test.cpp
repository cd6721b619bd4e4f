// What the player meets right after the program has started, and the game state behind it.
#include "support/GameFixture.h"

namespace {

// Checks the freshly started program before and just after the first press of the start button.
// The tests that start a level place the squirrel relative to the hunter or keep the two apart,
// then advance to his steps at 150 and 300 ms and read positions, timers and captions. The others
// start no level and check that the display, the quiver and the timers are at rest.
class StateAfterStart : public GameFixture {};

TEST_F(StateAfterStart, DisplayShowsAFreshGameAndOnlyTheStartButtonIsOpen)
{
    struct Case {
        plat::Label* label;
        const char* caption;
    };
    const Case cases[] = {
        {Form1->CasL, "00:01:00:00"}, {Form1->LevelL, "1"}, {Form1->Label1, "0"}, {Form1->SipyL, "1"},
        {Form1->Label2, "3"},         {Form1->Label10, "0"}, {Form1->Label8, "0"},
        {Form1->Label3, "Level:"},    {Form1->Label4, "Mrtvých veverek:"}, {Form1->Label5, "Šípů v toulci:"},
        {Form1->Label6, "Životů:"},   {Form1->Label9, "Zlata:"}, {Form1->Label7, "Prestiž:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label->Name);
        EXPECT_EQ(c.label->Caption.get(), c.caption);
    }
    EXPECT_TRUE(Form1->SpeedButton1->Enabled);
    EXPECT_FALSE(Form1->SpeedButton2->Enabled);
    EXPECT_FALSE(Form1->SpeedButton3->Enabled);
    EXPECT_FALSE(Form1->SpeedButton4->Enabled);
}

TEST_F(StateAfterStart, FirstLevelIsLevelOneForASwordsmanWalkingRightWithOneArrow)
{
    startLevel();
    keepHunterAway({Form1->V11});
    // Read after the level start and keepHunterAway, so whatever they move is already counted in.
    const int left = Form1->LV1->Left, top = Form1->LV1->Top;
    advanceTo(150);
    EXPECT_EQ(Form1->LV1->Left, left + 10);
    EXPECT_EQ(Form1->LV1->Top, top);
    // Just one of the eight hunter pictures may show, the one at index 0.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Form1->hunterPicture(i)->Visible.get(), i == 0) << Form1->hunterPicture(i)->Name;
    EXPECT_EQ(Form1->SipyL->Caption.get(), "1");
    EXPECT_EQ(Form1->LevelL->Caption.get(), "1");
    // Level 1's roster: squirrel 1 alone.
    EXPECT_TRUE(Form1->V1T->Enabled);
    EXPECT_FALSE(Form1->V2T->Enabled);
    for (int k = 1; k <= 5; ++k)
        EXPECT_FALSE(Form1->tree(k).schedule->Enabled) << k;
}

TEST_F(StateAfterStart, FirstKillPaysFromNothingAndFirstHurtLeavesTwoLives)
{
    startLevel();
    // The squirrel waits where the hunter's first step takes him.
    place(Form1->V11, Form1->LV1->Left + 10, Form1->LV1->Top);
    // The squirrel's own timer first ticks at 300 ms, so it is still where it was put.
    advanceTo(150);
    EXPECT_EQ(Form1->Label1->Caption.get(), "1");
    EXPECT_EQ(Form1->Label10->Caption.get(), "5");
    EXPECT_EQ(Form1->Label8->Caption.get(), "100");
    EXPECT_EQ(Form1->Label2->Caption.get(), "3");

    // After this key the same meeting costs a life and pays nothing: lives go from 3 to 2 and gold
    // stays at 5.
    type("f");
    // The kill sent the squirrel to a random place, so it has to be put in his way again.
    place(Form1->V11, Form1->LV1->Left + 10, Form1->LV1->Top);
    advanceTo(300);
    EXPECT_EQ(Form1->Label2->Caption.get(), "2");
    EXPECT_EQ(Form1->Label10->Caption.get(), "5");
}

TEST_F(StateAfterStart, TheQuiverIsEmptyBeforeTheFirstLevel)
{
    // The display already says 1 arrow, yet the shot must start none of the five slots.
    type("fe");
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(Form1->arrowSlot(k).timer->Enabled) << k;
        for (const plat::Image* p : Form1->arrowSlot(k).pictures)
            EXPECT_FALSE(p->Visible) << p->Name;
    }
}

TEST_F(StateAfterStart, NothingMovesBeforeTheStartButton)
{
    const int hunterLeft = Form1->LV1->Left, squirrelLeft = Form1->V11->Left;
    // Long enough for 33 hunter steps and 16 squirrel steps if their timers were running.
    advance(5000);
    EXPECT_EQ(Form1->LV1->Left, hunterLeft);
    EXPECT_EQ(Form1->V11->Left, squirrelLeft);
    EXPECT_EQ(Form1->CasL->Caption.get(), "00:01:00:00");
    for (const plat::Timer* t : Form1->timers())
        EXPECT_FALSE(t->Enabled) << t->Name;
}

}
