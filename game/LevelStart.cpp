#include "game/Unit1.h"

#include "game/Meadow.h"
#include "game/SpriteGroup.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Text.h"

void TForm1::placeOnMeadow(Image* picture)
{
    picture->Left = 1 + plat::Random(meadow::placeLeftChoices);
    picture->Top = 1 + plat::Random(meadow::placeTopChoices);
}

void TForm1::SpeedButton1Click()
{
    ClientHeight = 700;
    ClientWidth = 900;
    quiver = arrowsOwned;
    levelEnd = plat::Now() + 1.0 / 1440;
    CasT->Enabled = true;
    LVT->Enabled = true;
    SpeedButton1->Enabled = false;

    placeOnMeadow(V11);
    // The roster grows by one actor a level: odd levels add squirrel (level + 1) / 2, even ones
    // tree level / 2. A level outside 1..10 adds nothing.
    const int lastRow = (level >= 1 && level <= 10) ? level : 0;
    for (int row = 1; row <= lastRow; ++row) {
        if (row % 2 == 1) {
            Squirrel s = squirrel((row + 1) / 2);
            s.move->Enabled = true;
            s.turn->Enabled = true;
            if (row > 1)
                placeOnMeadow(s.pictures[0]);
        } else {
            Tree t = tree(row / 2);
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
    maxLives = plat::StrToInt(deadSquirrelsL->Caption) / 50 + 3;
}
