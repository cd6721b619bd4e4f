#include "game/Unit1.h"

#include "platform/Random.h"
#include "platform/Text.h"

void TForm1::pohybV(Image* master, Image* down, Image* left, Image* up, int32_t direction)
{
    // The wrap looks at the place before this tick's step.
    if (master->Left < -15)
        master->Left = 580;
    if (master->Left > 580)
        master->Left = -15;
    if (master->Top < -15)
        master->Top = 485;
    if (master->Top > 485)
        master->Top = -15;

    Image* const pictures[4] = {master, down, left, up};
    if (direction >= 1 && direction <= 4) {
        switch (direction) {
        case 1: master->Left += 5; break;
        case 2: master->Top += 5; break;
        case 3: master->Left -= 5; break;
        case 4: master->Top -= 5; break;
        }
        for (int i = 0; i < 4; ++i)
            pictures[i]->Visible = (i == direction - 1);
    }
    // Code 0 stands unseen and still, but the pictures still follow the master.
    for (Image* p : {down, left, up}) {
        p->Left = master->Left;
        p->Top = master->Top;
    }
}

void TForm1::killV(Image* master, Image* second, Image* third, Image* fourth)
{
    master->Left = plat::Random(599);
    master->Top = plat::Random(499);
    for (Image* p : {second, third, fourth}) {
        p->Left = master->Left;
        p->Top = master->Top;
    }
    gold += 5;
    prestige += 100;
    Label10->Caption = plat::IntToStr(gold);
    Label8->Caption = plat::IntToStr(prestige);
}

void TForm1::countDeadSquirrel()
{
    Label1->Caption = plat::IntToStr(plat::StrToInt(Label1->Caption) + 1);
}

void TForm1::turnSquirrel(int32_t& direction, Timer* turnTimer)
{
    direction = 1 + plat::Random(4);
    turnTimer->Interval = 999 + plat::Random(8000);
}

void TForm1::V1TTimer() { pohybV(V11, V12, V13, V14, squirrelDir1); }
void TForm1::V2TTimer() { pohybV(V21, V22, V23, V24, squirrelDir2); }
void TForm1::V3TTimer() { pohybV(V31, V32, V33, V34, squirrelDir3); }
void TForm1::V4TTimer() { pohybV(V41, V42, V43, V44, squirrelDir4); }
void TForm1::V5TTimer() { pohybV(V51, V52, V53, V54, squirrelDir5); }

void TForm1::V1STTimer() { turnSquirrel(squirrelDir1, V1ST); }
void TForm1::V2STTimer() { turnSquirrel(squirrelDir2, V2ST); }
void TForm1::V3STTimer() { turnSquirrel(squirrelDir3, V3ST); }
void TForm1::V4STTimer() { turnSquirrel(squirrelDir4, V4ST); }
void TForm1::V5STTimer() { turnSquirrel(squirrelDir5, V5ST); }
