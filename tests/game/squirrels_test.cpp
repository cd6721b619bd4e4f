// Squirrels wander 5 pixels per 300 ms, wrap before they step, turn at random moments, and a kill
// moves them and pays.
#include <cstdlib>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/GameFixture.h"

namespace {

struct Place {
    int left, top;
};

struct WrapCase {
    const char* what;
    int direction;
    Place start;
    std::vector<Place> afterTicks;  // at 300, 600 and 900 ms
};

std::ostream& operator<<(std::ostream& os, const WrapCase& c) { return os << c.what; }

const WrapCase wrapCases[] = {
    {"left from -15", 3, {-15, 100}, {{-20, 100}, {575, 100}, {570, 100}}},
    {"right from 580", 1, {580, 100}, {{585, 100}, {-10, 100}, {-5, 100}}},
    {"down from 485", 2, {300, 485}, {{300, 490}, {300, -10}, {300, -5}}},
    {"up from -15", 4, {300, -15}, {{300, -20}, {300, 480}, {300, 475}}},
    {"relocated beyond the right bound", 3, {590, 100}, {{-20, 100}, {575, 100}, {570, 100}}},
    {"relocated below the bottom bound", 4, {300, 490}, {{300, -20}, {300, 480}, {300, 475}}},
    {"on the left bound going up", 4, {-15, 300}, {{-15, 295}, {-15, 290}, {-15, 285}}},
    {"on the top bound going right", 1, {100, -15}, {{105, -15}, {110, -15}, {115, -15}}},
    {"past two bounds at once", 1, {-16, 486}, {{585, -15}, {-10, -15}, {-5, -15}}},
};

class SquirrelWrap : public GameFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(SquirrelWrap, WrapsBeforeItStepsAndFacesItsWay)
{
    const WrapCase& c = GetParam();
    startLevel();
    Form1->squirrelDir1 = c.direction;  // as a turn would have drawn it; the first turn is at 1000 ms
    place(Form1->V11, c.start.left, c.start.top);
    place(Form1->LV1, 250, c.start.top < 250 ? 380 : 60);  // the hunter walks far from it
    TForm1::Squirrel s = Form1->squirrel(1);
    for (size_t i = 0; i < c.afterTicks.size(); ++i) {
        advanceTo(300 * static_cast<int64_t>(i + 1));
        SCOPED_TRACE("tick " + std::to_string(i + 1));
        EXPECT_EQ(Form1->V11->Left, c.afterTicks[i].left);
        EXPECT_EQ(Form1->V11->Top, c.afterTicks[i].top);
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(s.pictures[d]->Visible, d == c.direction - 1) << s.pictures[d]->Name;
            EXPECT_EQ(s.pictures[d]->Left, Form1->V11->Left);
            EXPECT_EQ(s.pictures[d]->Top, Form1->V11->Top);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, SquirrelWrap, ::testing::ValuesIn(wrapCases),
                         NamedByWhat());

class Squirrels : public GameFixture {};

TEST_F(Squirrels, FirstSquirrelsOfTheRunSetOffRightAndDown)
{
    Form1->level = 3;
    startLevel();
    keepHunterAway({Form1->V11, Form1->V21});
    const Place one{Form1->V11->Left, Form1->V11->Top}, two{Form1->V21->Left, Form1->V21->Top};
    advanceTo(300);
    EXPECT_EQ(Form1->V11->Left, one.left + 5);
    EXPECT_EQ(Form1->V21->Top, two.top + 5);
    EXPECT_TRUE(Form1->V11->Visible);
    EXPECT_TRUE(Form1->V22->Visible);
    EXPECT_EQ(Form1->V11->Top, one.top);
    EXPECT_EQ(Form1->V21->Left, two.left);
}

// Squirrels 3 to 5 have no direction until their first turn in the program's run.
class LateSquirrel : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LateSquirrel, StandsUnseenAndStillInItsFirstLevelUntilItsFirstTurn)
{
    const int k = GetParam();
    Form1->level = 2 * k - 1;  // the level that brings it
    Form1->lives = 100;        // the trees of these levels must not end the game
    startLevel();
    TForm1::Squirrel s = Form1->squirrel(k);
    keepHunterAway({s.pictures[0]});
    const Place start{s.pictures[0]->Left, s.pictures[0]->Top};
    for (int64_t t : {300, 600, 900}) {
        advanceTo(t);
        SCOPED_TRACE(t);
        EXPECT_EQ(s.direction, 0);
        EXPECT_EQ(s.pictures[0]->Left, start.left);
        EXPECT_EQ(s.pictures[0]->Top, start.top);
        for (plat::Image* p : s.pictures) {
            EXPECT_FALSE(p->Visible) << p->Name;
            EXPECT_EQ(p->Left, start.left);  // brought to the master all the same
        }
    }
    advanceTo(1000);
    ASSERT_GE(s.direction, 1);
    ASSERT_LE(s.direction, 4);
    EXPECT_FALSE(s.pictures[0]->Visible || s.pictures[1]->Visible || s.pictures[2]->Visible ||
                 s.pictures[3]->Visible);
    advanceTo(1200);
    EXPECT_TRUE(s.pictures[s.direction - 1]->Visible);
    const int moved = std::abs(s.pictures[0]->Left - start.left) + std::abs(s.pictures[0]->Top - start.top);
    EXPECT_EQ(moved, 5);
}

INSTANTIATE_TEST_SUITE_P(Squirrels, LateSquirrel, ::testing::Range(3, 6));

TEST_F(Squirrels, TurnsAtRandomMomentsSetInsideTheTick)
{
    startLevel();
    advanceTo(999);
    EXPECT_EQ(Form1->V1ST->Interval, 1000);  // the default until the first turn of the run
    advanceTo(1000);
    for (int turn = 0; turn < 8; ++turn) {
        const int interval = Form1->V1ST->Interval;
        ASSERT_GE(interval, 999);
        ASSERT_LE(interval, 8998);
        ASSERT_GE(Form1->squirrelDir1, 1);
        ASSERT_LE(Form1->squirrelDir1, 4);
        advance(interval - 1);
        ASSERT_EQ(Form1->V1ST->Interval, interval) << "turned early";
        advance(1);
        if (Form1->V1ST->Interval == interval)
            break;  // the same interval drawn twice: the next turn cannot be told apart
        if (drive.now() > 50000)
            break;  // stay inside the level's minute
    }
}

TEST_F(Squirrels, KillMovesTheSquirrelAndPaysAtOnceAndAgainWhenItLandsOnTheHunter)
{
    startLevel();
    place(Form1->LV1, 200, 200);  // heading right: at 150 ms he stands at 210
    place(Form1->V11, 210, 200);
    advanceTo(150);
    EXPECT_EQ(deadSquirrels(), 1);
    EXPECT_EQ(Form1->gold, 5);
    EXPECT_EQ(Form1->prestige, 100);
    EXPECT_EQ(Form1->Label10->Caption.get(), "5");
    EXPECT_EQ(Form1->Label8->Caption.get(), "100");
    TForm1::Squirrel s = Form1->squirrel(1);
    EXPECT_EQ(s.direction, 1);
    for (plat::Image* p : s.pictures) {
        EXPECT_EQ(p->Left, Form1->V11->Left);
        EXPECT_EQ(p->Top, Form1->V11->Top);
        EXPECT_FALSE(p->Visible);  // a kill touches no visibility
    }

    place(Form1->V11, 220, 200);  // the random place lands where the hunter steps next
    advanceTo(300);
    EXPECT_EQ(deadSquirrels(), 2);
    EXPECT_EQ(Form1->Label10->Caption.get(), "10");
    EXPECT_EQ(Form1->Label8->Caption.get(), "200");
    EXPECT_EQ(Form1->lives, 3);
}

TEST_F(Squirrels, KilledSquirrelLandsAnywhereInTheWiderRange)
{
    startLevel();
    bool pastPlacementRange = false;
    for (int kill = 1; kill <= 60; ++kill) {
        place(Form1->LV1, 200, 200);
        place(Form1->V11, 210, 200);
        advanceTo(150 * kill);
        ASSERT_EQ(deadSquirrels(), kill);
        if (kill % 2 == 0)
            continue;  // the squirrel's own tick came at the same moment and may have stepped it
        const int left = Form1->V11->Left, top = Form1->V11->Top;
        EXPECT_GE(left, 0);
        EXPECT_LE(left, 598);
        EXPECT_GE(top, 0);
        EXPECT_LE(top, 498);
        pastPlacementRange = pastPlacementRange || left == 0 || left > 559 || top == 0 || top > 459;
    }
    EXPECT_TRUE(pastPlacementRange);
}

}
