#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ScoreTestSupport.h"
#include "platform/Text.h"
#include "platform/headless/Headless.h"
#include "results/Unit2.h"

// A bare window stands in for the game window: its close query shows the results unless the
// results window's close button asked for the close, as the game's does. The fixture is the
// finished game the results window shows: a stored score is spent as the game spends it.
class ResultsWindow : public InTempDir, public FinishedGame {
protected:
    void SetUp() override
    {
        InTempDir::SetUp();
        game = drive.app().CreateForm<plat::Form>();
        Form2 = drive.app().CreateForm<TForm2>();
        game->OnCloseQuery = [this](bool&) {
            if (!Form2->closedTheGame())
                gameOver();
        };
        auto formShow = Form2->OnShow;
        Form2->OnShow = [this, formShow] {
            ++showings;
            formShow();
        };
        game->Show();
    }

    // The game over's modal showing. `inside` runs while the window is shown, as the player's input;
    // then the window is closed through its frame unless `inside` closed it.
    void gameOver()
    {
        Form2->showResults(*this);
        ++modalReturns;
    }
    void showResults(const std::function<void()>& inside = {})
    {
        drive.at(0, [this] { gameOver(); });
        drive.at(10, [this, inside] {
            EXPECT_TRUE(Form2->Visible());
            if (inside)
                inside();
            if (Form2->Visible())
                drive.closeViaFrame(*Form2);
        });
        drive.advance(20);
    }

    std::vector<std::string> row(int r) const
    {
        return {Form2->nameLabels[r]->Caption, Form2->prestigeLabels[r]->Caption, Form2->levelLabels[r]->Caption};
    }
    static std::vector<std::string> shown(const Entry& e)
    {
        return {e.name, std::to_string(e.prestige), std::to_string(e.level)};
    }
    void replaceName(const std::string& name)
    {
        for (size_t i = plat::utf8Length(Form2->Edit1->Text); i > 0; --i)
            drive.pressKey(*Form2, plat::Key::Backspace);
        drive.typeText(*Form2, name);
    }

    Score score() const override { return {prestige, level}; }
    void scoreStored() override
    {
        prestige = 0;
        level = 1;
    }
    void closeGameWindow() override { game->Close(); }

    plat::Headless drive;
    plat::Form* game = nullptr;
    TForm2* Form2 = nullptr;
    int32_t prestige = 950, level = 5;
    int showings = 0, modalReturns = 0;
};
