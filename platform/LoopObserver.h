#pragma once
#include <cstdint>

namespace plat {

struct Event;
class Timer;

// Watches what the event loop hands to the program, in the order the program sees it. A normal
// run has none; the headless driver installs one, and so may whatever records a run.
class LoopObserver {
public:
    // What an observer is told of; the loop tells each only what it watches, and walks no list
    // of observers that nobody is on.
    enum Watch : unsigned { Loops = 1, Events = 2, Ticks = 4, Everything = Loops | Events | Ticks };

    explicit LoopObserver(unsigned watches = Everything) : watches_(watches) {}
    virtual ~LoopObserver() = default;
    unsigned watches() const { return watches_; }

    // A loop starts (bounded: it never waits past a given time) or ends; nested loops nest.
    virtual void loopEntered(bool /*bounded*/) {}
    virtual void loopLeft() {}
    // An event is about to be handled: input (also input that a modal showing then refuses), an
    // expose, a close request, a posted call.
    virtual void eventTaken(const Event& /*event*/) {}
    // A timer's tick is about to be handled; dueMs is the point of its grid that the tick stands for.
    virtual void timerTicks(const Timer& /*timer*/, int64_t /*dueMs*/) {}

private:
    unsigned watches_;
};

}
