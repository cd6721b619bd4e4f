// The game over: when it comes, the results window shown once before the reset, and the new game.
#include <algorithm>
#include <string>
#include <vector>

#include "clock_level_support.h"
#include "support/CaseNames.h"

namespace {

class GameOver : public LevelFlow {
protected:
    // Steps the clock in small steps until cond holds; false if it never does within limitMs.
    bool advanceUntil(const std::function<bool()>& cond, int64_t limitMs)
    {
        const int64_t end = drive.now() + limitMs;
        while (!cond() && drive.now() < end)
            advance(10);
        return cond();
    }

    void expectFreshGame()
    {
        TForm1& f = *Form1;
        EXPECT_EQ(f.level, 1);
        EXPECT_TRUE(f.SpeedButton1->Enabled);
        EXPECT_EQ(f.weapon, 'M');
        EXPECT_EQ(f.heading, 'D');
        EXPECT_EQ(f.arrowsOwned, 1);
        EXPECT_EQ(f.gold, 0);
        EXPECT_EQ(f.prestige, 0);
        EXPECT_EQ(f.maxLives, 3);
        EXPECT_EQ(f.lives, 3);
        struct Shown {
            plat::Label* label;
            const char* caption;
        };
        for (const Shown& s : {Shown{f.Label1, "0"}, Shown{f.SipyL, "1"}, Shown{f.Label2, "3"}, Shown{f.Label10, "0"},
                               Shown{f.Label8, "0"}, Shown{f.CasL, "00:00:00:00"}}) {
            SCOPED_TRACE(s.label->Name);
            EXPECT_EQ(s.label->Caption.get(), s.caption);
        }
        for (int k = 1; k <= 5; ++k) {
            for (plat::Image* p : f.tree(k).pictures)
                EXPECT_EQ(p->Left, 1000) << p->Name;
            for (plat::Image* p : f.squirrel(k).pictures)
                EXPECT_EQ(p->Left, 1000) << p->Name;
        }
        EXPECT_FALSE(f.SpeedButton2->Enabled);
        EXPECT_FALSE(f.SpeedButton3->Enabled);
        EXPECT_FALSE(f.SpeedButton4->Enabled);
    }
};

TEST_F(GameOver, LastLifeLostIsNoticedWithinAClockTickAndTheGameIsReset)
{
    Form1->level = 3;
    Form1->arrowsOwned = 4;
    Form1->gold = 70;
    Form1->prestige = 1234;
    Form1->Label1->Caption = "7";
    Form1->lives = 100;  // the tree of level 3 must not end the game early
    startLevelNow();
    type("w");
    advanceTo(levelStartedAt + 10000);
    type("f");  // the bow: a squirrel now hurts instead of dying
    const int32_t quiver = Form1->quiver;
    const int32_t squirrelTop = Form1->V11->Top;

    loseLastLife();
    ASSERT_TRUE(advanceUntil([&] { return Form1->lives <= 0; }, 3000));
    const int64_t lostAt = drive.now();
    ASSERT_TRUE(advanceUntil([&] { return !showings.empty(); }, 500));

    ASSERT_EQ(showings.size(), 1u);
    const ResultsShowing& shown = showings[0];
    EXPECT_LE(shown.at - lostAt, 100);
    EXPECT_EQ(shown.level, 3);  // the level in which the last life was lost
    EXPECT_GE(shown.prestige, 1234);
    EXPECT_TRUE(shown.everythingStopped);
    EXPECT_EQ(shown.clockText, "00:00:00:00");

    expectFreshGame();
    EXPECT_EQ(Form1->LevelL->Caption.get(), "3");  // the last level played, until the next start
    EXPECT_EQ(Form1->quiver, quiver);
    EXPECT_EQ(Form1->V11->Top, squirrelTop);  // only the left is moved off the meadow
}

TEST_F(GameOver, LastLifeLostInTheTickTheTimeRunsOutShowsTheResultsOnce)
{
    Form1->gold = 60;
    startLevelNow();
    // After the clock tick at 59.9 s; the hunter's step at 60 s comes before the clock's tick.
    advanceTo(levelStartedAt + 59950);
    loseLastLife();
    advanceTo(levelStartedAt + 62000);

    ASSERT_EQ(showings.size(), 1u);
    EXPECT_EQ(showings[0].level, 1);
    expectFreshGame();

    startLevelNow();
    EXPECT_EQ(Form1->LevelL->Caption.get(), "1");
    runLevelOut();
    EXPECT_EQ(Form1->level, 2);
    EXPECT_EQ(showings.size(), 1u);
}

TEST_F(GameOver, EndOfLevelTenShowsLevelTenOnceThenLeavesTheResetGameWithTheShopClosed)
{
    Form1->level = 10;
    Form1->lives = 1000;  // the trees and cones of level 10 must not end the game first
    Form1->gold = 200;
    startLevelNow();
    runLevelOut();

    ASSERT_EQ(showings.size(), 1u);
    EXPECT_EQ(showings[0].level, 10);
    EXPECT_TRUE(showings[0].everythingStopped);
    expectFreshGame();
    EXPECT_FALSE(Form1->CasT->Enabled);
    EXPECT_EQ(Form1->LevelL->Caption.get(), "10");
    advance(5000);
    EXPECT_EQ(showings.size(), 1u);
}

TEST_F(GameOver, LongResultsShowingMidLevelStillStartsTheNextGameAtLevelOne)
{
    Form1->level = 5;
    Form1->lives = 100;
    startLevelNow();
    advanceTo(levelStartedAt + 20000);
    closeResultsAfterMs = 10 * 60 * 1000;
    // The blink of the last hurt goes on while the results window is open.
    std::vector<bool> hunterShownDuringResults;
    auto previous = Form2->OnShow;
    Form2->OnShow = [this, previous, &hunterShownDuringResults] {
        for (int t = 40; t <= 1400; t += 40)
            drive.at(t, [this, &hunterShownDuringResults] {
                if (Form1->blikT->Enabled)
                    hunterShownDuringResults.push_back(Form1->shownHunterPicture()->Visible);
            });
        previous();
    };

    loseLastLife();
    advanceUntil([&] { return !showings.empty(); }, 3000);
    ASSERT_EQ(showings.size(), 1u);
    EXPECT_EQ(showings[0].level, 5);
    EXPECT_GE(drive.now() - showings[0].at, closeResultsAfterMs);
    EXPECT_NE(std::count(hunterShownDuringResults.begin(), hunterShownDuringResults.end(), true), 0);
    EXPECT_NE(std::count(hunterShownDuringResults.begin(), hunterShownDuringResults.end(), false), 0);
    EXPECT_FALSE(Form1->blikT->Enabled);
    expectFreshGame();

    startLevelNow();
    EXPECT_EQ(Form1->LevelL->Caption.get(), "1");
    advance(1000);
    EXPECT_TRUE(Form1->CasT->Enabled);  // a fresh 60 seconds, not the stale deadline
    runLevelOut();
    EXPECT_EQ(Form1->level, 2);
    EXPECT_EQ(showings.size(), 1u);
}

TEST_F(GameOver, ASaveStoresTheFinishedScoreAndTheGameSpendsItWhileTheResultsAreOpen)
{
    Form1->level = 3;
    Form1->prestige = 777;
    Form1->lives = 100;  // the tree of level 3 must not end the game early
    struct AfterSave {
        int32_t prestige, level;
        std::vector<std::string> firstRow;
    };
    std::vector<AfterSave> saves;
    onResultsOpen = [&] {
        drive.click(*Form2->SpeedButton1);
        saves.push_back({Form1->prestige, Form1->level,
                         {Form2->nameLabels[1]->Caption, Form2->prestigeLabels[1]->Caption,
                          Form2->levelLabels[1]->Caption}});
        drive.closeViaFrame(*Form2);
    };
    startLevelNow();
    advance(2000);
    loseLastLife();
    ASSERT_TRUE(advanceUntil([&] { return !showings.empty() && !Form2->Visible(); }, 3000));

    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].prestige, 0);
    EXPECT_EQ(saves[0].level, 1);
    EXPECT_EQ(saves[0].firstRow, (std::vector<std::string>{"lovec", plat::IntToStr(showings[0].prestige), "3"}));
    EXPECT_GE(showings[0].prestige, 777);
    EXPECT_TRUE(drive.errorTexts().empty());
    expectFreshGame();
}

struct CloseCase {
    const char* what;
    bool betweenLevels;
    int32_t expectedLevel;
};

class ClosingTheGameWindow : public LevelFlow, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTheGameWindow, StopsEverythingShowsTheResultsOnceAndEndsTheProgram)
{
    const CloseCase& c = GetParam();
    startLevelNow();
    if (c.betweenLevels)
        runLevelOut();
    else
        advance(5000);
    Form1->prestige = 321;

    drive.closeViaFrame(*Form1);

    ASSERT_EQ(showings.size(), 1u);
    EXPECT_EQ(showings[0].level, c.expectedLevel);
    EXPECT_EQ(showings[0].prestige, 321);
    EXPECT_TRUE(showings[0].everythingStopped);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form1->level, 1);  // the reset still ran before the window closed
}

INSTANTIATE_TEST_SUITE_P(Cases, ClosingTheGameWindow,
                         ::testing::Values(CloseCase{"DuringALevel", false, 1}, CloseCase{"BetweenLevels", true, 2}),
                         NamedByWhat());

TEST_F(GameOver, ResultsCloseButtonEndsTheProgramWithoutASecondShowing)
{
    // The results window's "Zavřít" closes itself and then asks the game window to close.
    onResultsOpen = [this] {
        if (showings.size() > 1) {  // a second showing is the fault; leave it as a player would
            drive.closeViaFrame(*Form2);
            return;
        }
        drive.click(*Form2->SpeedButton2);
    };
    startLevelNow();
    advance(2000);
    loseLastLife();
    advanceUntil([&] { return !Form1->Visible(); }, 3000);

    EXPECT_EQ(showings.size(), 1u);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_EQ(Form1->level, 1);
}

}
