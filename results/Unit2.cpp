#include "results/Unit2.h"

#include <type_traits>
#include <variant>

#include "assets/Assets.h"
#include "platform/Text.h"

namespace {

using ImageField = plat::Image* TForm2::*;
using LabelField = plat::Label* TForm2::*;
using EditField = plat::Edit* TForm2::*;
using ButtonField = plat::SpeedButton* TForm2::*;
using Handler = void (TForm2::*)();

// The window description: every component in creation (paint) order with what it is created with.
// Places are set by FormCreate.
struct Part {
    std::variant<ImageField, LabelField, EditField, ButtonField> field;
    const char* name;
    const char* text;  // caption, the edit box's text, or the picture's asset name
    plat::Color color = plat::clBlack;
    int width = 0, height = 0;  // a label's size follows its caption
    Handler onClick = nullptr;
};

#define F(member) &TForm2::member, #member

constexpr plat::Color olive = plat::clOlive, silver = plat::clSilver, maroon = plat::clMaroon, white = plat::clWhite;
constexpr const char* designCaption = "Label1";

const Part parts[] = {
    {F(Image1), "vysledky.jpg", plat::clBlack, 300, 450},
    {F(Label1), designCaption, olive},
    {F(Label2), designCaption, silver},
    {F(Label3), designCaption, maroon},
    {F(Label4), designCaption, white},
    {F(Label5), designCaption, white},
    {F(Label6), designCaption, white},
    {F(Label7), designCaption, white},
    {F(Label8), designCaption, white},
    {F(Label9), designCaption, white},
    {F(Label10), designCaption, white},
    {F(Label11), designCaption, white},
    {F(Label12), designCaption, white},
    {F(Label13), designCaption, white},
    {F(Label14), designCaption, white},
    {F(Label15), designCaption, white},
    {F(Label16), designCaption, white},
    {F(Label17), designCaption, maroon},
    {F(Label18), designCaption, silver},
    {F(Label20), designCaption, olive},
    {F(Label21), "Jméno", plat::clBlack},
    {F(Label22), "Prestiž", plat::clBlack},
    {F(Label23), "Level", plat::clBlack},
    {F(Label24), designCaption, olive},
    {F(Label25), designCaption, white},
    {F(Label26), designCaption, silver},
    {F(Label27), designCaption, maroon},
    {F(Label28), designCaption, white},
    {F(Label29), designCaption, white},
    {F(Label30), designCaption, white},
    {F(Label31), designCaption, white},
    {F(Label32), designCaption, white},
    {F(Label33), designCaption, white},
    {F(Label34), designCaption, white},
    {F(Edit1), "lovec", plat::clBlack, 92, 25},
    {F(SpeedButton1), "Uložit", plat::clWindowText, 75, 25, &TForm2::SpeedButton1Click},
    {F(SpeedButton2), "Zavřít", plat::clWindowText, 75, 25, &TForm2::SpeedButton2Click},
};

#undef F

const char* const face = "Monotype Corsiva";

}

TForm2::TForm2(plat::Application& app) : plat::Form(app)
{
    Caption = "Form2";
    Left = 452;
    Top = 148;
    BackgroundColor = plat::clBtnFace;

    for (const Part& p : parts) {
        std::visit(
            [&](auto field) {
                using Field = decltype(field);
                if constexpr (std::is_same_v<Field, ImageField>) {
                    Image* c = add<Image>(p.name);
                    c->Width = p.width;
                    c->Height = p.height;
                    c->Picture = assets::picture(p.text);
                    this->*field = c;
                } else if constexpr (std::is_same_v<Field, LabelField>) {
                    Label* c = add<Label>(p.name);
                    c->Font = plat::Font{face, 19, true, true, p.color};
                    c->Caption = p.text;
                    this->*field = c;
                } else if constexpr (std::is_same_v<Field, EditField>) {
                    plat::Edit* c = add<plat::Edit>(p.name);
                    c->Width = p.width;
                    c->Height = p.height;
                    c->Font = plat::Font{face, 15, false, false, p.color};
                    c->Text = p.text;
                    this->*field = c;
                } else {
                    Button* c = add<Button>(p.name);
                    c->Width = p.width;
                    c->Height = p.height;
                    c->Font = plat::Font{face, 16, false, false, p.color};
                    c->Caption = p.text;
                    Handler h = p.onClick;
                    c->OnClick = [this, h] { (this->*h)(); };
                    this->*field = c;
                }
            },
            p.field);
    }
    OnCreate = [this] { FormCreate(); };
    OnShow = [this] { FormShow(); };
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
    scoreFile.save(Edit1->Text, *gamePrestige_, *gameLevel_);
    scoreFile.loadFirstRows(false, scoreRec, [this](int r) { showRow(r); });
    SpeedButton1->Enabled = false;
}

void TForm2::SpeedButton2Click()
{
    closing = true;
    Close();
    gameWindow_->Close();
}
