#pragma once
#include "clock_level_support.h"

// Which of a tree's three pictures are shown.
struct TreeShows {
    bool plain, peeking, throwing;
};

// A level with trees, started at 0 ms of a fresh program, with tree pictures and the hunter put at
// known places so that a throw's course is known.
class TreeThrow : public LevelFlow {
protected:
    // Starts `level` with tree k moved to (left, top) and the hunter walking right far below it.
    void startWithTree(int level, int k, int left, int top)
    {
        Form1->level = level;
        Form1->lives = 100;  // hurts must not end the game
        startLevelNow();
        for (plat::Image* p : Form1->tree(k).pictures)
            place(p, left, top);
        place(Form1->LV1, 20, 440);
    }
    // Puts the hunter 10 ms before his step at `stepAt` so that after it he stands at (left, top),
    // walking right. His steps come every 150 ms from the level start.
    void hunterAfterStep(int64_t stepAt, int left, int top)
    {
        advanceTo(levelStartedAt + stepAt - 10);
        type("d");
        place(Form1->LV1, left - 10, top);
    }
    // The first throw of tree 1 in the program's run is aimed at the hunter's step at 3.3 s.
    void hunterAtFirstAim(int left, int top) { hunterAfterStep(3300, left, top); }
    void at(int64_t ms) { advanceTo(levelStartedAt + ms); }

    TreeShows shows(int k)
    {
        TForm1::Tree t = Form1->tree(k);
        return {t.pictures[0]->Visible, t.pictures[1]->Visible, t.pictures[2]->Visible};
    }
    void expectConeAt(int k, int left, int top)
    {
        plat::Image* cone = Form1->tree(k).cone[0];
        EXPECT_EQ(cone->Left, left);
        EXPECT_EQ(cone->Top, top);
    }
};
