// The hunter's keys, his 10-pixel step every 150 ms, the wrap before the step and the one picture
// he shows.
#include <string>
#include <vector>

#include "support/CaseNames.h"
#include "support/GameFixture.h"

namespace {

// Every press happens before the hunter's first tick, so weapon, heading and quiver are what the
// keys alone leave behind. 'M' is the sword and 'L' the bow; a heading is the upper-case letter of
// its key.
struct KeyCase {
    const char* what;
    const char* typed;  // UTF-8, one key press per character
    char weapon, heading;
    int quiver;  // the level start filled it with one arrow
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's words instead
// of raw bytes.
std::ostream& operator<<(std::ostream& os, const KeyCase& c) { return os << c.what; }

// A level starts from 'M', 'D' and one arrow, so a row with those values says the keys changed
// nothing or cancelled out. In "fee" the first e takes the quiver from 1 to 0 and the second must
// not take it to -1. Two of the non-ASCII letters would pass for game keys if cut to their low
// byte: U+0146 gives 0x46, 'F', and U+0161 gives 0x61, 'a'.
const KeyCase keyCases[] = {
    {"f takes the bow", "f", 'L', 'D', 1},
    {"capital F takes the bow", "F", 'L', 'D', 1},
    {"f twice takes the sword back", "fF", 'M', 'D', 1},
    {"a turns left", "a", 'M', 'A', 1},
    {"S turns down", "S", 'M', 'S', 1},
    {"the last direction counts", "wAd", 'M', 'D', 1},
    {"w then up", "W", 'M', 'W', 1},
    {"other keys do nothing", "xq1 ?", 'M', 'D', 1},
    {"letters beyond ASCII do nothing", "\xC5\x86\xC5\xA1\xC3\xA9", 'M', 'D', 1},  // U+0146, U+0161, U+00E9
    {"e with the sword does nothing", "e", 'M', 'D', 1},
    {"E with the bow looses an arrow", "fE", 'L', 'D', 0},
    {"e with an empty quiver does nothing", "fee", 'L', 'D', 0},
    {"heading kept while switching", "sf", 'L', 'S', 1},
};

class HunterKeys : public GameFixture, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HunterKeys, FoldToUpperCaseAndActOnlyOnTheGamesLetters)
{
    const KeyCase& c = GetParam();
    startLevel();
    type(c.typed);
    EXPECT_EQ(Form1->weapon, c.weapon);
    EXPECT_EQ(Form1->heading, c.heading);
    EXPECT_EQ(Form1->quiver, c.quiver);
    // The first arrow's timer runs exactly when an arrow was loosed, which with one arrow to start
    // with means an empty quiver.
    EXPECT_EQ(Form1->SipT1->Enabled, c.quiver == 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, HunterKeys, ::testing::ValuesIn(keyCases),
                         NamedByWhat());

TEST_F(GameFixture, KeysActBeforeTheFirstLevelToo)
{
    type("fs");
    EXPECT_EQ(Form1->weapon, 'L');
    EXPECT_EQ(Form1->heading, 'S');
    type("e");  // the quiver is empty until a level starts
    EXPECT_EQ(Form1->quiver, 0);
    EXPECT_FALSE(Form1->SipT1->Enabled);
    startLevel();
    advance(150);
    EXPECT_TRUE(Form1->LV2L->Visible);  // the level starts with what the keys left
}

struct Place {
    int left, top;
};

// Entry i of afterTicks is where he stands after tick i + 1, at 150 * (i + 1) ms.
struct WalkCase {
    const char* what;
    const char* key;
    Place start;
    std::vector<Place> afterTicks;
};

std::ostream& operator<<(std::ostream& os, const WalkCase& c) { return os << c.what; }

// The bounds themselves still count as inside: left -15 to 580, top -15 to 485. Past one he is
// first set to the opposite bound and then steps 10, all in one tick: from -16 going left he
// becomes 580, then 570. From -15 he only steps to -25, and the next tick wraps him to 570.
const WalkCase walkCases[] = {
    {"left past the bound", "a", {-16, 200}, {{570, 200}, {560, 200}}},
    {"left on the bound", "a", {-15, 200}, {{-25, 200}, {570, 200}}},
    {"left towards the bound", "a", {-5, 200}, {{-15, 200}, {-25, 200}, {570, 200}}},
    {"right past the bound", "d", {581, 200}, {{-5, 200}, {5, 200}}},
    {"right on the bound", "d", {580, 200}, {{590, 200}, {-5, 200}}},
    {"down past the bound", "s", {300, 486}, {{300, -5}, {300, 5}}},
    {"down on the bound", "s", {300, 485}, {{300, 495}, {300, -5}}},
    {"up past the bound", "w", {300, -16}, {{300, 475}, {300, 465}}},
    {"up on the bound", "w", {300, -15}, {{300, -25}, {300, 475}}},
};

class HunterWalk : public GameFixture, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(HunterWalk, WrapsBeforeHeStepsAndTakesAllPicturesAlong)
{
    const WalkCase& c = GetParam();
    startLevel();
    type(c.key);
    // Only LV1 is placed here, yet all eight pictures are checked below, so the tick has to bring
    // the others to it.
    place(Form1->LV1, c.start.left, c.start.top);
    for (size_t i = 0; i < c.afterTicks.size(); ++i) {
        advanceTo(150 * static_cast<int64_t>(i + 1));
        SCOPED_TRACE("tick " + std::to_string(i + 1));
        for (int p = 0; p < 8; ++p) {
            EXPECT_EQ(Form1->hunterPicture(p)->Left, c.afterTicks[i].left) << Form1->hunterPicture(p)->Name;
            EXPECT_EQ(Form1->hunterPicture(p)->Top, c.afterTicks[i].top) << Form1->hunterPicture(p)->Name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, HunterWalk, ::testing::ValuesIn(walkCases),
                         NamedByWhat());

// The left bound is checked whatever the heading: at -20 he wraps to 580 although he now walks up,
// and the step takes only his top from 200 to 190.
TEST_F(GameFixture, TurningUpAtTheLeftEdge)
{
    startLevel();
    type("a");
    place(Form1->LV1, -20, 200);  // where walking left has brought him
    type("w");
    advanceTo(150);
    for (int p = 0; p < 8; ++p) {
        plat::Image* picture = Form1->hunterPicture(p);
        SCOPED_TRACE(picture->Name);
        EXPECT_EQ(picture->Left, 580);
        EXPECT_EQ(picture->Top, 190);
        EXPECT_EQ(picture->Visible, picture == Form1->LV4);
    }
}

struct PictureCase {
    const char* keys;
    const char* shown;
};

std::ostream& operator<<(std::ostream& os, const PictureCase& c) { return os << c.keys << " shows " << c.shown; }

class HunterPicture : public GameFixture, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(HunterPicture, OneVisiblePictureForHeadingAndWeaponShownAtTheNextTick)
{
    // The first tick passes with the starting sword and heading, so LV1 is showing before the keys
    // are typed.
    startLevel();
    advanceTo(150);
    type(GetParam().keys);
    EXPECT_TRUE(Form1->LV1->Visible);  // keys show nothing by themselves
    advanceTo(300);
    for (int p = 0; p < 8; ++p) {
        plat::Image* picture = Form1->hunterPicture(p);
        EXPECT_EQ(picture->Visible, picture->Name == GetParam().shown) << picture->Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HunterPicture,
                         ::testing::Values(PictureCase{"d", "LV1"}, PictureCase{"s", "LV2"}, PictureCase{"a", "LV3"},
                                           PictureCase{"w", "LV4"}, PictureCase{"fd", "LV1L"},
                                           PictureCase{"fs", "LV2L"}, PictureCase{"fa", "LV3L"},
                                           PictureCase{"fw", "LV4L"}));

TEST_F(GameFixture, QuiverShownAtEachTick)
{
    // Set before the start, because starting the level fills the quiver from the arrows owned.
    Form1->arrowsOwned = 3;
    startLevel();
    type("f");
    advanceTo(150);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "3");
    type("e");
    // The arrow has already left the quiver, but the label keeps the old count until the tick at
    // 300 ms.
    EXPECT_EQ(Form1->SipyL->Caption.get(), "3");
    advanceTo(300);
    EXPECT_EQ(Form1->SipyL->Caption.get(), "2");
}

}
