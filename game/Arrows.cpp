#include "game/Unit1.h"

#include "game/Meadow.h"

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
    for (int k = 1; k <= 4; ++k) {
        ArrowSlot s = arrowSlot(k);
        bool hidden = true;
        for (Image* p : s.pictures)
            hidden = hidden && !p->Visible;
        if (hidden)
            return k;
    }
    return 5;  // taken without looking, even if it is in use
}

namespace {

// How an arrow flies in each direction: its picture, its place at the first tick relative to the
// hunter, the axis and sense of its flight, and the edge where it stops.
struct Flight {
    char key;  // the arrow's direction key
    int picture;  // right, down, left, up
    int offsetLeft, offsetTop;
    bool horizontal;
    int sense;
    int edge;
};

constexpr Flight flights[] = {
    {'D', 0, 17, 17, true, +1, meadow::arrowStopRight},
    {'S', 1, 17, 17, false, +1, meadow::arrowStopDown},
    {'A', 2, 0, 17, true, -1, meadow::arrowStopLeft},
    {'W', 3, 17, 0, false, -1, meadow::arrowStopUp},
};

}

void TForm1::pohybsipu(const ArrowSlot& slot)
{
    const int32_t ticks = ++slot.ticks;
    const Flight* f = nullptr;
    for (const Flight& candidate : flights)
        if (candidate.key == slot.heading)
            f = &candidate;
    if (!f)
        return;

    Image* arrow = slot.pictures[f->picture];
    arrow->Visible = true;
    plat::Property<int>& along = f->horizontal ? arrow->Left : arrow->Top;
    if (ticks == 1) {
        arrow->Left = LV1->Left + f->offsetLeft;
        arrow->Top = LV1->Top + f->offsetTop;
    } else {
        along += f->sense * (30 - ticks % 5);
    }
    // Strict: an arrow standing exactly on the edge flies on for one more step.
    if (f->sense > 0 ? along > f->edge : along < f->edge) {
        slot.timer->Enabled = false;
        along = f->edge;
    }

    // Every squirrel is tested, also after a stop or an earlier hit in this tick.
    for (int k = 1; k <= 5; ++k) {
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
