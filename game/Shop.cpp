#include "game/Unit1.h"
#include "platform/Random.h"
#include "platform/Text.h"

// Each price equals the gold that opens its button, so the shop never takes gold below zero.
void TForm1::enabledKT()
{
    SpeedButton2->Enabled = false;
    SpeedButton3->Enabled = false;
    SpeedButton4->Enabled = false;
    if (gold >= 100) {
        if (arrowsOwned < 5)
            SpeedButton2->Enabled = true;
        if (lives < maxLives)
            SpeedButton3->Enabled = true;
        SpeedButton4->Enabled = true;
    } else if (gold >= 50) {
        if (arrowsOwned < 5)
            SpeedButton2->Enabled = true;
        SpeedButton4->Enabled = true;
    } else if (gold >= 25) {
        if (arrowsOwned < 5)
            SpeedButton2->Enabled = true;
    }
}

// A bought arrow reaches the quiver at the next level start.
void TForm1::SpeedButton2Click()
{
    arrowsOwned += 1;
    gold -= 25;
    enabledKT();
    SipyL->Caption = plat::IntToStr(arrowsOwned);
    goldL->Caption = plat::IntToStr(gold);
}

void TForm1::SpeedButton3Click()
{
    lives += 1;
    gold -= 100;
    enabledKT();
    livesL->Caption = plat::IntToStr(lives);
    goldL->Caption = plat::IntToStr(gold);
}

void TForm1::SpeedButton4Click()
{
    plat::Randomize();
    prestige += 1 + plat::Random(49);
    gold -= 50;
    enabledKT();
    prestigeL->Caption = plat::IntToStr(prestige);
    goldL->Caption = plat::IntToStr(gold);
}
