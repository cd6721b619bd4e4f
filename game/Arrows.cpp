#include "game/Unit1.h"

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
    char heading;
    int picture;  // right, down, left, up
    int offsetLeft, offsetTop;
    bool horizontal;
    int sense;
    int edge;
};

constexpr Flight flights[] = {
    {'D', 0, 17, 17, true, +1, 585},
    {'S', 1, 17, 17, false, +1, 485},
    {'A', 2, 0, 17, true, -1, 0},
    {'W', 3, 17, 0, false, -1, 0},
};

}

void TForm1::pohybsipu(Image* right, Image* down, Image* left, Image* up, char heading, int32_t ticks, Timer* timer)
{
    const Flight* f = nullptr;
    for (const Flight& candidate : flights)
        if (candidate.heading == heading)
            f = &candidate;
    if (!f)
        return;

    Image* const pictures[4] = {right, down, left, up};
    Image* arrow = pictures[f->picture];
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
        timer->Enabled = false;
        along = f->edge;
    }

    // Every squirrel is tested, also after a stop or an earlier hit in this tick.
    for (int k = 1; k <= 5; ++k) {
        Squirrel s = squirrel(k);
        if (jevS(arrow, s.pictures[0])) {
            killV(s.pictures[0], s.pictures[1], s.pictures[2], s.pictures[3]);
            timer->Enabled = false;
            countDeadSquirrel();
        }
    }
}

void TForm1::SipT1Timer() { pohybsipu(Sip1, Sip2, Sip3, Sip4, arrowHeading1, ++arrowTicks1, SipT1); }
void TForm1::SipT2Timer() { pohybsipu(Sip11, Sip12, Sip13, Sip14, arrowHeading2, ++arrowTicks2, SipT2); }
void TForm1::SipT3Timer() { pohybsipu(Sip21, Sip22, Sip23, Sip24, arrowHeading3, ++arrowTicks3, SipT3); }
void TForm1::SipT4Timer() { pohybsipu(Sip31, Sip32, Sip33, Sip34, arrowHeading4, ++arrowTicks4, SipT4); }
void TForm1::SipT5Timer() { pohybsipu(Sip41, Sip42, Sip43, Sip44, arrowHeading5, ++arrowTicks5, SipT5); }
