#include "game/Unit1.h"
#include "game/Meadow.h"
#include "platform/Random.h"
#include "platform/Text.h"

// Each button opens at its price while its cap allows, so the shop never takes gold below zero.
void TForm1::enabledKT()
{
    SpeedButton2->Enabled = false;
    SpeedButton3->Enabled = false;
    SpeedButton4->Enabled = false;
    if (gold >= meadow::arrowPrice && arrowsOwned < meadow::quiverSize)
        SpeedButton2->Enabled = true;
    if (gold >= meadow::ointmentPrice && lives < maxLives)
        SpeedButton3->Enabled = true;
    if (gold >= meadow::giveAwayPrice)
        SpeedButton4->Enabled = true;
}

namespace {

// Every purchase, once its goods are counted: the price is paid, the buttons are judged again, and
// the goods' label and the gold's show the new values.
void pay(TForm1& f, int price, plat::Label* goods, int32_t value)
{
    f.gold -= price;
    f.enabledKT();
    goods->Caption = plat::IntToStr(value);
    f.goldL->Caption = plat::IntToStr(f.gold);
}

}

// A bought arrow reaches the quiver at the next level start.
void TForm1::SpeedButton2Click()
{
    arrowsOwned += 1;
    pay(*this, meadow::arrowPrice, SipyL, arrowsOwned);
}

void TForm1::SpeedButton3Click()
{
    lives += 1;
    pay(*this, meadow::ointmentPrice, livesL, lives);
}

void TForm1::SpeedButton4Click()
{
    plat::Randomize();
    prestige += meadow::giveAwayPrestigeMin + plat::Random(meadow::giveAwayPrestigeChoices);
    pay(*this, meadow::giveAwayPrice, prestigeL, prestige);
}
