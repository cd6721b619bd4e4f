#include "results/Unit2.h"

#include <exception>

#include "assets/Assets.h"
#include "platform/Application.h"
#include "platform/Text.h"
#include "platform/WindowDescription.h"

namespace {

using Entry = plat::ComponentEntry<TForm2>;

const char* const face = "Monotype Corsiva";

// The window description: every component in creation (paint) order with what it is created with.
// Places are set by FormCreate.
Entry picture(plat::Image* TForm2::*f, const char* name, const char* picture, int width, int height)
{
    return {.member = f, .name = name, .width = width, .height = height, .picture = picture};
}

Entry label(plat::Label* TForm2::*f, const char* name, const char* caption, plat::Color color)
{
    return {.member = f, .name = name, .caption = caption, .font = plat::Font{face, 19, true, true, color}};
}

Entry edit(plat::Edit* TForm2::*f, const char* name, const char* text, int width, int height)
{
    return {.member = f, .name = name, .width = width, .height = height, .caption = text,
            .font = plat::Font{face, 15, false, false, plat::clBlack}};
}

Entry button(plat::SpeedButton* TForm2::*f, const char* name, const char* caption, int width, int height,
             Entry::Handler onClick)
{
    return {.member = f, .name = name, .width = width, .height = height, .caption = caption,
            .font = plat::Font{face, 16, false, false, plat::clWindowText}, .handler = onClick};
}

#define F(member) &TForm2::member, #member

constexpr plat::Color olive = plat::clOlive, silver = plat::clSilver, maroon = plat::clMaroon, white = plat::clWhite;
constexpr const char* designCaption = "Label1";

const Entry parts[] = {
    picture(F(Image1), "vysledky.jpg", 300, 450),
    label(F(Label1), designCaption, olive),
    label(F(Label2), designCaption, silver),
    label(F(Label3), designCaption, maroon),
    label(F(Label4), designCaption, white),
    label(F(Label5), designCaption, white),
    label(F(Label6), designCaption, white),
    label(F(Label7), designCaption, white),
    label(F(Label8), designCaption, white),
    label(F(Label9), designCaption, white),
    label(F(Label10), designCaption, white),
    label(F(Label11), designCaption, white),
    label(F(Label12), designCaption, white),
    label(F(Label13), designCaption, white),
    label(F(Label14), designCaption, white),
    label(F(Label15), designCaption, white),
    label(F(Label16), designCaption, white),
    label(F(Label17), designCaption, maroon),
    label(F(Label18), designCaption, silver),
    label(F(Label20), designCaption, olive),
    label(F(Label21), "Jméno", plat::clBlack),
    label(F(Label22), "Prestiž", plat::clBlack),
    label(F(Label23), "Level", plat::clBlack),
    label(F(Label24), designCaption, olive),
    label(F(Label25), designCaption, white),
    label(F(Label26), designCaption, silver),
    label(F(Label27), designCaption, maroon),
    label(F(Label28), designCaption, white),
    label(F(Label29), designCaption, white),
    label(F(Label30), designCaption, white),
    label(F(Label31), designCaption, white),
    label(F(Label32), designCaption, white),
    label(F(Label33), designCaption, white),
    label(F(Label34), designCaption, white),
    edit(F(Edit1), "lovec", 92, 25),
    button(F(SpeedButton1), "Uložit", 75, 25, &TForm2::SpeedButton1Click),
    button(F(SpeedButton2), "Zavřít", 75, 25, &TForm2::SpeedButton2Click),
};

#undef F

}

TForm2::TForm2(plat::Application& app) : plat::Form(app)
{
    Caption = "Form2";
    Left = 452;
    Top = 148;
    BackgroundColor = plat::clBtnFace;

    plat::createComponents(*this, std::span<const Entry>(parts), assets::picture);
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
    // A save that waits for another copy of the game keeps both windows painted and answering.
    scoreFile.setWait([this](std::chrono::milliseconds pause) {
        plat::Application& loop = application();
        loop.runUntil(loop.backend().monotonicMs() + pause.count());
    });
}

void TForm2::bindGame(plat::Form& gameWindow, int32_t& prestige, int32_t& level)
{
    gameWindow_ = &gameWindow;
    gamePrestige_ = &prestige;
    gameLevel_ = &level;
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
    ScoreFile::Saved saved;
    try {
        saved = scoreFile.save(Edit1->Text, *gamePrestige_, *gameLevel_);
    } catch (...) {
        SpeedButton1->Enabled = true;
        throw;
    }
    if (saved.stored) {
        *gamePrestige_ = 0;
        *gameLevel_ = 1;
    }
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
    gameWindow_->Close();
}
