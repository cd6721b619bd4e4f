#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/Meadow.h"
#include "game/Unit1.h"
#include "platform/Text.h"
#include "results/ScoreFile.h"

// What must hold of the game window after every event of a soak run, whatever the player did.
namespace soak {

// Whether a level's roster holds squirrel or tree k: some level up to it added that actor.
inline bool inRoster(bool squirrel, int k, int level)
{
    for (int row = 1; row <= level; ++row) {
        const meadow::Newcomer added = meadow::addedAt(row);
        if (added.squirrel == squirrel && added.k == k)
            return true;
    }
    return false;
}
inline bool squirrelInRoster(int k, int level) { return inRoster(true, k, level); }
inline bool treeInRoster(int k, int level) { return inRoster(false, k, level); }

inline bool isDecimalCount(const std::string& s)
{
    if (s.empty() || s.size() > 9 || (s.size() > 1 && s[0] == '0'))
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

inline bool offMeadow(const plat::Image* p) { return p->Left >= meadow::width || p->Top >= meadow::height; }

// The six fields, the unit's variables and the display labels.
inline void checkState(TForm1& f)
{
    EXPECT_GE(f.level, 1);
    EXPECT_LE(f.level, meadow::lastLevel);
    EXPECT_GE(f.arrowsOwned, meadow::startingArrows);
    EXPECT_LE(f.arrowsOwned, meadow::quiverSize);
    EXPECT_GE(f.gold, 0);
    EXPECT_GE(f.prestige, 0);
    EXPECT_GE(f.lives, 0);
    EXPECT_GE(f.quiver, 0);
    EXPECT_TRUE(f.weapon == 'M' || f.weapon == 'L') << int(f.weapon);
    EXPECT_NE(std::string("ADSW").find(f.heading), std::string::npos) << int(f.heading);

    const std::string dead = f.Label1->Caption;
    ASSERT_TRUE(isDecimalCount(dead)) << "dead-squirrel label reads \"" << dead << "\"";
    // The cap is the count at the last level start, and the count only grows within a game.
    EXPECT_GE(f.maxLives, meadow::startingLives);
    EXPECT_LE(f.maxLives, meadow::lifeCap(plat::StrToInt(dead)));
    EXPECT_LE(f.lives, f.maxLives);

    EXPECT_EQ(f.Label2->Caption.get(), plat::IntToStr(f.lives));
    EXPECT_EQ(f.Label10->Caption.get(), plat::IntToStr(f.gold));
    EXPECT_EQ(f.Label8->Caption.get(), plat::IntToStr(f.prestige));
    const std::string shownLevel = f.LevelL->Caption;
    EXPECT_TRUE(isDecimalCount(shownLevel) && plat::StrToInt(shownLevel) >= 1 && plat::StrToInt(shownLevel) <= meadow::lastLevel)
        << "LevelL reads \"" << shownLevel << "\"";
}

// Exactly the documented timers run: during a level the clock, the hunter and the roster's
// squirrels and tree schedulers; between levels only a blink and arrows. Intervals stay in range.
inline void checkTimers(TForm1& f)
{
    const bool inLevel = f.CasT->Enabled;
    auto expectOn = [](plat::Timer* t, bool on) { EXPECT_EQ(t->Enabled.get(), on) << t->Name; };
    auto expectOff = [](plat::Timer* t) { EXPECT_FALSE(t->Enabled) << t->Name << " runs"; };
    auto expectInterval = [](plat::Timer* t, int lo, int hi) {
        EXPECT_GE(t->Interval, lo) << t->Name;
        EXPECT_LE(t->Interval, hi) << t->Name;
    };

    expectOn(f.LVT, inLevel);
    EXPECT_EQ(f.SpeedButton1->Enabled.get(), !inLevel) << "start button";
    expectInterval(f.LVT, 150, 150);
    expectInterval(f.blikT, 75, 75);
    expectInterval(f.CasT, 100, 100);
    static_assert(meadow::squirrelCount == meadow::treeCount && meadow::treeCount == meadow::quiverSize);
    for (int k = 1; k <= meadow::squirrelCount; ++k) {
        TForm1::Squirrel s = f.squirrel(k);
        TForm1::Tree t = f.tree(k);
        if (inLevel && squirrelInRoster(k, f.level)) {
            expectOn(s.move, true);
            expectOn(s.turn, true);
        } else {
            expectOff(s.move);
            expectOff(s.turn);
        }
        if (inLevel && treeInRoster(k, f.level)) {
            expectOn(t.schedule, true);  // the animation and the cone's flight come and go
        } else {
            expectOff(t.schedule);
            expectOff(t.animation);
            expectOff(t.flight);
        }
        expectInterval(f.arrowSlot(k).timer, 150, 150);
        expectInterval(s.move, 300, 300);
        // A drawn pause, or the design's second until the first turn.
        expectInterval(s.turn, meadow::turnPauseMin, meadow::turnPauseMin + meadow::turnPauseChoices - 1);
        expectInterval(t.animation, 1000, 1000);
        expectInterval(t.flight, 150, 150);
        // The design value, a drawn one, or a second while a cone flies.
        expectInterval(t.schedule, meadow::throwLookAgain, meadow::throwPauseMin + meadow::throwPauseChoices - 1);
    }
    if (!inLevel) {
        // Gold only grows between levels (an arrow loosed then may still kill), so an open button
        // always has its price at hand and its cap not reached.
        EXPECT_FALSE(f.SpeedButton2->Enabled && (f.gold < meadow::arrowPrice || f.arrowsOwned >= meadow::quiverSize))
            << "arrow button open";
        EXPECT_FALSE(f.SpeedButton3->Enabled && (f.gold < meadow::ointmentPrice || f.lives >= f.maxLives))
            << "ointment button open";
        EXPECT_FALSE(f.SpeedButton4->Enabled && f.gold < meadow::giveAwayPrice) << "give-away button open";
    } else {
        EXPECT_FALSE(f.SpeedButton2->Enabled || f.SpeedButton3->Enabled || f.SpeedButton4->Enabled)
            << "shop open during a level";
    }
}

// The pictures that are the actors' state: the hunter's group together and within his wrap
// range; actors out of the roster off the meadow while a level runs (the tests ignore visibility).
inline void checkActors(TForm1& f)
{
    // He wraps before he steps: a step beyond the wrap bounds at most.
    const plat::Image* lv1 = f.LV1;
    EXPECT_GE(lv1->Left, meadow::wrapNear - meadow::hunterStep);
    EXPECT_LE(lv1->Left, meadow::wrapFarLeft + meadow::hunterStep);
    EXPECT_GE(lv1->Top, meadow::wrapNear - meadow::hunterStep);
    EXPECT_LE(lv1->Top, meadow::wrapFarTop + meadow::hunterStep);
    for (int i = 1; i < 8; ++i) {
        const plat::Image* p = f.hunterPicture(i);
        EXPECT_TRUE(p->Left == lv1->Left && p->Top == lv1->Top) << p->Name << " left behind";
    }
    // The last slot may be taken again while its arrow lies, so only the others are sure.
    for (int k = 1; k < meadow::quiverSize; ++k) {
        int shown = 0;
        for (const plat::Image* p : f.arrowSlot(k).pictures)
            shown += p->Visible ? 1 : 0;
        EXPECT_LE(shown, 1) << "arrow slot " << k << " shows " << shown << " arrows";
    }
    if (!f.CasT->Enabled)
        return;
    const int nearest = meadow::wrapNear - meadow::squirrelStep;
    for (int k = 1; k <= meadow::squirrelCount; ++k) {
        const plat::Image* squirrel = f.squirrel(k).pictures[0];
        if (squirrelInRoster(k, f.level)) {
            // A kill may put it beyond the far wrap bounds until its next step wraps it.
            EXPECT_TRUE(squirrel->Left >= nearest && squirrel->Left < meadow::relocateLeftChoices &&
                        squirrel->Top >= nearest && squirrel->Top < meadow::relocateTopChoices)
                << squirrel->Name << " at " << squirrel->Left << ", " << squirrel->Top;
        } else {
            EXPECT_TRUE(offMeadow(squirrel)) << squirrel->Name << " out of the roster stands on the meadow at "
                                             << squirrel->Left << ", " << squirrel->Top;
        }
        TForm1::Tree t = f.tree(k);
        if (treeInRoster(k, f.level)) {
            const plat::Image* tree = t.pictures[0];
            EXPECT_TRUE(tree->Left >= meadow::placeMin && tree->Left < meadow::placeMin + meadow::placeLeftChoices &&
                        tree->Top >= meadow::placeMin && tree->Top < meadow::placeMin + meadow::placeTopChoices)
                << tree->Name;
            for (const plat::Image* p : t.pictures)
                EXPECT_TRUE(p->Left == tree->Left && p->Top == tree->Top) << p->Name;
        } else {
            EXPECT_TRUE(offMeadow(t.pictures[0])) << t.pictures[0]->Name << " out of the roster stands on the meadow";
        }
    }
}

// A record of the results file as the checks need it.
struct StoredEntry {
    std::string name;
    int32_t prestige, level;
    bool operator==(const StoredEntry&) const = default;
};

inline int32_t littleEndian(const unsigned char* p)
{
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// Reads "data.dat": it must be whole 34-byte records in descending prestige order.
inline std::vector<StoredEntry> readResults(const char* path = "data.dat")
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.size() % 34, 0u) << path << " holds " << bytes.size() << " bytes";
    std::vector<StoredEntry> entries;
    for (size_t at = 0; at + 34 <= bytes.size(); at += 34) {
        const unsigned char* r = &bytes[at];
        EXPECT_LE(r[0], 25) << "record " << entries.size() + 1 << " has a name of length " << int(r[0]);
        const ScoreRecord rec = ScoreRecord::fromBytes(r);
        entries.push_back({rec.name(), littleEndian(r + 26), littleEndian(r + 30)});
        if (entries.size() > 1) {
            EXPECT_GE(entries[entries.size() - 2].prestige, entries.back().prestige)
                << "record " << entries.size() << " is out of prestige order";
        }
    }
    return entries;
}

}
