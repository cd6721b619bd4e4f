// Many whole games played at random in virtual time: after every event nothing escaped, the state,
// the timers and the pictures obey their rules, and the results file stays a sorted table.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GameInvariants.h"
#include "Program.h"
#include "game/Meadow.h"
#include "game/Unit1.h"
#include "platform/Text.h"
#include "platform/headless/Headless.h"
#include "results/Unit2.h"
#include "support/ScratchFolder.h"

namespace {

int envInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// How a game is played: a careful player keeps the sword, steers clear of trees and cones and
// shops for ointment; a wild one hits any key.
enum class Style { Careful, Wild };

struct Tally {
    std::array<int, meadow::lastLevel + 1> startedAt{};  // levels started, by level number
    int reachedByPlay = 0;            // levels above 1 entered through a level end
    int levelEnds = 0, showings = 0, stored = 0, programs = 0, closesOfGame = 0, closeButton = 0;
    int kills = 0;
    int levels() const
    {
        int n = 0;
        for (int c : startedAt)
            n += c;
        return n;
    }
};

class Player {
public:
    Player(uint32_t seed, int levelsWanted) : seed_(seed), levelsWanted_(levelsWanted), rng_(seed) {}

    void play()
    {
        newProgram();
        while (tally_.levels() < levelsWanted_ && !::testing::Test::HasFailure()) {
            ++event_;
            std::ostringstream where;
            where << "seed " << seed_ << ", event " << event_ << ", program " << tally_.programs << ", level "
                  << f1_->level << (f1_->CasT->Enabled ? " running" : " between");
            SCOPED_TRACE(where.str());
            try {
                oneEvent();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "an exception escaped the loop: " << e.what();
                return;
            }
            check();
        }
    }

    const Tally& tally() const { return tally_; }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    void newProgram()
    {
        drive_.reset();  // the old application first: the new one becomes the current one
        drive_ = std::make_unique<plat::Headless>();
        Windows w = createWindows(drive_->app());
        f1_ = w.Form1;
        f2_ = w.Form2;
        f1_->Show();
        auto shown = f2_->OnShow;
        f2_->OnShow = [this, shown] {
            shown();
            resultsShown();
        };
        fresh_ = true;
        ++tally_.programs;
    }

    void oneEvent()
    {
        if (drive_->app().terminated()) {
            newProgram();
            return;
        }
        const int32_t levelBefore = f1_->level;
        const bool runningBefore = f1_->CasT->Enabled;
        const int showingsBefore = tally_.showings;
        if (runningBefore)
            duringLevel();
        else
            betweenLevels();
        if (!runningBefore && f1_->CasT->Enabled) {
            ++tally_.startedAt[std::clamp(f1_->level, 0, meadow::lastLevel)];
            if (!fresh_ && f1_->level > 1)
                ++tally_.reachedByPlay;
            fresh_ = false;
        }
        if (runningBefore && !f1_->CasT->Enabled && tally_.showings == showingsBefore && f1_->level == levelBefore + 1)
            ++tally_.levelEnds;
        if (tally_.showings != showingsBefore)
            fresh_ = true;
    }

    void advance() { drive_->advance(style_ == Style::Careful ? pick(50, 200) : pick(50, 500)); }

    void duringLevel()
    {
        if (pick(0, 9999) < 2) {
            ++tally_.closesOfGame;
            drive_->closeViaFrame(*f1_);
            return;
        }
        if (style_ == Style::Careful && pick(0, 99) < 95) {
            if (f1_->weapon != 'M') {
                drive_->typeText(*f1_, "f");
                return;
            }
            const char key = steer();
            if (key != f1_->heading) {
                drive_->typeText(*f1_, std::string(1, chance(0.5) ? key : char(key + 'a' - 'A')));
                return;
            }
            advance();
            return;
        }
        const int r = pick(0, 99);
        if (r < 55)
            advance();
        else if (r < 85)
            typeAnything();
        else if (r < 92)
            clickGameButton();
        else if (r < 96)
            drive_->clickAt(*f1_, pick(0, 899), pick(0, 699));
        else
            drive_->pressKey(*f1_, static_cast<plat::Key>(pick(0, int(plat::Key::Other))));
    }

    void betweenLevels()
    {
        if (pick(0, 399) == 0) {
            ++tally_.closesOfGame;
            drive_->closeViaFrame(*f1_);
            return;
        }
        const int r = pick(0, 99);
        if (r < 30) {
            startLevel();
        } else if (r < 55) {
            shop();
        } else if (r < 80) {
            advance();
        } else if (r < 95) {
            typeAnything();
        } else {
            drive_->clickAt(*f1_, pick(0, 899), pick(0, 699));
        }
    }

    void startLevel()
    {
        TForm1& f = *f1_;
        if (fresh_ && f.level == 1) {
            style_ = chance(0.5) ? Style::Careful : Style::Wild;
            // Half of the games begin further on, as a player who survived without a kill would.
            if (chance(0.5))
                f.level = pick(2, meadow::lastLevel);
        }
        const bool enabled = f.SpeedButton1->Enabled;
        const int32_t level = f.level;
        drive_->click(*f.SpeedButton1);
        if (!enabled)
            return;
        EXPECT_TRUE(f.CasT->Enabled) << "the start button started no level";
        EXPECT_EQ(f.level, level);
        EXPECT_EQ(f.LevelL->Caption.get(), plat::IntToStr(level));
        EXPECT_EQ(f.quiver, f.arrowsOwned);
        EXPECT_EQ(f.maxLives, meadow::lifeCap(plat::StrToInt(f.Label1->Caption)));
        for (int k = 1; k <= meadow::treeCount; ++k)
            EXPECT_FALSE(f.jevS(f.LV1, f.tree(k).pictures[0])) << "the hunter starts on tree " << k;
    }

    void shop()
    {
        if (style_ == Style::Careful) {
            for (plat::SpeedButton* b : {f1_->SpeedButton3, f1_->SpeedButton2, f1_->SpeedButton4})
                if (b->Enabled && (b == f1_->SpeedButton3 || chance(0.5))) {
                    clickButton(b);
                    return;
                }
        }
        clickGameButton();
    }

    void clickGameButton()
    {
        plat::SpeedButton* buttons[] = {f1_->SpeedButton1, f1_->SpeedButton2, f1_->SpeedButton3, f1_->SpeedButton4};
        plat::SpeedButton* b = buttons[pick(0, 3)];
        if (b == f1_->SpeedButton1 && !f1_->CasT->Enabled)
            startLevel();
        else
            clickButton(b);
    }

    // A click on an open shop button buys exactly what it offers, for its price.
    void clickButton(plat::SpeedButton* b)
    {
        TForm1& f = *f1_;
        const bool enabled = b->Enabled && b != f.SpeedButton1;
        const int32_t gold = f.gold, arrows = f.arrowsOwned, lives = f.lives, prestige = f.prestige;
        drive_->click(*b);
        if (!enabled)
            return;
        if (b == f.SpeedButton2) {
            EXPECT_EQ(f.gold, gold - meadow::arrowPrice);
            EXPECT_EQ(f.arrowsOwned, arrows + 1);
            EXPECT_EQ(f.SipyL->Caption.get(), plat::IntToStr(f.arrowsOwned));
        } else if (b == f.SpeedButton3) {
            EXPECT_EQ(f.gold, gold - meadow::ointmentPrice);
            EXPECT_EQ(f.lives, lives + 1);
        } else {
            EXPECT_EQ(f.gold, gold - meadow::giveAwayPrice);
            EXPECT_GE(f.prestige, prestige + meadow::giveAwayPrestigeMin);
            EXPECT_LE(f.prestige, prestige + meadow::giveAwayPrestigeMin + meadow::giveAwayPrestigeChoices - 1);
        }
    }

    void typeAnything()
    {
        static const char* const keys[] = {"a", "d", "s", "w", "f", "e", "A", "D", "S", "W", "F", "E",
                                           "e", "e", "x", "q", "1", " ", "ř", "Ě", "\t", "€", "?"};
        drive_->typeText(*f1_, keys[pick(0, int(std::size(keys)) - 1)]);
    }

    // The careful player looks ahead a few steps and takes the heading that meets no tree and no
    // flying cone, preferring the way to the nearest squirrel, then the present heading.
    char steer()
    {
        TForm1& f = *f1_;
        char best = f.heading;
        long bestScore = LONG_MAX;
        for (const meadow::Direction& d : meadow::directions) {
            const char h = d.key;
            int left = f.LV1->Left, top = f.LV1->Top;
            long danger = 0;
            for (int step = 1; step <= 4; ++step) {
                const meadow::Place wrapped = meadow::wrap({left, top});
                left = wrapped.left;
                top = wrapped.top;
                (d.horizontal ? left : top) += d.sense * meadow::hunterStep;
                const long weight = 5 - step;
                for (int k = 1; k <= meadow::treeCount; ++k) {
                    if (!soak::treeInRoster(k, f.level))
                        continue;
                    const plat::Image* tree = f.tree(k).pictures[0];
                    if (std::abs(tree->Left - left) < 36 && std::abs(tree->Top - top) < 36)
                        danger += 100 * weight;
                    TForm1::Tree t = f.tree(k);
                    if (!t.flight->Enabled)
                        continue;
                    const bool aimed = t.ticks > 1;
                    const int coneLeft = t.cone[0]->Left + (aimed ? t.stepX * step : 0);
                    const int coneTop = t.cone[0]->Top + (aimed ? t.stepY * step : 0);
                    if (coneLeft - left >= -6 && coneLeft - left <= 36 && coneTop - top >= -6 && coneTop - top <= 36)
                        danger += 100 * weight;
                }
            }
            long distance = LONG_MAX / 4;
            for (int k = 1; k <= meadow::squirrelCount; ++k)
                if (soak::squirrelInRoster(k, f.level)) {
                    const plat::Image* s = f.squirrel(k).pictures[0];
                    distance = std::min<long>(distance, std::abs(s->Left - left) + std::abs(s->Top - top));
                }
            const long score = danger * 10000 + distance * 2 + (h == f.heading ? 0 : 1);
            if (score < bestScore) {
                bestScore = score;
                best = h;
            }
        }
        return best;
    }

    // The game over shows the results window modally: the player perhaps types a name, saves,
    // perhaps pokes at the blocked game window, then closes the window (rarely with "Zavřít").
    void resultsShown()
    {
        ++tally_.showings;
        TForm1& f = *f1_;
        EXPECT_FALSE(f.CasT->Enabled) << "the clock runs under the results";
        for (plat::Timer* t : f.timers())
            EXPECT_TRUE(t == f.blikT || !t->Enabled) << t->Name << " runs under the results";
        EXPECT_EQ(f.CasL->Caption.get(), "00:00:00:00");
        EXPECT_TRUE(f2_->SpeedButton1->Enabled) << "save button after loading";
        soak::checkState(f);
        soak::readResults();

        int64_t t = pick(0, 300);
        if (chance(0.3))
            drive_->at(t, [this] { typeName(); });
        t += pick(0, 300);
        if (chance(0.2))
            drive_->at(t, [this] { pokeBlockedGame(); });
        t += pick(0, 300);
        if (chance(0.85))
            drive_->at(t, [this] { save(); });
        t += pick(1, 300);
        drive_->at(t, [this] {
            if (chance(0.05)) {
                ++tally_.closeButton;
                drive_->click(*f2_->SpeedButton2);
                EXPECT_TRUE(drive_->app().terminated()) << "\"Zavřít\" left the program running";
            } else {
                drive_->closeViaFrame(*f2_);
                EXPECT_FALSE(f2_->Visible()) << "the frame did not close the results window";
            }
        });
    }

    void typeName()
    {
        static const char* const letters[] = {"a", "b", "k", "o", "z", "L", "P", " ", "7", "-", "š", "č",
                                              "ř", "ž", "ý", "á", "í", "é", "ů", "Ž", "Ř", "Ď", "ň", "."};
        drive_->pressKey(*f2_, plat::Key::End);
        for (size_t n = plat::utf8Length(f2_->Edit1->Text); n > 0; --n)
            drive_->pressKey(*f2_, plat::Key::Backspace);
        std::string name;
        for (int n = pick(0, 32); n > 0; --n)
            name += letters[pick(0, int(std::size(letters)) - 1)];
        drive_->typeText(*f2_, name);
        EXPECT_EQ(f2_->Edit1->Text.get(), name);
    }

    void pokeBlockedGame()
    {
        drive_->typeText(*f1_, "fedsaw");
        drive_->click(*f1_->SpeedButton1);
        drive_->click(*f1_->SpeedButton3);
        for (plat::Timer* t : f1_->timers())
            EXPECT_TRUE(t == f1_->blikT || !t->Enabled) << t->Name << " started under the results";
    }

    // A save puts the entry before the first record of lower prestige, or at the end of a table
    // of fewer than ten; a stored entry resets the finished game's prestige and level.
    void save()
    {
        const std::vector<soak::StoredEntry> before = soak::readResults();
        const soak::StoredEntry entry{plat::utf8Left(f2_->Edit1->Text, 25), f1_->prestige, f1_->level};
        drive_->click(*f2_->SpeedButton1);
        const std::vector<soak::StoredEntry> after = soak::readResults();

        std::vector<soak::StoredEntry> expected = before;
        size_t at = 0;
        while (at < before.size() && before[at].prestige >= entry.prestige)
            ++at;
        const bool stored = at < before.size() || before.size() < 10;
        if (stored)
            expected.insert(expected.begin() + long(at), entry);
        EXPECT_EQ(after, expected) << "save of " << entry.prestige << " at level " << entry.level << " into "
                                   << before.size() << " records";
        EXPECT_EQ(f1_->prestige, stored ? 0 : entry.prestige);
        EXPECT_EQ(f1_->level, stored ? 1 : entry.level);
        EXPECT_FALSE(f2_->SpeedButton1->Enabled) << "save button after a save";
        tally_.stored += stored ? 1 : 0;

        if (chance(0.1)) {
            drive_->click(*f2_->SpeedButton1);  // disabled now: nothing more is stored
            EXPECT_EQ(soak::readResults(), after);
        }
    }

    void check()
    {
        EXPECT_TRUE(drive_->errorTexts().empty()) << "error box: " << drive_->errorTexts().front();
        const bool gameOver = tally_.showings != showingsChecked_;
        showingsChecked_ = tally_.showings;
        // Only a save changes the file, and saves happen only under the results window.
        if (gameOver)
            soak::readResults();
        if (drive_->app().terminated())
            return;
        TForm1& f = *f1_;
        EXPECT_FALSE(f2_->Visible()) << "results window left open";
        soak::checkState(f);
        soak::checkTimers(f);
        soak::checkActors(f);
        if (gameOver)
            expectFreshGame(f);
        const int dead = plat::StrToInt(f.Label1->Caption);
        if (dead > lastDead_)
            tally_.kills += dead - lastDead_;
        lastDead_ = dead;
    }

    static void expectFreshGame(TForm1& f)
    {
        EXPECT_EQ(f.level, 1);
        EXPECT_EQ(f.lives, meadow::startingLives);
        EXPECT_EQ(f.gold, 0);
        EXPECT_EQ(f.prestige, 0);
        EXPECT_EQ(f.arrowsOwned, meadow::startingArrows);
        EXPECT_EQ(f.maxLives, meadow::startingLives);
        EXPECT_EQ(f.weapon, 'M');
        EXPECT_EQ(f.heading, 'D');
        EXPECT_EQ(f.Label1->Caption.get(), "0");
        EXPECT_EQ(f.SipyL->Caption.get(), plat::IntToStr(meadow::startingArrows));
        EXPECT_EQ(f.CasL->Caption.get(), "00:00:00:00");
        EXPECT_TRUE(f.SpeedButton1->Enabled);
        EXPECT_FALSE(f.SpeedButton2->Enabled || f.SpeedButton3->Enabled || f.SpeedButton4->Enabled);
        for (int k = 1; k <= meadow::treeCount; ++k)
            for (const plat::Image* p : f.tree(k).pictures)
                EXPECT_EQ(p->Left, meadow::parkedLeft) << p->Name;
        for (int k = 1; k <= meadow::squirrelCount; ++k)
            for (const plat::Image* p : f.squirrel(k).pictures)
                EXPECT_EQ(p->Left, meadow::parkedLeft) << p->Name;
    }

    const uint32_t seed_;
    const int levelsWanted_;
    std::mt19937 rng_;
    std::unique_ptr<plat::Headless> drive_;
    TForm1* f1_ = nullptr;
    TForm2* f2_ = nullptr;
    Style style_ = Style::Wild;
    bool fresh_ = true;  // no level of this game started yet
    long event_ = 0;
    int showingsChecked_ = 0;
    int lastDead_ = 0;
    Tally tally_;
};

// Each run plays in a directory of its own, so its results file starts missing.
class RandomGames : public ::testing::TestWithParam<int> {
protected:
    RandomGames() { scratch_.enter(); }

    ScratchFolder scratch_{"lovec-soak"};
};

constexpr int kRuns = 4;

TEST_P(RandomGames, KeepEveryRuleAfterEveryEvent)
{
    const int levels = (envInt("LOVEC_SOAK_LEVELS", 1000) + kRuns - 1) / kRuns;
    const uint32_t seed = static_cast<uint32_t>(envInt("LOVEC_SOAK_SEED", 20260105)) + static_cast<uint32_t>(GetParam());
    std::cout << "soak run " << GetParam() << ": seed " << seed << ", " << levels << " levels\n";

    Player player(seed, levels);
    player.play();

    const Tally& t = player.tally();
    std::cout << "levels started by number:";
    for (int l = 1; l <= meadow::lastLevel; ++l)
        std::cout << ' ' << l << ':' << t.startedAt[l];
    std::cout << "\nreached by play " << t.reachedByPlay << ", level ends " << t.levelEnds << ", kills " << t.kills
              << ", results shown " << t.showings << ", entries stored " << t.stored << ", programs " << t.programs
              << " (game window closed " << t.closesOfGame << ", close button " << t.closeButton << ")\n";
    if (HasFailure())
        return;
    EXPECT_GE(t.levels(), levels);
    if (levels < 100)
        return;  // a short run need not have gone everywhere
    // The soak itself must have gone everywhere: every level, kills, stored entries.
    for (int l = 1; l <= meadow::lastLevel; ++l)
        EXPECT_GT(t.startedAt[l], 0) << "level " << l << " never played";
    EXPECT_GT(t.reachedByPlay, 0);
    EXPECT_GT(t.kills, 0);
    EXPECT_GT(t.stored, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomGames, ::testing::Range(0, kRuns));

}
