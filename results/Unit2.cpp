#include "results/Unit2.h"

#include <exception>

#include "assets/Assets.h"
#include "platform/ScopeExit.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "results/WindowDescription.h"

TForm2::TForm2(plat::Application& app) : plat::Form(app)
{
    plat::createWindow(*this, form2Description(), assets::picture);
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    // A save that waits for another copy of the game keeps both windows painted and answering.
    scoreFile.setWait([this](std::chrono::milliseconds pause) {
        plat::Application& loop = application();
        loop.runUntil(loop.backend().monotonicMs() + pause.count());
    });
}

void TForm2::showResults(FinishedGame& game)
{
    game_ = &game;
    const plat::ScopeExit forget([this] { game_ = nullptr; });
    ShowModal();
}

void TForm2::FormCreate()
{
    nameLabels = {nullptr, Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10};
    prestigeLabels = {nullptr, Label20, Label18, Label17, Label16, Label15, Label14, Label13, Label12, Label11, Label25};
    levelLabels = {nullptr, Label24, Label26, Label27, Label28, Label29, Label30, Label31, Label32, Label33, Label34};

    Label21->Left = 48;
    Label21->Top = 8;
    Label22->Left = 128;
    Label22->Top = 8;
    Label23->Left = 208;
    Label23->Top = 8;
    Image1->Width = 300;
    Image1->Height = 450;
    ClientHeight = 450;
    ClientWidth = 300;

    const std::array<Label*, 11>* columns[] = {&nameLabels, &prestigeLabels, &levelLabels};
    const int columnLeft[] = {48, 128, 208};
    for (int c = 0; c < 3; ++c)
        for (int r = 1; r <= 10; ++r) {
            (*columns[c])[r]->Left = columnLeft[c];
            (*columns[c])[r]->Top = 30 * r + 10;
        }

    Edit1->Left = 108;
    Edit1->Top = 340;
    SpeedButton1->Left = 48;
    SpeedButton1->Top = 380;
    SpeedButton2->Left = 158;
    SpeedButton2->Top = 380;
}

void TForm2::showRow(int r)
{
    nameLabels[r]->Caption = scoreRec.name();
    prestigeLabels[r]->Caption = plat::IntToStr(scoreRec.prestige());
    levelLabels[r]->Caption = plat::IntToStr(scoreRec.level());
}

void TForm2::FormShow()
{
    scoreFile.loadFirstRows(true, scoreRec, [this](int r) { showRow(r); });
    SpeedButton1->Enabled = true;
}

void TForm2::SpeedButton1Click()
{
    // The button is off while the save runs its loop, and from then on once the new table is in
    // place, so that no second click stores the same game twice; a failed save turns it on again.
    SpeedButton1->Enabled = false;
    const FinishedGame::Score score = game_->score();
    ScoreFile::Saved saved;
    try {
        saved = scoreFile.save(Edit1->Text, score.prestige, score.level);
    } catch (...) {
        SpeedButton1->Enabled = true;
        throw;
    }
    if (saved.stored)
        game_->scoreStored();
    try {
        scoreFile.loadFirstRows(false, scoreRec, [this](int r) { showRow(r); });
    } catch (const std::exception&) {
        if (!saved.lateError)
            throw;
    }
    // A failure after the rename is still the player's to see, the first one when two came.
    if (saved.lateError)
        std::rethrow_exception(saved.lateError);
}

void TForm2::SpeedButton2Click()
{
    closing = true;
    Close();
    game_->closeGameWindow();
}
