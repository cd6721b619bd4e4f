#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Program.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessBackend.h"
#include "replay/GameReplay.h"
#include "replay/ReplayBackends.h"
#include "results/Unit2.h"
#include "support/ScratchFolder.h"

// Whole games played at random on the headless backend, recorded as a player's games are: keys,
// clicks, the window's loss of focus and the clock. At each results window the player types a
// name, pastes the clipboard after it, saves and closes it, and the next game begins.
class RecordedGame {
public:
    explicit RecordedGame(uint32_t seed) : rng_(seed)
    {
        scratch_.enter();
        drive_ = std::make_unique<plat::Headless>([this](std::unique_ptr<plat::HeadlessBackend> inner) {
            auto recorder = std::make_unique<replay::RecordingBackend>(std::move(inner), 0);
            recorder_ = recorder.get();
            return recorder;
        });
        const Windows w = createWindows(drive_->app());
        f1_ = w.Form1;
        f2_ = w.Form2;
        f1_->Show();
        replay::recordGame(drive_->app(), *recorder_, w, [this](const replay::Recording& r) {
            recordings_.push_back(r);
            finalLevel_ = f1_->level;
            finalPrestige_ = f1_->prestige;
            drive_->at(1, [this] {
                drive_->typeText(*f2_, "Jan");
                drive_->pressKey(*f2_, plat::Key::Paste);  // whatever the clipboard holds
            });
            drive_->at(2, [this] { drive_->click(*f2_->SpeedButton1); });
            drive_->at(3, [this] { drive_->closeViaFrame(*f2_); });
        });
    }

    // Plays until the results window has opened the given number of times (or the program has
    // ended), at most maxEvents player actions a game; returns the recording of the last game.
    const replay::Recording& play(size_t games = 1, int maxEvents = 40000)
    {
        while (recordings_.size() < games) {
            const size_t before = recordings_.size();
            for (int n = 0; n < maxEvents && recordings_.size() == before; ++n)
                oneEvent();
            if (recordings_.size() == before)
                drive_->closeViaFrame(*f1_);  // a game that went on too long ends as a closed window
            if (recordings_.size() == before)
                ADD_FAILURE() << "the results window did not open";
            if (recordings_.size() == before || drive_->app().terminated())
                break;  // a game that ended by closing the game window ends the program too
        }
        return recordings_.back();
    }

    const std::vector<replay::Recording>& recordings() const { return recordings_; }
    // The player's own hands, for a game played to a script before play() ends it.
    plat::Headless& drive() { return *drive_; }

    TForm1& game() { return *f1_; }
    int32_t finalLevel() const { return finalLevel_; }
    int32_t finalPrestige() const { return finalPrestige_; }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

    void oneEvent()
    {
        static const char* const keys[] = {"a", "d", "s", "w", "f", "e", "A", "D", "S", "W", "F", "E", "e", "x", "ř", " "};
        TForm1& f = *f1_;
        const bool running = f.CasT->Enabled;
        const int r = pick(0, 999);
        if (r < (running ? 550 : 250))
            drive_->advance(pick(1, 400));
        else if (r < 800)
            drive_->typeText(f, keys[pick(0, int(std::size(keys)) - 1)]);
        else if (r < 950) {
            plat::SpeedButton* buttons[] = {f.SpeedButton1, f.SpeedButton2, f.SpeedButton3, f.SpeedButton4};
            drive_->click(*buttons[pick(0, 3)]);
        } else if (r < 990)
            drive_->clickAt(f, pick(0, 899), pick(0, 699));
        else if (r < 999)
            drive_->pressKey(f, static_cast<plat::Key>(pick(0, int(plat::Key::Other))));
        else if (pick(0, 9) == 0)
            drive_->closeViaFrame(f);
        else if (pick(0, 2) == 0)
            drive_->deactivate(f);  // the focus goes elsewhere
    }

    ScratchFolder scratch_{"lovec-replay"};
    std::mt19937 rng_;
    replay::RecordingBackend* recorder_ = nullptr;
    std::unique_ptr<plat::Headless> drive_;
    TForm1* f1_ = nullptr;
    TForm2* f2_ = nullptr;
    std::vector<replay::Recording> recordings_;
    int32_t finalLevel_ = 0, finalPrestige_ = 0;
};
