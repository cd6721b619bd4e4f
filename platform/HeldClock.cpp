/*
 * Follows another clock but leaves out the time spent held, counted in whole milliseconds.
 */
#include "HeldClock.h"

namespace plat {

HeldClock::HeldClock(const Clock& source) : source_(source) { startDays_ = source.startDays(); }

int64_t HeldClock::counterNs() const
{
    return (held() ? heldAtMs_ * 1000000 : source_.counterNs()) - behindMs_ * 1000000;
}

void HeldClock::hold()
{
    if (!held())
        heldAtMs_ = source_.monotonicMs();
}

void HeldClock::release()
{
    if (!held())
        return;
    // Held at 5000 and released at 5300, it falls 300 further behind.
    behindMs_ += source_.monotonicMs() - heldAtMs_;
    heldAtMs_ = -1;
}

}
