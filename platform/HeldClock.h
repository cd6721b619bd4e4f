#pragma once
#include <cstdint>

#include "Clock.h"

namespace plat {

// A clock that can be held: it stands still while held and, released, goes on from the moment it
// stood at, so that it runs behind the clock it follows by every hold so far. The timers count on
// it, and Now() reads it: a hold stops every timer where it is and the date-time with them.
class HeldClock final : public Clock {
public:
    explicit HeldClock(const Clock& source);

    // Read at every delivery and every tick: inline, so that a reader that knows it holds this
    // clock pays one virtual call, the followed clock's.
    int64_t monotonicMs() const override { return (held() ? heldAtMs_ : source_.monotonicMs()) - behindMs_; }
    // While held, the counter stands on the whole millisecond of the hold: it never runs backwards
    // across a release, which counts whole milliseconds too. Out of line: inlined, the compiler
    // guesses the followed clock's type, and every date-time read pays for the guess.
    int64_t counterNs() const override;

    // Holding a held clock, or releasing one that runs, changes nothing.
    void hold();
    void release();
    bool held() const { return heldAtMs_ >= 0; }

    // A moment of this clock as the followed clock will show it, unless a hold comes first.
    int64_t sourceMs(int64_t ms) const { return ms + behindMs_; }
    // How far it runs behind, by the holds that ended.
    int64_t behindNs() const { return behindMs_ * 1000000; }

private:
    const Clock& source_;
    int64_t behindMs_ = 0;
    int64_t heldAtMs_ = -1;  // the followed clock's moment of the hold (-1: not held)
};

}
