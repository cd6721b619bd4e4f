#include "game/Unit1.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/Text.h"

// Left in 1..559 and top in 1..459: a 40 x 40 picture lies wholly on the meadow.
void TForm1::placeOnMeadow(Image* picture)
{
    picture->Left = 1 + plat::Random(559);
    picture->Top = 1 + plat::Random(459);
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
            for (Image* p : {t.pictures[1], t.pictures[2]}) {
                p->Left = t.pictures[0]->Left;
                p->Top = t.pictures[0]->Top;
            }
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
    for (int i = 1; i < 8; ++i) {
        hunterPicture(i)->Left = LV1->Left;
        hunterPicture(i)->Top = LV1->Top;
    }

    LevelL->Caption = plat::IntToStr(level);
    SpeedButton2->Enabled = false;
    SpeedButton3->Enabled = false;
    SpeedButton4->Enabled = false;
    maxLives = plat::StrToInt(Label1->Caption) / 50 + 3;
}
