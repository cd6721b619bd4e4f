#include <cmath>
#include <cstdlib>

#include "game/Unit1.h"
#include "game/Meadow.h"
#include "game/SpriteGroup.h"
#include "platform/Random.h"

TForm1::Tree TForm1::makeTree(int k)
{
    switch (k) {
    case 1:
        return {{Strom11, Strom12, Strom13}, {Siska11, Siska12, Siska13, Siska14}, StromST1, StromT1, SiskaT1,
                treeStep1, coneFrame1, coneTicks1, coneStepX1, coneStepY1};
    case 2:
        return {{Strom21, Strom22, Strom23}, {Siska21, Siska22, Siska23, Siska24}, StromST2, StromT2, SiskaT2,
                treeStep2, coneFrame2, coneTicks2, coneStepX2, coneStepY2};
    case 3:
        return {{Strom31, Strom32, Strom33}, {Siska31, Siska32, Siska33, Siska34}, StromST3, StromT3, SiskaT3,
                treeStep3, coneFrame3, coneTicks3, coneStepX3, coneStepY3};
    case 4:
        return {{Strom41, Strom42, Strom43}, {Siska41, Siska42, Siska43, Siska44}, StromST4, StromT4, SiskaT4,
                treeStep4, coneFrame4, coneTicks4, coneStepX4, coneStepY4};
    default:
        return {{Strom51, Strom52, Strom53}, {Siska51, Siska52, Siska53, Siska54}, StromST5, StromT5, SiskaT5,
                treeStep5, coneFrame5, coneTicks5, coneStepX5, coneStepY5};
    }
}

// The throw scheduler: a new random pause, or a look again in a second while the cone is in the
// air. Enabling a running animation timer keeps its rhythm.
void TForm1::scheduleThrow(const Tree& t)
{
    t.schedule->Interval = meadow::throwPauseMin + plat::Random(meadow::throwPauseChoices);
    if (t.flight->Enabled) {
        t.schedule->Interval = meadow::throwLookAgain;
        return;
    }
    t.animation->Enabled = true;
    t.ticks = 1;
    t.step = 1;
}

void TForm1::animateTree(const Tree& t)
{
    // The cone leaves from the tree's top-left corner; its other frames follow at the first flight tick.
    if (t.step == meadow::releaseStep) {
        t.cone[0]->Left = t.pictures[0]->Left;
        t.cone[0]->Top = t.pictures[0]->Top;
    }
    pohybstromu(t.pictures[0], t.pictures[1], t.pictures[2], t.flight, t.animation, t.step);
    t.step += 1;
}

void TForm1::flyCone(const Tree& t)
{
    Otacenisisky(t.cone[0], t.cone[1], t.cone[2], t.cone[3], t.frame);
    t.frame += 1;
    if (t.frame > meadow::coneFrames)
        t.frame = 1;
    // The course is aimed once, at the first tick after the scheduler's reset.
    if (t.ticks == 1) {
        t.stepY = smerx(t.cone[0]);
        t.stepX = smery(t.cone[0]);
    }
    Pohybsisek(t.cone[0], t.flight, t.stepX, t.stepY);
    t.ticks += 1;
    followMaster(t.cone);
}

void TForm1::pohybstromu(Image* plain, Image* peeking, Image* throwing, Timer* coneTimer, Timer* animationTimer,
                         int32_t step)
{
    // Step 0, before a tree's first throw, and every step after the last one do nothing.
    if (step < 1 || step > meadow::lastThrowStep)
        return;
    // Each step hides one picture and then shows one: peek, throw, peek, hide.
    struct Change {
        Image* hide;
        Image* show;
    };
    const Change changes[] = {{plain, peeking}, {peeking, throwing}, {throwing, peeking}, {peeking, plain}};
    changes[step - 1].hide->Visible = false;
    changes[step - 1].show->Visible = true;
    if (step == meadow::releaseStep)
        coneTimer->Enabled = true;
    if (step == meadow::lastThrowStep)
        animationTimer->Enabled = false;
}

void TForm1::Otacenisisky(Image* f1, Image* f2, Image* f3, Image* f4, int32_t frame)
{
    // Frame 0: a cone that never flew shows nothing on its first tick.
    if (frame < 1 || frame > meadow::coneFrames)
        return;
    // The frame is shown, then the one before it hidden; before the first comes the last.
    Image* const frames[] = {f1, f2, f3, f4};
    frames[frame - 1]->Visible = true;
    frames[frame == 1 ? meadow::coneFrames - 1 : frame - 2]->Visible = false;
}

namespace {

// One axis of a cone's aim at the hunter's top-left corner, from the cone's offset d from him on
// this axis and `other` on the other one: the cone's speed times |d| over the distance, positive
// where the hunter lies further along the axis. The squares are integers, the root and the
// quotient floating point, truncated toward zero.
int32_t aimComponent(int32_t d, int32_t other)
{
    if (d == 0)
        return 0;
    const int32_t v = static_cast<int32_t>(meadow::coneSpeed * std::abs(d) /
                                           std::sqrt(static_cast<double>(d * d + other * other)));
    return d < 0 ? v : -v;
}

}

// smerx gives the vertical step, smery the horizontal one.
int32_t TForm1::smerx(const Image* cone) { return aimComponent(cone->Top - LV1->Top, cone->Left - LV1->Left); }

int32_t TForm1::smery(const Image* cone) { return aimComponent(cone->Left - LV1->Left, cone->Top - LV1->Top); }

void TForm1::Pohybsisek(Image* cone, Timer* coneTimer, int32_t stepX, int32_t stepY)
{
    cone->Left += stepX;
    cone->Top += stepY;
    if (jevS(LV1, cone))
        provereninakillLS(cone);
    // A hit does not stop the cone; only leaving the meadow by more than its margin does.
    if (cone->Top < -meadow::coneMargin || cone->Top > meadow::height + meadow::coneMargin ||
        cone->Left < -meadow::coneMargin || cone->Left > meadow::width + meadow::coneMargin)
        coneTimer->Enabled = false;
}

void TForm1::provereninakillLS(Image* cone)
{
    if (jev(LV1, cone) && !blikT->Enabled)
        hurt();
}

void TForm1::StromST1Timer() { scheduleThrow(tree(1)); }
void TForm1::StromST2Timer() { scheduleThrow(tree(2)); }
void TForm1::StromST3Timer() { scheduleThrow(tree(3)); }
void TForm1::StromST4Timer() { scheduleThrow(tree(4)); }
void TForm1::StromST5Timer() { scheduleThrow(tree(5)); }
void TForm1::StromT1Timer() { animateTree(tree(1)); }
void TForm1::StromT2Timer() { animateTree(tree(2)); }
void TForm1::StromT3Timer() { animateTree(tree(3)); }
void TForm1::StromT4Timer() { animateTree(tree(4)); }
void TForm1::StromT5Timer() { animateTree(tree(5)); }
void TForm1::SiskaT1Timer() { flyCone(tree(1)); }
void TForm1::SiskaT2Timer() { flyCone(tree(2)); }
void TForm1::SiskaT3Timer() { flyCone(tree(3)); }
void TForm1::SiskaT4Timer() { flyCone(tree(4)); }
void TForm1::SiskaT5Timer() { flyCone(tree(5)); }
