// Arrows loosed with E: the slot they take, their flight of 30 - (t mod 5) pixels a tick, the
// strict edges, the kills, and lying until picked up.
#include <algorithm>
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/GameFixture.h"

namespace {

struct Place {
    int left, top;
};

class Arrows : public GameFixture {
protected:
    // Starts level `level` with the bow drawn, the squirrels out of the way, and E pressed at 75 ms:
    // the arrow's ticks come at 225, 375, ... between the hunter's ticks at 150, 300, ...
    // At 160 ms the hunter is put where the case needs him for the arrow's first tick.
    void looseAt75(const std::string& headingKey, Place hunter, int level = 1)
    {
        Form1->level = level;
        startLevel();
        type("f" + headingKey);
        for (int k = 1; k <= 5; ++k)
            place(Form1->squirrel(k).pictures[0], 480 + 10 * k, 420);
        advanceTo(75);
        type("e");
        advanceTo(160);
        place(Form1->LV1, hunter.left, hunter.top);
    }
    static int64_t arrowTick(int n) { return 225 + 150 * static_cast<int64_t>(n - 1); }
};

struct FlightCase {
    const char* what;
    const char* key;
    Place hunter;          // at the arrow's first tick
    const char* picture;   // the slot-1 picture that flies
    std::vector<Place> ticks;  // the arrow after each of its ticks; it stops at the last
};

std::ostream& operator<<(std::ostream& os, const FlightCase& c) { return os << c.what; }

const FlightCase flightCases[] = {
    {"right from left 100", "d", {100, 200}, "Sip1",
     {{117, 217}, {145, 217}, {172, 217}, {198, 217}, {228, 217}, {257, 217}, {285, 217}, {312, 217}, {338, 217},
      {368, 217}, {397, 217}, {425, 217}, {452, 217}, {478, 217}, {508, 217}, {537, 217}, {565, 217}, {585, 217}}},
    {"right from left 575", "d", {575, 200}, "Sip1", {{585, 217}}},
    {"right from exactly onto the edge", "d", {568, 200}, "Sip1", {{585, 217}, {585, 217}}},
    {"up from exactly the edge", "w", {300, 0}, "Sip4", {{317, 0}, {317, 0}}},
    {"up from top -20", "w", {300, -20}, "Sip4", {{317, 0}}},
    {"up from top 200", "w", {300, 200}, "Sip4",
     {{317, 200}, {317, 172}, {317, 145}, {317, 119}, {317, 89}, {317, 60}, {317, 32}, {317, 5}, {317, 0}}},
    {"left from left 100", "a", {100, 200}, "Sip3", {{100, 217}, {72, 217}, {45, 217}, {19, 217}, {0, 217}}},
    {"down from top 400", "s", {300, 400}, "Sip2", {{317, 417}, {317, 445}, {317, 472}, {317, 485}}},
};

class ArrowFlight : public Arrows, public ::testing::WithParamInterface<FlightCase> {};

TEST_P(ArrowFlight, FliesStopsAtTheEdgeAndLies)
{
    const FlightCase& c = GetParam();
    looseAt75(c.key, c.hunter);
    const int n = static_cast<int>(c.ticks.size());
    for (int i = 1; i <= n; ++i) {
        advanceTo(arrowTick(i));
        SCOPED_TRACE("arrow tick " + std::to_string(i));
        for (plat::Image* p : Form1->arrowSlot(1).pictures) {
            if (p->Name != c.picture) {
                EXPECT_FALSE(p->Visible) << p->Name;
                continue;
            }
            EXPECT_TRUE(p->Visible);
            EXPECT_EQ(p->Left, c.ticks[i - 1].left);
            EXPECT_EQ(p->Top, c.ticks[i - 1].top);
        }
        EXPECT_EQ(Form1->SipT1->Enabled, i < n);
        EXPECT_EQ(Form1->arrowTicks1, i);
        if (i < n) {
            EXPECT_EQ(Form1->quiver, 0) << "an arrow in flight is never picked up";
        }
    }
    advanceTo(arrowTick(n + 2));
    auto* p = dynamic_cast<plat::Image*>(Form1->find(c.picture));
    EXPECT_EQ(p->Left, c.ticks.back().left);
    EXPECT_EQ(p->Top, c.ticks.back().top);
    EXPECT_EQ(Form1->arrowTicks1, n);
}

INSTANTIATE_TEST_SUITE_P(Flights, ArrowFlight, ::testing::ValuesIn(flightCases),
                         NamedByWhat());

TEST_F(Arrows, SquirrelsTouchingTheFirstPlaceAreKilledAndTheArrowLiesThere)
{
    looseAt75("d", {100, 200}, 3);
    place(Form1->V11, 117, 210);
    place(Form1->V21, 125, 190);
    advanceTo(arrowTick(1));
    EXPECT_EQ(deadSquirrels(), 2);
    EXPECT_EQ(Form1->gold, 10);
    EXPECT_EQ(Form1->Label8->Caption.get(), "200");
    EXPECT_FALSE(Form1->SipT1->Enabled);
    EXPECT_TRUE(Form1->Sip1->Visible);
    EXPECT_EQ(Form1->Sip1->Left, 117);

    // A lying arrow is no danger to squirrels.
    place(Form1->LV1, 300, 20);
    place(Form1->V11, 110, 200);
    advance(1000);
    EXPECT_EQ(deadSquirrels(), 2);
    EXPECT_EQ(Form1->Sip1->Left, 117);
}

TEST_F(Arrows, ArrowStoppedAtTheEdgeStillHitsInThatTick)
{
    looseAt75("d", {575, 200});
    place(Form1->V11, 570, 185);
    advanceTo(arrowTick(1));
    EXPECT_EQ(Form1->Sip1->Left, 585);
    EXPECT_EQ(deadSquirrels(), 1);
}

TEST_F(Arrows, FliesThroughTrees)
{
    looseAt75("d", {100, 200}, 2);
    place(Form1->Strom11, 250, 200);
    advanceTo(arrowTick(8));
    EXPECT_TRUE(Form1->SipT1->Enabled);
    EXPECT_EQ(Form1->Sip1->Left, 312);
    EXPECT_EQ(Form1->lives, 3);
}

TEST_F(Arrows, ArrowStoppedUnderTheHunterIsPickedUpAtHisNextTick)
{
    looseAt75("d", {575, 200});
    advanceTo(arrowTick(1));
    ASSERT_TRUE(Form1->Sip1->Visible);
    ASSERT_EQ(Form1->quiver, 0);
    advanceTo(300);  // he steps to 585 and still covers the arrow
    EXPECT_FALSE(Form1->Sip1->Visible);
    EXPECT_EQ(Form1->quiver, 1);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "0");  // shown before the pick-up
    advanceTo(450);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "1");
}

TEST_F(Arrows, BowTakenAndArrowLoosedBeforeTheTickThatShowsTheBow)
{
    startLevel();
    advanceTo(160);
    ASSERT_TRUE(Form1->LV1->Visible);
    type("fe");
    EXPECT_EQ(Form1->quiver, 0);
    EXPECT_TRUE(Form1->SipT1->Enabled);
    EXPECT_TRUE(Form1->LV1->Visible);
    advanceTo(300);
    EXPECT_TRUE(Form1->LV1L->Visible);
    const Place hunter{Form1->LV1->Left, Form1->LV1->Top};
    advanceTo(310);
    EXPECT_TRUE(Form1->Sip1->Visible);
    EXPECT_EQ(Form1->Sip1->Left, std::min(hunter.left + 17, 585));
    EXPECT_EQ(Form1->Sip1->Top, hunter.top + 17);
}

TEST_F(Arrows, SecondPressBeforeTheFirstTickTakesTheSameSlotAgain)
{
    Form1->arrowsOwned = 2;
    startLevel();
    type("f");
    advanceTo(75);
    type("e");
    advanceTo(100);
    type("se");  // the pending slot is taken again, heading down now
    EXPECT_EQ(Form1->quiver, 0);
    EXPECT_FALSE(Form1->SipT2->Enabled);
    EXPECT_EQ(Form1->arrowHeading1, 'S');
    advanceTo(224);
    EXPECT_FALSE(Form1->Sip2->Visible);
    advanceTo(225);  // the countdown from the first press runs on
    EXPECT_TRUE(Form1->Sip2->Visible);
    EXPECT_FALSE(Form1->Sip1->Visible);
    for (int k = 2; k <= 5; ++k)
        for (plat::Image* p : Form1->arrowSlot(k).pictures)
            EXPECT_FALSE(p->Visible) << p->Name;
}

TEST_F(Arrows, FiveArrowsTakeTheFiveSlotsInTurn)
{
    Form1->arrowsOwned = 5;
    startLevel();
    type("f");
    place(Form1->V11, 480, 420);
    place(Form1->LV1, 20, 200);
    for (int k = 1; k <= 5; ++k) {
        advanceTo(75 + 175 * (k - 1));  // each press after the previous arrow's first tick
        type("e");
        SCOPED_TRACE("arrow " + std::to_string(k));
        EXPECT_TRUE(Form1->arrowSlot(k).timer->Enabled);
        EXPECT_EQ(Form1->arrowSlot(k).ticks, 0);
        for (int j = k + 1; j <= 5; ++j)
            EXPECT_FALSE(Form1->arrowSlot(j).timer->Enabled) << "slot " << j;
        EXPECT_EQ(Form1->quiver, 5 - k);
    }
    advanceTo(1000);
    type("e");  // the quiver is empty
    EXPECT_EQ(Form1->quiver, 0);
}

TEST_F(Arrows, PickedUpLowerSlotIsTakenBeforeAHigherOneInUse)
{
    Form1->arrowsOwned = 2;
    looseAt75("d", {575, 200});
    place(Form1->V11, 100, 420);
    advanceTo(230);  // slot 1 lies at 585 under the hunter
    type("ae");      // slot 2, heading left
    EXPECT_TRUE(Form1->SipT2->Enabled);
    advanceTo(300);  // he steps to 565 and picks slot 1 up
    ASSERT_FALSE(Form1->Sip1->Visible);
    ASSERT_EQ(Form1->quiver, 1);
    advanceTo(390);  // slot 2 flies since 380
    ASSERT_TRUE(Form1->Sip13->Visible);
    type("e");
    EXPECT_TRUE(Form1->SipT1->Enabled);
    EXPECT_EQ(Form1->arrowTicks1, 0);
    EXPECT_EQ(Form1->arrowHeading1, 'A');
    EXPECT_TRUE(Form1->SipT2->Enabled);
    EXPECT_EQ(Form1->quiver, 0);
    advanceTo(540);
    EXPECT_TRUE(Form1->Sip3->Visible);
    EXPECT_EQ(Form1->Sip3->Left, Form1->LV1->Left);
}

}
