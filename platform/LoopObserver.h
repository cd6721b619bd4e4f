#pragma once
#include <cstdint>

namespace plat {

struct Event;
class Timer;

// Watches what the event loop hands to the program, in the order the program sees it. A normal
// run has none; the headless driver installs one, and so may whatever records a run.
class LoopObserver {
public:
    virtual ~LoopObserver() = default;

    // A loop starts (bounded: it never waits past a given time) or ends; nested loops nest.
    virtual void loopEntered(bool /*bounded*/) {}
    virtual void loopLeft() {}
    // An event is about to be handled: input (also input that a modal showing then refuses), an
    // expose, a close request, a posted call.
    virtual void eventTaken(const Event& /*event*/) {}
    // A timer's tick is about to be handled; dueMs is the point of its grid that the tick stands for.
    virtual void timerTicks(const Timer& /*timer*/, int64_t /*dueMs*/) {}
};

}
