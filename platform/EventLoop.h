#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "Backend.h"
#include "HeldClock.h"
#include "TimerQueue.h"

namespace plat {

class LoopObserver;
class Timer;

// What a loop hands its work to: the application, which knows the windows.
class LoopClient {
public:
    // One event, a posted call included; the client guards its handlers.
    virtual void handle(const Event& event) = 0;
    // One tick of a timer.
    virtual void tick(Timer& timer) = 0;
    // After each pass: whatever is to be painted. Never asked where the backend paints forms only
    // when asked.
    virtual void repaint() = 0;

protected:
    ~LoopClient() = default;
};

// The one event loop of an application: it waits on the backend for events and the timers'
// deadlines, hands each event and each tick to the client, and runs nested inside a handler
// when a modal showing needs it.
class EventLoop : private TimerQueue::Receiver {
public:
    EventLoop(Backend& backend, LoopClient& client);
    EventLoop(const EventLoop&) = delete;

    // The ticking timers. Every member of this queue is a Timer.
    TimerQueue& timers() { return timers_; }
    // The timers count on the backend's clock less every hold: while held, nothing falls due.
    const HeldClock& clock() const { return clock_; }
    void holdTimers() { clock_.hold(); }
    void releaseTimers() { clock_.release(); }
    // When the next tick falls due on the backend's clock (-1: none ticks, or the timers are held).
    int64_t nextDeadline() const;

    // Runs fn as an event of whatever loop runs next, after the events already waiting in this
    // queue and before the loop waits again.
    void post(std::function<void()> fn);
    // Handles events and due timers until done() holds.
    void run(const std::function<bool()>& done);
    // Handles events and timers until the clock has reached untilMs and nothing more is due by
    // then. It never waits past untilMs (the headless clock jumps to each due time).
    void runUntil(int64_t untilMs);

    // Observers are told, in the order they came, what each loop hands over.
    void addObserver(LoopObserver& observer);
    void removeObserver(LoopObserver& observer);

private:
    bool pass(int64_t limitMs);
    void handOverPosted();
    void handOver(const Event& e);
    // Kept out of line: inlined, its walk makes every tick save and restore its registers.
    [[gnu::noinline]] void tellTick(const Timer& timer, int64_t dueMs) const;
    void tick(TimerQueue::Member& member, int64_t dueMs) override;
    template <class F>
    static void tell(const std::vector<LoopObserver*>& observers, const F& f);

    Backend& backend_;
    LoopClient& client_;
    const bool repaints_;  // the backend's answer, asked once
    HeldClock clock_;
    TimerQueue timers_;
    std::deque<std::function<void()>> posted_;
    Event waiting_;  // what the backend's wait fills
    // The observers of each kind, in the order they came.
    std::vector<LoopObserver*> loopWatchers_, eventWatchers_, tickWatchers_;
};

}
