#include <cstdint>
#include <string>

#include "game/Unit1.h"
#include "game/Meadow.h"
#include "platform/Clock.h"
#include "platform/TimeOfDay.h"
#include "platform/Text.h"

namespace {

// The time left, as the clock shows it.
std::string clockText(double r)
{
    const int64_t hundredthsLeft = static_cast<int64_t>(r * 24 * 3600 * 100);
    const int64_t h = hundredthsLeft % 100;
    std::string text = plat::formatTimeOfDay(r);
    // Written digit by digit while time is left: the same two digits as the padded number.
    if (h >= 0) {
        const char tail[] = {'.', static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10)};
        text.append(tail, sizeof tail);
        return text;
    }
    text += '.';
    std::string hundredths = plat::IntToStr(h);
    if (plat::utf8Length(hundredths) < 2)
        hundredths = "0" + hundredths;
    return text + hundredths;
}

}

void TForm1::CasTTimer()
{
    const double r = levelEnd - plat::Now();
    CasL->Caption = clockText(r);

    // Lives before time: a last life lost in the tick the time runs out ends the game once.
    if (lives <= 0) {
        vysledkovalistina();
        return;
    }
    if (levelEnd - plat::Now() > 0)
        return;

    // The level rises before anything stops; after level 10 the game ends inside the level end,
    // and the remaining steps then run on the reset game.
    level += 1;
    if (level > meadow::lastLevel) {
        level = meadow::lastLevel;
        vysledkovalistina();
    }
    CasT->Enabled = false;
    SpeedButton1->Enabled = true;
    stopAndHide();
    CasL->Caption = "00:00:00:00";
    enabledKT();
}

void TForm1::stopAndHide()
{
    LVT->Enabled = false;
    for (int k = 1; k <= 5; ++k) {
        Squirrel s = squirrel(k);
        s.move->Enabled = false;
        s.turn->Enabled = false;
    }
    for (int k = 1; k <= 5; ++k) {
        Tree t = tree(k);
        t.schedule->Enabled = false;
        t.animation->Enabled = false;
    }

    for (Image* p : {LV1, LV1L, LV2, LV2L, LV3, LV3L, LV4, LV4L})
        p->Visible = false;
    for (int k = 1; k <= 5; ++k)
        for (Image* p : squirrel(k).pictures)
            p->Visible = false;
    for (int k = 1; k <= 5; ++k)
        for (Image* p : tree(k).pictures)
            p->Visible = false;
    for (int k = 1; k <= 5; ++k)
        for (Image* p : arrowSlot(k).pictures)
            p->Visible = false;
    for (int k = 1; k <= 5; ++k)
        arrowSlot(k).timer->Enabled = false;

    for (int k = 1; k <= 5; ++k)
        for (Image* p : tree(k).cone)
            p->Visible = false;
    for (int k = 1; k <= 5; ++k)
        tree(k).flight->Enabled = false;
}

void TForm1::vysledkovalistina()
{
    CasT->Enabled = false;
    stopAndHide();
    CasL->Caption = "00:00:00:00";

    // The results window reads the finished game's level and prestige, so it comes before the reset.
    Form2->showResults(*this);

    setFreshGame();
    SpeedButton1->Enabled = true;
    deadSquirrelsL->Caption = "0";
    SipyL->Caption = plat::IntToStr(arrowsOwned);
    livesL->Caption = plat::IntToStr(lives);
    goldL->Caption = plat::IntToStr(gold);
    prestigeL->Caption = plat::IntToStr(prestige);

    // The overlap tests ignore visibility, so actors out of play must lie off the meadow.
    for (int k = 1; k <= 5; ++k)
        for (Image* p : tree(k).pictures)
            p->Left = meadow::parkedLeft;
    for (int k = 1; k <= 5; ++k)
        for (Image* p : squirrel(k).pictures)
            p->Left = meadow::parkedLeft;
}

void TForm1::FormCloseQuery(bool& /*CanClose*/)
{
    // A paused level ends as a running one does: the blink goes on past the game over.
    if (paused)
        togglePause();
    // The results window's own close button asked for this close; the results were shown already.
    if (!Form2->closedTheGame())
        vysledkovalistina();
}

TForm1::Score TForm1::score() const { return {prestige, level}; }

// A stored score is spent at once, while the results window is still open.
void TForm1::scoreStored()
{
    prestige = 0;
    level = 1;
}

void TForm1::closeGameWindow() { Close(); }
