#include "results/Unit2.h"

TForm2::TForm2(plat::Application& app) : plat::Form(app)
{
    Caption = "Form2";
    Left = 452;
    Top = 148;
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
    ClientHeight = 450;
    ClientWidth = 300;
}

void TForm2::FormShow() {}
