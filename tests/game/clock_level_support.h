#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/TimeOfDay.h"
#include "support/GameFixture.h"

// One showing of the results window, with the finished game as it stood when the window opened.
struct ResultsShowing {
    int64_t at;  // virtual ms
    int32_t level, prestige;
    bool everythingStopped;  // every actor timer stopped and every actor picture hidden
    std::string clockText;
};

// A fresh game whose results window is watched: each showing is recorded and the window is closed
// through its frame after closeResultsAfterMs, as a player would (or by onResultsOpen instead).
class LevelFlow : public GameFixture {
protected:
    LevelFlow() : savedTimeFormat_(plat::longTimeFormat())
    {
        plat::setLongTimeFormat("h:nn:ss");
        auto previous = Form2->OnShow;
        Form2->OnShow = [this, previous] {
            showings.push_back({drive.now(), Form1->level, Form1->prestige, everythingStopped(), Form1->CasL->Caption});
            drive.at(closeResultsAfterMs, [this] {
                if (onResultsOpen)
                    onResultsOpen();
                else
                    drive.closeViaFrame(*Form2);
            });
            if (previous)
                previous();
        };
    }
    ~LevelFlow() override { plat::setLongTimeFormat(savedTimeFormat_); }

    void startLevelNow()
    {
        levelStartedAt = drive.now();
        startLevel();
    }
    // Past the level's 60 seconds and the clock tick that notices them.
    void runLevelOut() { advanceTo(levelStartedAt + 60200); }

    // The hunter walks into a tree that is not in play (the contact test ignores visibility), so his
    // next step costs him his last life.
    void loseLastLife()
    {
        Form1->lives = 1;
        place(Form1->Strom51, Form1->LV1->Left, Form1->LV1->Top);
    }

    bool everythingStopped()
    {
        TForm1& f = *Form1;
        for (plat::Timer* t : f.timers())
            if (t != f.blikT && t->Enabled)
                return false;
        std::vector<plat::Image*> actors;
        for (int i = 0; i < 8; ++i)
            actors.push_back(f.hunterPicture(i));
        for (int k = 1; k <= 5; ++k) {
            for (plat::Image* p : f.squirrel(k).pictures)
                actors.push_back(p);
            for (plat::Image* p : f.tree(k).pictures)
                actors.push_back(p);
            for (plat::Image* p : f.arrowSlot(k).pictures)
                actors.push_back(p);
            for (plat::Image* p : f.tree(k).cone)
                actors.push_back(p);
        }
        // The blink may still toggle the hunter's present picture.
        plat::Image* blinking = f.blikT->Enabled ? f.shownHunterPicture() : nullptr;
        for (plat::Image* p : actors)
            if (p != blinking && p->Visible)
                return false;
        return true;
    }

    std::vector<ResultsShowing> showings;
    int64_t closeResultsAfterMs = 0;
    std::function<void()> onResultsOpen;
    int64_t levelStartedAt = 0;

private:
    std::string savedTimeFormat_;
};
