// The start button sets up the level whose number `level` holds.
#include <cmath>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "support/GameFixture.h"

namespace {

// Checks what a level start leaves behind: which actors run and where they stand, the hunter's
// place, quiver and deadline, the life cap, the shop buttons and the window size. The tests set
// fields or captions on Form1 first, call startLevel(), then read the form back, at once or after
// advancing the clock. Several checks depend on that timing, because pictures and labels change at
// the first movement tick, 150 ms after the start.
struct Parked {
    int left, top;
};

class LevelStart : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    // The bounds are those of the draws 1 + next(559) and 1 + next(459). A 40-pixel picture at the
    // far limit ends at 599 and 499, within the 600 x 500 meadow.
    static bool onMeadow(const plat::Image* p)
    {
        return p->Left >= 1 && p->Left <= 559 && p->Top >= 1 && p->Top <= 459;
    }
};

TEST_P(LevelStart, SetsUpTheLevelsRosterAndPlacesTheHunterOffEveryTree)
{
    const int level = GetParam();
    Form1->level = level;  // the level a game has reached
    // Places of actors that are not in play, indexed by k - 1 because actors count from 1. A level
    // start must leave them there.
    const Parked squirrelParked[] = {{390, 208}, {256, 604}, {204, 604}, {145, 604}, {106, 611}};
    const Parked treeParked[] = {{116, 586}, {155, 586}, {194, 586}, {233, 586}, {272, 586}};

    startLevel();

    EXPECT_TRUE(Form1->CasT->Enabled);
    EXPECT_TRUE(Form1->LVT->Enabled);
    EXPECT_FALSE(Form1->SpeedButton1->Enabled);
    EXPECT_EQ(Form1->LevelL->Caption.get(), std::to_string(level));
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("actor " + std::to_string(k));
        TForm1::Squirrel s = Form1->squirrel(k);
        // Squirrels join at odd levels and trees at even ones. At level 4, squirrels 1 and 2
        // (levels 1 and 3) and trees 1 and 2 (levels 2 and 4) are in play, while squirrel 3 still
        // waits for level 5.
        const bool squirrelInPlay = 2 * k - 1 <= level;
        EXPECT_EQ(s.move->Enabled, squirrelInPlay);
        EXPECT_EQ(s.turn->Enabled, squirrelInPlay);
        if (squirrelInPlay) {
            EXPECT_TRUE(onMeadow(s.pictures[0]));
        } else {
            EXPECT_EQ(s.pictures[0]->Left, squirrelParked[k - 1].left);
            EXPECT_EQ(s.pictures[0]->Top, squirrelParked[k - 1].top);
        }
        for (plat::Image* p : s.pictures)
            EXPECT_FALSE(p->Visible) << p->Name;
        // Only the master is placed; the others follow at the first movement tick.
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(s.pictures[i]->Left, squirrelParked[k - 1].left);
            EXPECT_EQ(s.pictures[i]->Top, squirrelParked[k - 1].top);
        }

        TForm1::Tree t = Form1->tree(k);
        const bool treeInPlay = 2 * k <= level;
        EXPECT_EQ(t.schedule->Enabled, treeInPlay);
        EXPECT_EQ(t.animation->Enabled, treeInPlay);
        if (treeInPlay) {
            EXPECT_TRUE(onMeadow(t.pictures[0]));
            // A tree's pictures must share one place, since unlike a squirrel's they are all moved
            // at the start.
            for (int i = 1; i < 3; ++i) {
                EXPECT_EQ(t.pictures[i]->Left, t.pictures[0]->Left);
                EXPECT_EQ(t.pictures[i]->Top, t.pictures[0]->Top);
            }
        } else {
            EXPECT_EQ(t.pictures[0]->Left, treeParked[k - 1].left);
            EXPECT_EQ(t.pictures[0]->Top, treeParked[k - 1].top);
        }
        EXPECT_TRUE(t.pictures[0]->Visible);
        EXPECT_FALSE(t.pictures[1]->Visible);
        EXPECT_FALSE(t.pictures[2]->Visible);
        // This runs for parked trees too. They lie at top 586, below the lowest hunter place, so
        // the check has force for the trees in play.
        EXPECT_FALSE(Form1->jevS(Form1->LV1, t.pictures[0]));
    }

    EXPECT_TRUE(onMeadow(Form1->LV1));
    for (int i = 0; i < 8; ++i) {
        plat::Image* p = Form1->hunterPicture(i);
        EXPECT_EQ(p->Left, Form1->LV1->Left) << p->Name;
        EXPECT_EQ(p->Top, Form1->LV1->Top) << p->Name;
        EXPECT_FALSE(p->Visible) << p->Name;
    }
    for (auto* t : {Form1->SipT1, Form1->SipT5, Form1->blikT, Form1->SiskaT1, Form1->SiskaT5})
        EXPECT_FALSE(t->Enabled) << t->Name;
}

// Range leaves out its end, so the levels are 1 to 10. Level 10 is the first with the whole
// roster.
INSTANTIATE_TEST_SUITE_P(Levels, LevelStart, ::testing::Range(1, 11));

TEST_F(GameFixture, RosterIsPlacedInRowOrderFromTheGeneratorsFirstState)
{
    // Nothing seeds the generator before the first level start: the squirrel and tree places of
    // level 10 are the first draws of the fixed initial state, in roster order.
    Form1->level = 10;
    startLevel();
    plat::RandomSource fresh;
    const plat::Image* order[] = {Form1->V11, Form1->Strom11, Form1->V21, Form1->Strom21, Form1->V31,
                                  Form1->Strom31, Form1->V41, Form1->Strom41, Form1->V51, Form1->Strom51};
    // Squirrel and tree of one number alternate, and each takes two draws. Any earlier draw, such
    // as one for the hunter, would shift all the expected places.
    for (const plat::Image* p : order) {
        SCOPED_TRACE(p->Name);
        // Left must be drawn before top. Swapping these two lines would pair the numbers wrongly.
        const int left = 1 + fresh.next(559);
        const int top = 1 + fresh.next(459);
        EXPECT_EQ(p->Left, left);
        EXPECT_EQ(p->Top, top);
    }
}

TEST_F(GameFixture, LevelStartRefillsTheQuiverAndSetsTheDeadline)
{
    Form1->arrowsOwned = 4;  // as bought in the shop
    advance(2000);
    const double before = plat::Now();
    startLevel();
    EXPECT_EQ(Form1->quiver, 4);
    // The clock counts in days, so 1.0 / 1440 is one minute. The tolerance of 1e-9 day is under
    // 0.1 ms, while a deadline counted from before the two-second wait would miss by about 2.3e-5.
    EXPECT_NEAR(Form1->levelEnd - before, 1.0 / 1440, 1e-9);
    advance(149);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "1");  // the hunter's first tick has not come
    advance(1);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "4");
}

struct LifeCapCase {
    // Text, because the count is kept in the caption of Label1 and is put there as it stands.
    const char* deadSquirrels;
    int maxLives;
};

std::ostream& operator<<(std::ostream& os, const LifeCapCase& c) { return os << c.deadSquirrels << " dead"; }

class LifeCap : public GameFixture, public ::testing::WithParamInterface<LifeCapCase> {};

TEST_P(LifeCap, FollowsTheDeadSquirrelCount)
{
    Form1->Label1->Caption = GetParam().deadSquirrels;  // the count a game has reached
    startLevel();
    EXPECT_EQ(Form1->maxLives, GetParam().maxLives);
    EXPECT_EQ(Form1->Label1->Caption.get(), GetParam().deadSquirrels);
}

// The values sit on both sides of steps of 50 and fit 3 + count / 50 in whole numbers: 49 gives 3,
// 50 gives 4, 149 gives 5 and 150 gives 6.
INSTANTIATE_TEST_SUITE_P(Counts, LifeCap,
                         ::testing::Values(LifeCapCase{"0", 3}, LifeCapCase{"49", 3}, LifeCapCase{"50", 4},
                                           LifeCapCase{"149", 5}, LifeCapCase{"150", 6}));

TEST_F(GameFixture, LevelStartClosesTheShopEvenWithGoldLeft)
{
    Form1->SpeedButton2->Enabled = true;  // as a level end opens them
    Form1->SpeedButton3->Enabled = true;
    Form1->SpeedButton4->Enabled = true;
    startLevel();
    EXPECT_FALSE(Form1->SpeedButton2->Enabled);
    EXPECT_FALSE(Form1->SpeedButton3->Enabled);
    EXPECT_FALSE(Form1->SpeedButton4->Enabled);
}

TEST_F(GameFixture, ResizedWindowGetsItsClientAreaBack)
{
    drive.resizeByUser(*Form1, 640, 480);
    // Without this, a resize that had no effect would let the size checks below pass for nothing.
    ASSERT_EQ(Form1->ClientWidth, 640);
    startLevel();
    EXPECT_EQ(Form1->ClientWidth, 900);
    EXPECT_EQ(Form1->ClientHeight, 700);
    const plat::RgbImage shot = drive.render(*Form1);
    EXPECT_EQ(shot.width, 900) << "the window itself is made 900 x 700 again";
    EXPECT_EQ(shot.height, 700);
}

TEST_F(GameFixture, KeyTypedRightAfterTheStartClickReachesTheGame)
{
    startLevel();
    type("f");
    // The weapon changes with the key itself, but its picture shows only once the 150 ms tick has
    // come.
    EXPECT_EQ(Form1->weapon, 'L');
    advance(150);
    EXPECT_TRUE(Form1->LV1L->Visible);
}

TEST_F(GameFixture, DisabledStartButtonStartsNothingMore)
{
    startLevel();
    advance(400);
    // No time passes between this reading and the check, so a changed Left could come only from a
    // second placement.
    const int squirrelLeft = Form1->V11->Left;
    startLevel();
    EXPECT_EQ(Form1->V11->Left, squirrelLeft);
}

}
