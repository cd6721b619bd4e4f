#include "game/Unit1.h"

#include "game/Meadow.h"
#include "game/SpriteGroup.h"
#include "platform/Text.h"

namespace {

char upper(char32_t c)
{
    return (c >= U'a' && c <= U'z') ? static_cast<char>(c - U'a' + U'A') : static_cast<char>(c);
}

}

TForm1::Image* TForm1::shownHunterPicture() const
{
    const int bow = weapon == 'M' ? 0 : meadow::directionCount;
    // The heading holds one of the four keys; anything else would show the up picture.
    const int direction = meadow::directionIndex(heading);
    return hunterPicture(bow + (direction >= 0 ? direction : meadow::directionIndex('W')));
}

void TForm1::FormKeyPress(char32_t& key)
{
    // Characters beyond ASCII can never be one of the game's letters.
    if (key > 0x7F)
        return;
    const char k = upper(key);
    if (k == 'P') {
        togglePause();
        return;
    }
    if (paused)
        return;  // nothing moves while the level stands
    if (k == 'F') {
        weapon = upper(static_cast<unsigned char>(weapon)) == 'M' ? 'L' : 'M';
        return;
    }
    if (meadow::directionIndex(k) >= 0)
        heading = k;
    else if (k == 'E' && upper(static_cast<unsigned char>(weapon)) == 'L' && quiver > 0)
        looseArrow();
}

void TForm1::LVTTimer()
{
    SipyL->Caption = plat::IntToStr(quiver);

    // The hunter wraps before he steps.
    wrapOnMeadow(LV1);

    const int direction = meadow::directionIndex(heading);
    if (direction >= 0)
        stepAlong(LV1, meadow::directions[direction], meadow::hunterStep);

    const std::array<Image*, 8> pictures = hunterPictures();
    followMaster(pictures);

    Image* shown = shownHunterPicture();
    for (Image* p : pictures)
        p->Visible = p == shown;

    // The groups in the game's numbering 1..5, straight from where they are kept: this runs every
    // step of the hunter.
    for (const Squirrel& s : squirrels_)
        provereninakillV(s);
    for (const ArrowSlot& slot : arrowSlots_)
        vzitisipu(slot);
    provereninakillL(Strom11, Strom21, Strom31, Strom41, Strom51);
}

void TForm1::provereninakillV(const Squirrel& s)
{
    if (!jev(LV1, s.pictures[0]))
        return;
    // Only the sword pictures count; the blink never hides them during this tick.
    if (LV1->Visible || LV2->Visible || LV3->Visible || LV4->Visible) {
        countDeadSquirrel();
        killV(s);
    } else {
        hurt();
    }
}

void TForm1::provereninakillL(Image* t1, Image* t2, Image* t3, Image* t4, Image* t5)
{
    for (Image* t : {t1, t2, t3, t4, t5})
        if (jev(LV1, t)) {
            hurt();
            return;
        }
}

void TForm1::vzitisipu(const ArrowSlot& slot)
{
    // The overlap reads only geometry, so the cheap tests go first: most arrows lie hidden.
    for (Image* p : slot.pictures)
        if (p->Visible && !slot.timer->Enabled && jevS(p, LV1)) {
            p->Visible = false;
            ++quiver;
        }
}

void TForm1::hurt()
{
    if (blikT->Enabled)
        return;
    --lives;
    livesL->Caption = plat::IntToStr(lives);
    blikT->Enabled = true;
    blinkTicks = 0;
}

void TForm1::blikTTimer()
{
    ++blinkTicks;
    Image* p = shownHunterPicture();
    p->Visible = !p->Visible;
    if (blinkTicks >= meadow::blinkLength)
        blikT->Enabled = false;
}
