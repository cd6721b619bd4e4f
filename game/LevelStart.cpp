#include "game/Unit1.h"

#include "game/Meadow.h"
#include "game/SpriteGroup.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Text.h"

void TForm1::placeOnMeadow(Image* picture)
{
    picture->Left = meadow::placeMin + plat::Random(meadow::placeLeftChoices);
    picture->Top = meadow::placeMin + plat::Random(meadow::placeTopChoices);
}

void TForm1::SpeedButton1Click()
{
    ClientHeight = 700;
    ClientWidth = 900;
    quiver = arrowsOwned;
    levelEnd = plat::Now() + meadow::levelLength;
    CasT->Enabled = true;
    LVT->Enabled = true;
    SpeedButton1->Enabled = false;

    placeOnMeadow(V11);
    // Every actor of the roster, in the order the levels add them, is set up anew; squirrel 1 was
    // placed above. A level outside 1..10 adds nothing.
    const int lastRow = (level >= 1 && level <= meadow::lastLevel) ? level : 0;
    for (int row = 1; row <= lastRow; ++row) {
        const meadow::Newcomer added = meadow::addedAt(row);
        if (added.squirrel) {
            Squirrel s = squirrel(added.k);
            s.move->Enabled = true;
            s.turn->Enabled = true;
            if (added.k > 1)
                placeOnMeadow(s.pictures[0]);
        } else {
            Tree t = tree(added.k);
            t.schedule->Enabled = true;
            t.animation->Enabled = true;
            placeOnMeadow(t.pictures[0]);
            followMaster(t.pictures);
            t.pictures[0]->Visible = true;
        }
    }

    // Every tree master counts, in play or not; those not in play lie off the meadow.
    auto onTree = [this] {
        for (Image* t : {Strom11, Strom21, Strom31, Strom41, Strom51})
            if (jevS(LV1, t))
                return true;
        return false;
    };
    do {
        plat::Randomize();
        placeOnMeadow(LV1);
    } while (onTree());
    followMaster(hunterPictures());

    LevelL->Caption = plat::IntToStr(level);
    SpeedButton2->Enabled = false;
    SpeedButton3->Enabled = false;
    SpeedButton4->Enabled = false;
    maxLives = meadow::lifeCap(plat::StrToInt(deadSquirrelsL->Caption));
}
