#include <iterator>

#include "game/Unit1.h"
#include "game/Meadow.h"
#include "game/SpriteGroup.h"

void TForm1::looseArrow()
{
    ArrowSlot s = arrowSlot(Volnysip());
    s.ticks = 0;
    // A pending slot taken again keeps its countdown: enabling an enabled timer changes nothing.
    s.timer->Enabled = true;
    s.heading = heading;
    --quiver;
}

int TForm1::Volnysip()
{
    for (int k = 1; k < meadow::quiverSize; ++k) {
        ArrowSlot s = arrowSlot(k);
        bool hidden = true;
        for (Image* p : s.pictures)
            hidden = hidden && !p->Visible;
        if (hidden)
            return k;
    }
    return meadow::quiverSize;  // the last slot is taken without looking, even if it is in use
}

namespace {

// Where an arrow stands at its first tick, relative to the hunter's corner, and the edge where it
// stops, for each direction in the game's order; it flies on the slot's picture of that direction.
struct Flight {
    int offsetLeft, offsetTop;
    int edge;
};

constexpr int launch = meadow::arrowLaunchOffset;
constexpr Flight flights[] = {
    {launch, launch, meadow::arrowStopRight},
    {launch, launch, meadow::arrowStopDown},
    {0, launch, meadow::arrowStopLeft},
    {launch, 0, meadow::arrowStopUp},
};
static_assert(std::size(flights) == meadow::directionCount);

}

void TForm1::pohybsipu(const ArrowSlot& slot)
{
    const int32_t ticks = ++slot.ticks;
    const int direction = meadow::directionIndex(slot.heading);
    if (direction < 0)
        return;
    const meadow::Direction& d = meadow::directions[direction];
    const Flight& f = flights[direction];

    Image* arrow = slot.pictures[direction];
    arrow->Visible = true;
    if (ticks == 1) {
        arrow->Left = LV1->Left + f.offsetLeft;
        arrow->Top = LV1->Top + f.offsetTop;
    } else {
        stepAlong(arrow, d, meadow::arrowStep(ticks));
    }
    // Strict: an arrow standing exactly on the edge flies on for one more step.
    plat::Property<int>& along = d.horizontal ? arrow->Left : arrow->Top;
    if (d.sense > 0 ? along > f.edge : along < f.edge) {
        slot.timer->Enabled = false;
        along = f.edge;
    }

    // Every squirrel is tested, also after a stop or an earlier hit in this tick.
    for (int k = 1; k <= meadow::squirrelCount; ++k) {
        const Squirrel s = squirrel(k);
        if (jevS(arrow, s.pictures[0])) {
            killV(s);
            slot.timer->Enabled = false;
            countDeadSquirrel();
        }
    }
}

void TForm1::SipT1Timer() { pohybsipu(arrowSlot(1)); }
void TForm1::SipT2Timer() { pohybsipu(arrowSlot(2)); }
void TForm1::SipT3Timer() { pohybsipu(arrowSlot(3)); }
void TForm1::SipT4Timer() { pohybsipu(arrowSlot(4)); }
void TForm1::SipT5Timer() { pohybsipu(arrowSlot(5)); }
