// A pine cone's aim, flight, spin and hit on the hunter.
#include <set>
#include <string>
#include <vector>

#include "trees_throw_support.h"
#include "support/CaseNames.h"

namespace {

class ConeFlight : public TreeThrow {};

TEST_F(ConeFlight, AimIsTowardsTheHuntersCornerAtUpToThirtyAStep)
{
    struct Case {
        int dx, dy;  // cone corner minus hunter corner
        int horizontal, vertical;
    };
    const Case cases[] = {
        {-100, 0, 30, 0}, {0, 100, 0, -30},   {-60, -80, 18, 24}, {60, 80, -18, -24},
        {-50, -50, 21, 21}, {-1, -100, 0, 29}, {100, -1, -29, 0},  {0, 0, 0, 0},
    };
    place(Form1->LV1, 300, 250);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
        place(Form1->Siska21, 300 + c.dx, 250 + c.dy);
        EXPECT_EQ(Form1->smery(Form1->Siska21), c.horizontal);
        EXPECT_EQ(Form1->smerx(Form1->Siska21), c.vertical);
    }
}

TEST_F(ConeFlight, ConeOnTheHuntersRowSlidesAlongHisTopEdgeWithoutHurtingHim)
{
    startWithTree(2, 1, 50, 200);
    hunterAtFirstAim(150, 200);
    int overlappingTicks = 0;
    auto flight = Form1->SiskaT1->OnTimer;
    Form1->SiskaT1->OnTimer = [&, flight] {
        flight();
        if (Form1->coneTicks1 < 2)
            return;  // the resting tick before the aim
        if (Form1->jevS(Form1->LV1, Form1->Siska11))
            ++overlappingTicks;
        EXPECT_EQ(Form1->Siska11->Top, Form1->LV1->Top);
    };
    at(6400);
    EXPECT_FALSE(Form1->SiskaT1->Enabled);  // it flew past him and off the meadow
    EXPECT_GE(overlappingTicks, 2);
    EXPECT_EQ(Form1->lives, 100);
    EXPECT_FALSE(Form1->blikT->Enabled);
}

struct HitCase {
    const char* what;
    bool blinking;
    int32_t livesAfterHit;
};

class ConeHit : public TreeThrow, public ::testing::WithParamInterface<HitCase> {};

TEST_P(ConeHit, HitHurtsUnlessTheHunterBlinksAndTheConeFliesOn)
{
    const HitCase& c = GetParam();
    startWithTree(2, 1, 300, 200);
    if (c.blinking)
        hunterAfterStep(3150, 300, 200);  // onto the tree: a life lost, the blink starts
    // 40 up and left of the cone: aimed (-21, -21), it lands 19 inside him on the aim tick.
    hunterAtFirstAim(260, 160);
    const int32_t livesBefore = Form1->lives;
    EXPECT_EQ(Form1->blikT->Enabled.get(), c.blinking);

    at(3310);
    expectConeAt(1, 279, 179);
    EXPECT_TRUE(Form1->jev(Form1->LV1, Form1->Siska11));
    EXPECT_EQ(livesBefore - Form1->lives, c.blinking ? 0 : 1);
    EXPECT_EQ(Form1->lives, c.livesAfterHit);
    EXPECT_TRUE(Form1->blikT->Enabled);
    EXPECT_EQ(Form1->Label2->Caption.get(), plat::IntToStr(Form1->lives));

    at(3460);
    EXPECT_TRUE(Form1->SiskaT1->Enabled);
    expectConeAt(1, 258, 158);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConeHit,
                         ::testing::Values(HitCase{"NotBlinking", false, 99}, HitCase{"Blinking", true, 99}),
                         NamedByWhat());

TEST_F(ConeFlight, ConeAimedFromTheHuntersCornerSpinsOnTheSpotUntilTheLevelEnds)
{
    startWithTree(2, 1, 300, 200);
    hunterAtFirstAim(300, 200);
    const TForm1::Tree t = Form1->tree(1);
    std::vector<int> shownFrames;
    auto flight = t.flight->OnTimer;
    t.flight->OnTimer = [&, flight] {
        flight();
        int shown = 0;
        for (int i = 0; i < 4; ++i)
            if (t.cone[i]->Visible)
                shown = shown * 10 + i + 1;
        shownFrames.push_back(shown);
    };

    for (int64_t ms : {10000, 30000, 59900}) {
        SCOPED_TRACE(ms);
        at(ms);
        expectConeAt(1, 300, 200);
        EXPECT_EQ(t.stepX, 0);
        EXPECT_EQ(t.stepY, 0);
        EXPECT_TRUE(t.flight->Enabled);
        EXPECT_EQ(t.schedule->Interval.get(), 1000);  // looks every second, throws nothing more
        EXPECT_FALSE(t.animation->Enabled);
        EXPECT_EQ(t.step, 5);
        EXPECT_GT(t.ticks, (ms - 3300) / 150);  // never set back to 1 by the scheduler
    }
    // The frames keep turning: a full turn every four ticks.
    ASSERT_GE(shownFrames.size(), 12u);
    const std::vector<int> lastTurn(shownFrames.end() - 4, shownFrames.end());
    EXPECT_EQ(std::set<int>(lastTurn.begin(), lastTurn.end()), (std::set<int>{1, 2, 3, 4}));

    runLevelOut();
    EXPECT_FALSE(t.flight->Enabled);
    expectConeAt(1, 300, 200);
}

TEST_F(ConeFlight, LevelEndingMidFlightLeavesTheConeHiddenThereAndTheNextReleaseBringsItBack)
{
    startWithTree(2, 1, 300, 200);
    hunterAtFirstAim(300, 200);  // a cone that never lands
    runLevelOut();
    const TForm1::Tree t = Form1->tree(1);
    ASSERT_EQ(Form1->level, 3);
    EXPECT_FALSE(t.flight->Enabled);
    expectConeAt(1, 300, 200);
    for (plat::Image* frame : t.cone)
        EXPECT_FALSE(frame->Visible) << frame->Name;

    startLevelNow();
    const int64_t limit = drive.now() + 15000;
    while (!t.flight->Enabled && drive.now() < limit)
        advance(10);
    ASSERT_TRUE(t.flight->Enabled);
    expectConeAt(1, t.pictures[0]->Left, t.pictures[0]->Top);
    EXPECT_FALSE(t.cone[0]->Left == 300 && t.cone[0]->Top == 200);
}

TEST_F(ConeFlight, FirstFlightTickOfConesTwoToFiveShowsNoFrame)
{
    startLevelNow();
    runLevelOut();  // level 1 has no trees; its end hides every cone picture
    Form1->level = 10;
    Form1->lives = 100;
    // Per cone, the frames shown after each of its first two flight ticks, as digits.
    std::vector<std::vector<int>> shownAfter(6);
    for (int k = 1; k <= 5; ++k) {
        const TForm1::Tree t = Form1->tree(k);
        auto flight = t.flight->OnTimer;
        t.flight->OnTimer = [t, k, flight, &shownAfter] {
            flight();
            int shown = 0;
            for (int i = 0; i < 4; ++i)
                if (t.cone[i]->Visible)
                    shown = shown * 10 + i + 1;
            if (shownAfter[k].size() < 2)
                shownAfter[k].push_back(shown);
        };
    }
    startLevelNow();
    advance(5000);

    const std::vector<int> cone1 = {1, 2}, others = {0, 1};
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(shownAfter[k], k == 1 ? cone1 : others);
    }
}

}
