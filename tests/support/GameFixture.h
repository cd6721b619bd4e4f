#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <string>

#include "Program.h"
#include "game/Unit1.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "platform/headless/Headless.h"
#include "results/Unit2.h"
#include "support/ScratchFolder.h"

// A fresh program on the headless backend: both windows created as at start, the clock at 0 ms,
// in a folder of its own where a game over's results window finds no results file yet.
class GameFixture : public ::testing::Test {
protected:
    GameFixture()
    {
        scratch.enter();
        Windows w = createWindows(drive.app());
        Form1 = w.Form1;
        Form2 = w.Form2;
        Form1->Show();
    }

    // Clicks the start button as the player does.
    void startLevel() { drive.click(*Form1->SpeedButton1); }
    void type(const std::string& keys) { drive.typeText(*Form1, keys); }
    void advance(int64_t ms) { drive.advance(ms); }
    // Advances the clock to the given virtual time (ms since the program started).
    void advanceTo(int64_t ms) { drive.advance(ms - drive.now()); }

    // Puts a picture at a place the random draw would not give on its own.
    static void place(plat::Image* picture, int left, int top)
    {
        picture->Left = left;
        picture->Top = top;
    }
    // Moves the hunter to a row at least 60 pixels above or below every given picture, so that for
    // the next second or so, walking left or right, he touches none of them.
    void keepHunterAway(std::initializer_list<const plat::Image*> from)
    {
        for (int top = 1; top <= 459; ++top) {
            bool clear = true;
            for (const plat::Image* p : from)
                clear = clear && std::abs(p->Top - top) >= 60;
            if (clear) {
                Form1->LV1->Top = top;
                return;
            }
        }
        ADD_FAILURE() << "no row away from the given pictures";
    }
    // The first level played until its time is up: the shop opens, with gold for all of it.
    void openShop()
    {
        Form1->gold = 500;
        startLevel();
        Form1->levelEnd = plat::Now();  // the level's time is up at the clock's next tick
        advance(200);
        ASSERT_FALSE(Form1->CasT->Enabled) << "the level ended";
    }
    // Level 10 three seconds in, with every cone and an arrow of every slot on the meadow too.
    void fillMeadow()
    {
        Form1->level = 10;
        Form1->lives = 100000;
        startLevel();
        advance(3000);
        for (int k = 1; k <= 5; ++k) {
            plat::Image* cone = Form1->tree(k).cone[0];
            place(cone, 80 + 90 * k, 60 + 70 * k);
            cone->Visible = true;
            plat::Image* arrow = Form1->arrowSlot(k).pictures[0];
            place(arrow, 40 + 100 * k, 420 - 60 * k);
            arrow->Visible = true;
        }
    }
    // The dead-squirrel count as the display shows it.
    int deadSquirrels() const { return plat::StrToInt(Form1->Label1->Caption); }

    ScratchFolder scratch{"lovec-game"};  // first in, last out: the program goes before its folder
    plat::Headless drive;
    TForm1* Form1 = nullptr;
    TForm2* Form2 = nullptr;
};
