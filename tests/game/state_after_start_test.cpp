// What the player meets right after the program has started, and the game state behind it.
#include "support/GameFixture.h"

namespace {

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

TEST_F(StateAfterStart, FieldsAndVariablesHoldTheirFirstValues)
{
    const TForm1& f = *Form1;
    EXPECT_EQ(f.level, 1);
    EXPECT_EQ(f.arrowsOwned, 1);
    EXPECT_EQ(f.maxLives, 3);
    EXPECT_EQ(f.gold, 0);
    EXPECT_EQ(f.prestige, 0);
    EXPECT_EQ(f.lives, 3);
    EXPECT_EQ(f.weapon, 'M');
    EXPECT_EQ(f.heading, 'D');
    EXPECT_EQ(f.quiver, 0);
    EXPECT_EQ(f.blinkTicks, 0);
    EXPECT_EQ(f.levelEnd, 0.0);

    const int32_t dirs[] = {f.squirrelDir1, f.squirrelDir2, f.squirrelDir3, f.squirrelDir4, f.squirrelDir5};
    const int32_t frames[] = {f.coneFrame1, f.coneFrame2, f.coneFrame3, f.coneFrame4, f.coneFrame5};
    const int32_t expectedDirs[] = {1, 2, 0, 0, 0};
    const int32_t expectedFrames[] = {1, 0, 0, 0, 0};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k + 1);
        EXPECT_EQ(dirs[k], expectedDirs[k]);
        EXPECT_EQ(frames[k], expectedFrames[k]);
    }
    const char headings[] = {f.arrowHeading1, f.arrowHeading2, f.arrowHeading3, f.arrowHeading4, f.arrowHeading5};
    for (char h : headings)
        EXPECT_EQ(h, 0);
    for (int32_t v : {f.arrowTicks1, f.arrowTicks5, f.coneStepX1, f.coneStepX5, f.coneStepY1, f.coneStepY5,
                      f.coneTicks1, f.coneTicks5, f.treeStep1, f.treeStep5})
        EXPECT_EQ(v, 0);
}

TEST_F(StateAfterStart, NothingMovesBeforeTheStartButton)
{
    const int hunterLeft = Form1->LV1->Left, squirrelLeft = Form1->V11->Left;
    advance(5000);
    EXPECT_EQ(Form1->LV1->Left, hunterLeft);
    EXPECT_EQ(Form1->V11->Left, squirrelLeft);
    EXPECT_EQ(Form1->CasL->Caption.get(), "00:01:00:00");
    for (const plat::Timer* t : Form1->timers())
        EXPECT_FALSE(t->Enabled) << t->Name;
}

}
