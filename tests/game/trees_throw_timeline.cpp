// A tree's squirrel peeking out, throwing and going back in, on the scheduler's and the animation's
// clocks.
#include <string>

#include "trees_throw_support.h"

namespace {

class TreeTimeline : public TreeThrow {};

struct Moment {
    int64_t at;  // ms after the level start
    bool plain, peeking, throwing;
    bool flying;     // the cone's flight timer
    bool animating;  // the tree's animation timer
    int32_t step;    // the step the next animation tick plays
};

void expectMoment(TreeShows s, const TForm1::Tree& t, const Moment& m)
{
    EXPECT_EQ(s.plain, m.plain);
    EXPECT_EQ(s.peeking, m.peeking);
    EXPECT_EQ(s.throwing, m.throwing);
    EXPECT_EQ(t.flight->Enabled.get(), m.flying);
    EXPECT_EQ(t.animation->Enabled.get(), m.animating);
    EXPECT_EQ(t.step, m.step);
}

TEST_F(TreeTimeline, TreeOnePeeksAtTwoSecondsThrowsAtThreeAndAimsAfterOneRestingTick)
{
    // The hunter 100 pixels right of the tree on its row: the cone flies straight right, 30 a tick,
    // and leaves the meadow at 6.3 s.
    startWithTree(2, 1, 50, 200);
    const TForm1::Tree t = Form1->tree(1);
    const Moment moments[] = {
        {1500, true, false, false, false, true, 1},   // the first tick finds step 0 and only counts
        {2500, false, true, false, false, true, 2},   // peeking
        {3050, false, false, true, true, true, 3},    // released from the tree's corner
        {4500, false, true, false, true, true, 4},    // back to peeking
        {5500, true, false, false, true, false, 5},   // plain again, the animation stops
        {6500, true, false, false, false, false, 5},  // the cone is down
        {7500, true, false, false, false, true, 1},   // the scheduler's look after the landing
        {8500, false, true, false, false, true, 2},
        {9050, false, false, true, true, true, 3},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        if (m.at > 3300 && drive.now() < levelStartedAt + 3290)
            hunterAtFirstAim(150, 200);
        at(m.at);
        expectMoment(shows(1), t, m);
        if (m.at == 3050 || m.at == 9050)
            expectConeAt(1, 50, 200);
        if (m.at >= 4500 && m.at <= 6500) {
            EXPECT_EQ(t.schedule->Interval.get(), 1000);  // looking again each second while it flies
        }
        if (m.at == 7500) {
            EXPECT_GE(t.schedule->Interval.get(), 2000);
            EXPECT_LE(t.schedule->Interval.get(), 12999);
            EXPECT_EQ(t.ticks, 1);
        }
    }
}

TEST_F(TreeTimeline, FirstThrowRestsOneTickAndIsAimedAtTheNextOnlyTheSecondThrowIsAimedAtOnce)
{
    startWithTree(2, 1, 50, 200);
    hunterAtFirstAim(150, 200);
    const TForm1::Tree t = Form1->tree(1);

    at(3200);  // after the first flight tick at 3.15 s: no aim yet, the stored steps are still 0
    expectConeAt(1, 50, 200);
    EXPECT_EQ(t.ticks, 1);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(t.cone[i]->Left, 50);
        EXPECT_EQ(t.cone[i]->Top, 200);
    }
    at(3350);
    EXPECT_EQ(t.stepX, 30);
    EXPECT_EQ(t.stepY, 0);
    expectConeAt(1, 80, 200);
    at(6250);
    expectConeAt(1, 650, 200);  // not beyond the bound yet
    EXPECT_TRUE(t.flight->Enabled);
    at(6350);
    expectConeAt(1, 680, 200);
    EXPECT_FALSE(t.flight->Enabled);

    // Second throw at 9 s; the scheduler set the count to 1, so its first flight tick aims, at the
    // hunter who has walked on to 540.
    at(9140);
    EXPECT_EQ(Form1->LV1->Left, 530);
    at(9200);
    EXPECT_EQ(Form1->LV1->Left, 540);
    expectConeAt(1, 80, 200);
}

// Every tree whose scheduler first looks after its squirrel has thrown starts its first level from
// step 0 and a cone that has never flown: it peeks at 2 s, throws at 3 s, and the cone rests through
// its first flight tick. Tree 3 looks earlier (below).
class FirstThrowOfTheRun : public TreeThrow, public ::testing::WithParamInterface<int> {};

TEST_P(FirstThrowOfTheRun, PeeksAtTwoSecondsThrowsAtThreeAndTheConeRestsOneTick)
{
    const int k = GetParam();
    startWithTree(2 * k, k, 300, 200);
    const TForm1::Tree t = Form1->tree(k);
    at(1500);
    EXPECT_EQ(t.step, 1);
    EXPECT_TRUE(t.pictures[0]->Visible);
    EXPECT_FALSE(t.pictures[1]->Visible);
    at(2500);
    EXPECT_TRUE(t.pictures[1]->Visible);
    EXPECT_FALSE(t.pictures[2]->Visible);
    EXPECT_FALSE(t.flight->Enabled);
    at(3050);
    EXPECT_TRUE(t.pictures[2]->Visible);
    EXPECT_TRUE(t.flight->Enabled);
    expectConeAt(k, 300, 200);
    at(3200);
    expectConeAt(k, 300, 200);
    EXPECT_EQ(t.ticks, 1);
    at(3350);
    EXPECT_FALSE(t.cone[0]->Left == 300 && t.cone[0]->Top == 200) << "aimed at the second tick";
}

INSTANTIATE_TEST_SUITE_P(Trees, FirstThrowOfTheRun, ::testing::Values(1, 2, 4, 5));

TEST_F(TreeTimeline, TreeThreesShortFirstLookStartsItsAnimationAgainSoItThrowsAtFourSeconds)
{
    startWithTree(6, 3, 100, 300);
    const TForm1::Tree t = Form1->tree(3);
    const Moment moments[] = {
        {1500, true, false, false, false, true, 1},
        {2200, false, true, false, false, true, 2},
        {2600, false, true, false, false, true, 1},  // the scheduler at 2.5 s went back to step 1
        {3500, false, true, false, false, true, 2},  // step 1 again at 3 s: still only peeking
        {4050, false, false, true, true, true, 3},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        at(m.at);
        expectMoment(shows(3), t, m);
        if (m.at == 2600) {
            EXPECT_EQ(t.ticks, 1);
            EXPECT_GE(t.schedule->Interval.get(), 2000);
            EXPECT_LE(t.schedule->Interval.get(), 12999);
        }
    }
    expectConeAt(3, 100, 300);

    // The hunter's step at 4.05 s is the last before the first flight tick at 4.15 s, which aims.
    place(Form1->LV1, 200, 300);
    at(4160);
    EXPECT_EQ(t.stepX, 30);
    EXPECT_EQ(t.stepY, 0);
    expectConeAt(3, 130, 300);
    EXPECT_EQ(t.ticks, 2);
}

TEST_F(TreeTimeline, SchedulerAfterALandingBeforeStepThreeShowsThrowingAndPeekingTogether)
{
    startWithTree(2, 1, 10, 200);
    const TForm1::Tree t = Form1->tree(1);
    // The scheduler's first look falls at 3.85 s, after the cone has left the meadow.
    t.schedule->Interval = 3850;
    // Hunter at (-15, 230) walking down at the aim: the cone goes (-19, 23) a tick and is out at 3.75 s.
    advanceTo(levelStartedAt + 3290);
    type("s");
    place(Form1->LV1, -15, 220);

    at(3400);
    EXPECT_EQ(t.stepX, -19);
    EXPECT_EQ(t.stepY, 23);
    at(3800);
    expectConeAt(1, -66, 292);
    expectMoment(shows(1), t, {3800, false, false, true, false, true, 3});
    at(3900);
    EXPECT_EQ(t.step, 1);
    at(4500);
    expectMoment(shows(1), t, {4500, false, true, true, false, true, 2});
    at(5050);
    expectMoment(shows(1), t, {5050, false, false, true, true, true, 3});
    expectConeAt(1, 10, 200);
}

}
