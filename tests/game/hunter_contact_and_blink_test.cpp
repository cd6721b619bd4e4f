// The hunter against squirrels and trees: the sword kills, the bow and the trees hurt through the
// one hurt rule, at most one life a tick, and never while he blinks.
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/GameFixture.h"

namespace {

class HunterContact : public GameFixture {
protected:
    // Starts the given level with the hunter at 200, 200 heading right: his first tick, at 150 ms,
    // brings him to 210, 200. Every actor of the roster is moved off his way first.
    void startWithHunterAt200(int level)
    {
        Form1->level = level;
        startLevel();
        for (int k = 1; k <= 5; ++k) {
            place(Form1->squirrel(k).pictures[0], 450 + 20 * k, 20);
            place(Form1->tree(k).pictures[0], 450 + 20 * k, 420);
        }
        place(Form1->LV1, 200, 200);
    }
    // A place that touches the hunter after his next step.
    static void underTheHunter(plat::Image* p, int dx = 0, int dy = 0) { place(p, 215 + dx, 205 + dy); }
};

struct ContactCase {
    const char* what;
    bool bow;
    int squirrels;  // squirrels 1.. under the hunter
    bool tree;
    int dead, lives;
};

std::ostream& operator<<(std::ostream& os, const ContactCase& c) { return os << c.what; }

class HunterContactTable : public HunterContact, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(HunterContactTable, OneTick)
{
    const ContactCase& c = GetParam();
    startWithHunterAt200(3);
    if (c.bow)
        type("f");
    if (c.squirrels >= 1)
        underTheHunter(Form1->V11);
    if (c.squirrels >= 2)
        underTheHunter(Form1->V21, -12, 8);
    if (c.tree)
        underTheHunter(Form1->Strom11, 6, -6);
    advanceTo(150);
    EXPECT_EQ(deadSquirrels(), c.dead);
    EXPECT_EQ(Form1->gold, 5 * c.dead);
    EXPECT_EQ(Form1->prestige, 100 * c.dead);
    EXPECT_EQ(Form1->lives, c.lives);
    EXPECT_EQ(Form1->Label2->Caption.get(), std::to_string(c.lives));
    EXPECT_EQ(Form1->blikT->Enabled, c.lives < 3);
}

const ContactCase contactCases[] = {
    {"sword against a squirrel and a tree", false, 1, true, 1, 2},
    {"bow against a squirrel and a tree", true, 1, true, 0, 2},
    {"sword against two squirrels", false, 2, false, 2, 3},
    {"bow against two squirrels", true, 2, false, 0, 2},
    {"sword against a squirrel", false, 1, false, 1, 3},
    {"bow against a squirrel", true, 1, false, 0, 2},
    {"sword against a tree", false, 0, true, 0, 2},
    {"bow against a tree", true, 0, true, 0, 2},
    {"nothing near", true, 0, false, 0, 3},
};

INSTANTIATE_TEST_SUITE_P(Cases, HunterContactTable, ::testing::ValuesIn(contactCases),
                         NamedByWhat());

TEST_F(HunterContact, TouchNeedsLessThan29PixelsOnBothAxesWithSquirrelsAndTrees)
{
    // The 40 x 40 pictures of all three: the hunter, a squirrel and a tree.
    struct Case {
        int dx, dy;  // the other picture relative to the hunter after his step
        bool touched;
    };
    const Case cases[] = {{28, 28, true}, {-28, -28, true}, {29, 0, false},
                          {0, 29, false}, {-29, 0, false},  {0, -29, false}};
    startWithHunterAt200(1);  // tree 1 is not in play, but the test ignores visibility
    int kills = 0, lives = Form1->lives;
    int64_t t = 150;
    for (plat::Image* other : {Form1->V11, Form1->Strom11})
        for (const Case& c : cases) {
            SCOPED_TRACE(other->Name + " at " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
            advanceTo(t - 10);
            Form1->blikT->Enabled = false;  // each case may hurt anew
            place(Form1->LV1, 200, 200);
            place(other, 210 + c.dx, 200 + c.dy);
            advanceTo(t);  // a hunter tick between two squirrel ticks
            if (other == Form1->V11)
                kills += c.touched ? 1 : 0;
            else
                lives -= c.touched ? 1 : 0;
            EXPECT_EQ(deadSquirrels(), kills);
            EXPECT_EQ(Form1->lives, lives);
            place(other, 470, other == Form1->V11 ? 20 : 420);
            t += 300;
        }
}

TEST_F(HunterContact, HiddenTreesOutOfTheRosterHurtWhereTheyStand)
{
    startWithHunterAt200(1);  // tree 1 is not in play, but the test ignores visibility
    Form1->Strom11->Visible = false;
    underTheHunter(Form1->Strom11);
    advanceTo(150);
    EXPECT_EQ(Form1->lives, 2);
}

TEST_F(HunterContact, SwordKillsWhileHeBlinks)
{
    startWithHunterAt200(2);
    underTheHunter(Form1->Strom11);
    advanceTo(150);
    ASSERT_EQ(Form1->lives, 2);
    ASSERT_TRUE(Form1->blikT->Enabled);
    place(Form1->Strom11, 470, 420);
    underTheHunter(Form1->V11, 10, 0);  // where his step at 300 ms brings him
    advanceTo(300);
    EXPECT_EQ(deadSquirrels(), 1);
    EXPECT_EQ(Form1->gold, 5);
    EXPECT_EQ(Form1->lives, 2);
}

TEST_F(HunterContact, BlinkLastsSixteenTicksAndInvertsTheShownPicture)
{
    startWithHunterAt200(1);
    type("f");
    underTheHunter(Form1->V11);
    advanceTo(150);
    ASSERT_EQ(Form1->lives, 2);
    ASSERT_TRUE(Form1->LV1L->Visible);
    place(Form1->V11, 470, 20);
    advanceTo(225);
    EXPECT_EQ(Form1->blinkTicks, 1);
    EXPECT_FALSE(Form1->LV1L->Visible);
    type("s");  // a new heading: the blink inverts the new picture from now on
    advanceTo(374);
    const bool before = Form1->LV2L->Visible;
    advanceTo(375);
    EXPECT_EQ(Form1->LV2L->Visible, !before);
    EXPECT_FALSE(Form1->LV1L->Visible);
    advanceTo(1349);
    EXPECT_EQ(Form1->blinkTicks, 15);
    EXPECT_TRUE(Form1->blikT->Enabled);
    advanceTo(1350);
    EXPECT_EQ(Form1->blinkTicks, 16);
    EXPECT_FALSE(Form1->blikT->Enabled);
    EXPECT_EQ(Form1->lives, 2);
}

TEST_F(HunterContact, NoSecondLifeWhileBlinkingAndTheNextOneAfterIt)
{
    // He walks back and forth over the tree, a key between every two ticks.
    startWithHunterAt200(2);
    place(Form1->Strom11, 205, 200);
    advanceTo(150);
    ASSERT_EQ(Form1->lives, 2);
    for (int64_t t = 300; t <= 1200; t += 150) {
        type(t % 300 == 0 ? "a" : "d");
        advanceTo(t);
        ASSERT_TRUE(Form1->jev(Form1->LV1, Form1->Strom11));
    }
    EXPECT_EQ(Form1->lives, 2);
    advanceTo(1349);
    EXPECT_TRUE(Form1->blikT->Enabled);
    type("d");
    advanceTo(1350);
    type("a");
    advanceTo(1500);
    EXPECT_EQ(Form1->lives, 1);
    EXPECT_EQ(Form1->Label2->Caption.get(), "1");
    EXPECT_TRUE(Form1->blikT->Enabled);
}

}
