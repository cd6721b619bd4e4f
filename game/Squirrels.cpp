#include "game/Unit1.h"

#include "game/Meadow.h"
#include "game/SpriteGroup.h"
#include "platform/Random.h"
#include "platform/Text.h"

void TForm1::pohybV(const Squirrel& s)
{
    Image* const master = s.pictures[0];
    // The wrap looks at the place before this tick's step.
    wrapOnMeadow(master);

    const int32_t direction = s.direction - 1;  // the codes count from 1
    if (direction >= 0 && direction < meadow::directionCount) {
        stepAlong(master, meadow::directions[direction], meadow::squirrelStep);
        for (int i = 0; i < meadow::directionCount; ++i)
            s.pictures[i]->Visible = (i == direction);
    }
    // Code 0 stands unseen and still, but the pictures still follow the master.
    followMaster(s.pictures);
}

void TForm1::killV(const Squirrel& s)
{
    s.pictures[0]->Left = plat::Random(meadow::relocateLeftChoices);
    s.pictures[0]->Top = plat::Random(meadow::relocateTopChoices);
    followMaster(s.pictures);
    gold += meadow::killGold;
    prestige += meadow::killPrestige;
    goldL->Caption = plat::IntToStr(gold);
    prestigeL->Caption = plat::IntToStr(prestige);
}

void TForm1::countDeadSquirrel()
{
    deadSquirrelsL->Caption = plat::IntToStr(plat::StrToInt(deadSquirrelsL->Caption) + 1);
}

// A new direction 1..4 (it may be the old one), and the next turn 999..8998 ms from now.
void TForm1::turnSquirrel(const Squirrel& s)
{
    s.direction = 1 + plat::Random(meadow::directionCount);
    s.turn->Interval = meadow::turnPauseMin + plat::Random(meadow::turnPauseChoices);
}

void TForm1::V1TTimer() { pohybV(squirrel(1)); }
void TForm1::V2TTimer() { pohybV(squirrel(2)); }
void TForm1::V3TTimer() { pohybV(squirrel(3)); }
void TForm1::V4TTimer() { pohybV(squirrel(4)); }
void TForm1::V5TTimer() { pohybV(squirrel(5)); }

void TForm1::V1STTimer() { turnSquirrel(squirrel(1)); }
void TForm1::V2STTimer() { turnSquirrel(squirrel(2)); }
void TForm1::V3STTimer() { turnSquirrel(squirrel(3)); }
void TForm1::V4STTimer() { turnSquirrel(squirrel(4)); }
void TForm1::V5STTimer() { turnSquirrel(squirrel(5)); }
