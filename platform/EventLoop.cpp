#include "EventLoop.h"

#include <algorithm>
#include <utility>

#include "LoopObserver.h"
#include "ScopeExit.h"
#include "Timer.h"

namespace plat {

EventLoop::EventLoop(Backend& backend, LoopClient& client)
    : backend_(backend), client_(client), repaints_(!backend.paintsOnDemand()), clock_(backend),
      timers_(clock_, backend.groupsNearTicks())
{
}

int64_t EventLoop::nextDeadline() const
{
    const int64_t next = timers_.nextDueMs();
    return next < 0 || clock_.held() ? -1 : clock_.sourceMs(next);
}

void EventLoop::tick(TimerQueue::Member& member, int64_t dueMs)
{
    Timer& timer = static_cast<Timer&>(member);  // only timers join this queue
    if (!tickWatchers_.empty())
        tellTick(timer, dueMs);
    client_.tick(timer);
}

void EventLoop::tellTick(const Timer& timer, int64_t dueMs) const
{
    tell(tickWatchers_, [&](LoopObserver& o) { o.timerTicks(timer, dueMs); });
}

template <class F>
void EventLoop::tell(const std::vector<LoopObserver*>& observers, const F& f)
{
    for (LoopObserver* o : observers)
        f(*o);
}

void EventLoop::addObserver(LoopObserver& observer)
{
    if (observer.watches() & LoopObserver::Loops)
        loopWatchers_.push_back(&observer);
    if (observer.watches() & LoopObserver::Events)
        eventWatchers_.push_back(&observer);
    if (observer.watches() & LoopObserver::Ticks)
        tickWatchers_.push_back(&observer);
}

void EventLoop::removeObserver(LoopObserver& observer)
{
    for (auto* list : {&loopWatchers_, &eventWatchers_, &tickWatchers_})
        std::erase(*list, &observer);
}

void EventLoop::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

// One pass of the loop: take a posted function, else wait for one event or the next deadline
// (never past limitMs when it is given); handle it, deliver what is due, repaint. Returns whether
// an event came.
bool EventLoop::pass(int64_t limitMs)
{
    bool got = true;
    if (!posted_.empty()) {
        handOverPosted();
    } else {
        int64_t deadline = nextDeadline();
        if (limitMs >= 0 && (deadline < 0 || deadline > limitMs))
            deadline = limitMs;
        // Most passes only wait for a tick: the event waited into is made once (a wait sets an
        // event that comes whole). What came moves out first, as a nested loop inside its handler
        // waits too.
        got = backend_.waitEvent(waiting_, deadline);
        if (got)
            handOver(Event(std::move(waiting_)));
    }
    if (!clock_.held())
        timers_.deliver(*this);
    if (repaints_)
        client_.repaint();
    return got;
}

void EventLoop::handOverPosted()
{
    Event call;
    call.kind = Event::Kind::Call;
    call.call = std::move(posted_.front());
    posted_.pop_front();
    handOver(call);
}

void EventLoop::handOver(const Event& e)
{
    tell(eventWatchers_, [&](LoopObserver& o) { o.eventTaken(e); });
    client_.handle(e);
}

void EventLoop::run(const std::function<bool()>& done)
{
    tell(loopWatchers_, [](LoopObserver& o) { o.loopEntered(false); });
    ScopeExit leave([this] { tell(loopWatchers_, [](LoopObserver& o) { o.loopLeft(); }); });
    while (!done())
        pass(-1);
}

void EventLoop::runUntil(int64_t untilMs)
{
    tell(loopWatchers_, [](LoopObserver& o) { o.loopEntered(true); });
    ScopeExit leave([this] { tell(loopWatchers_, [](LoopObserver& o) { o.loopLeft(); }); });
    for (;;) {
        // After an event the loop looks again, unless nothing can be waiting: input handled at
        // once (a typed key) then ends in one pass, not two.
        if (pass(untilMs) && (!posted_.empty() || backend_.mayHaveEvent(untilMs)))
            continue;
        const int64_t now = backend_.monotonicMs();
        const int64_t next = nextDeadline();
        if (now >= untilMs && (next < 0 || next > now))
            break;
    }
}

}
