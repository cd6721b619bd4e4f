#pragma once
#include <array>
#include <cstdint>

#include "game/FinishedGame.h"
#include "platform/Edit.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/SpeedButton.h"
#include "results/ScoreFile.h"

// The results window: the first ten entries of the results file, a name to save the finished
// game's prestige and level under, and the button that ends the program. Its components come from
// the window description (WindowDescription.cpp), in paint order; FormCreate then places them.
class TForm2 : public plat::Form, public ResultsDisplay {
public:
    explicit TForm2(plat::Application& app);

    using Image = plat::Image;
    using Label = plat::Label;
    using Button = plat::SpeedButton;

    // Shows the window modally for the finished game, whose score a save stores.
    void showResults(FinishedGame& game) override;
    bool closedTheGame() const override { return closing; }

    // Components, in paint order.
    Image* Image1;
    Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10;
    Label *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18, *Label20;
    Label *Label21, *Label22, *Label23;
    Label *Label24, *Label25, *Label26, *Label27, *Label28, *Label29, *Label30, *Label31, *Label32, *Label33, *Label34;
    plat::Edit* Edit1;
    Button *SpeedButton1, *SpeedButton2;

    ScoreFile scoreFile;
    ScoreRecord scoreRec;
    bool closing = false;

    // The labels of row r (1..10); element 0 is unused.
    std::array<Label*, 11> nameLabels{}, prestigeLabels{}, levelLabels{};

    void FormCreate();
    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();

private:
    // Shows scoreRec in row r.
    void showRow(int r);

    FinishedGame* game_ = nullptr;  // while its results are shown
};
