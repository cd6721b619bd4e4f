#include "HeldClock.h"

namespace plat {

HeldClock::HeldClock(const Clock& source) : source_(source) { startDays_ = source.startDays(); }

void HeldClock::hold()
{
    if (!held())
        heldAtMs_ = source_.monotonicMs();
}

void HeldClock::release()
{
    if (!held())
        return;
    behindMs_ += source_.monotonicMs() - heldAtMs_;
    heldAtMs_ = -1;
}

}
