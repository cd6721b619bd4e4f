#include "EventLoop.h"

#include <algorithm>

#include "Backend.h"
#include "LoopObserver.h"
#include "ScopeExit.h"
#include "Timer.h"

namespace plat {

EventLoop::EventLoop(Backend& backend, LoopClient& client)
    : backend_(backend), client_(client), timers_(backend, backend.groupsNearTicks())
{
}

void EventLoop::tick(TimerQueue::Member& member, int64_t dueMs)
{
    Timer& timer = static_cast<Timer&>(member);  // only timers join this queue
    tell([&](LoopObserver& o) { o.timerTicks(timer, dueMs); });
    client_.tick(timer);
}

template <class F>
void EventLoop::tell(const F& f) const
{
    for (LoopObserver* o : observers_)
        f(*o);
}

void EventLoop::addObserver(LoopObserver& observer) { observers_.push_back(&observer); }

void EventLoop::removeObserver(LoopObserver& observer) { std::erase(observers_, &observer); }

void EventLoop::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

// One pass of the loop: take a posted function, else wait for one event or the next deadline
// (never past limitMs when it is given); handle it, deliver what is due, repaint. Returns whether
// an event came.
bool EventLoop::pass(int64_t limitMs)
{
    Event e;
    bool got = true;
    if (!posted_.empty()) {
        e.kind = Event::Kind::Call;
        e.call = std::move(posted_.front());
        posted_.pop_front();
    } else {
        int64_t deadline = timers_.nextDueMs();
        if (limitMs >= 0 && (deadline < 0 || deadline > limitMs))
            deadline = limitMs;
        got = backend_.waitEvent(e, deadline);
    }
    if (got) {
        tell([&](LoopObserver& o) { o.eventTaken(e); });
        client_.handle(e);
    }
    timers_.deliver(*this);
    client_.repaint();
    return got;
}

void EventLoop::run(const std::function<bool()>& done)
{
    tell([](LoopObserver& o) { o.loopEntered(false); });
    ScopeExit leave([this] { tell([](LoopObserver& o) { o.loopLeft(); }); });
    while (!done())
        pass(-1);
}

void EventLoop::runUntil(int64_t untilMs)
{
    tell([](LoopObserver& o) { o.loopEntered(true); });
    ScopeExit leave([this] { tell([](LoopObserver& o) { o.loopLeft(); }); });
    for (;;) {
        const bool got = pass(untilMs);
        if (got)
            continue;
        const int64_t now = backend_.monotonicMs();
        const int64_t next = timers_.nextDueMs();
        if (now >= untilMs && (next < 0 || next > now))
            break;
    }
}

}
