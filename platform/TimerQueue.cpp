#include "TimerQueue.h"

#include <algorithm>

#include "ScopeExit.h"

namespace plat {

TimerQueue::Member::Member(TimerQueue& queue) : queue_(&queue), order_(++queue.made_) {}

TimerQueue::Member::~Member() { queue_->leave(*this); }

TimerQueue::TimerQueue(const HeldClock& clock, bool groupsNearTicks) : clock_(clock), groupsNearTicks_(groupsNearTicks) {}

// A queued member's entry: the keys are unique, so halving on the member's own finds it.
std::vector<TimerQueue::Entry>::iterator TimerQueue::placeOf(Member& member)
{
    return std::lower_bound(byDue_.begin(), byDue_.end(), Entry{member.due_, &member}, before);
}

void TimerQueue::insert(Member& member)
{
    const Entry entry{member.due_, &member};
    byDue_.insert(std::upper_bound(byDue_.begin(), byDue_.end(), entry, before), entry);
    member.queued_ = true;
}

void TimerQueue::restart(Member& member, bool enabled, int intervalMs)
{
    if (member.queued_) {
        byDue_.erase(placeOf(member));
        member.queued_ = false;
    }
    member.interval_ = intervalMs;
    member.due_ = clock_.monotonicMs() + intervalMs;
    if (enabled && intervalMs > 0)
        insert(member);
}

void TimerQueue::leave(Member& member)
{
    if (member.queued_)
        byDue_.erase(placeOf(member));
    // A nested loop may run inside a tick of any delivery under way: each of them may still hold it.
    for (size_t depth = 0; depth < depth_; ++depth)
        std::replace(delivering_[depth].begin(), delivering_[depth].end(), &member, static_cast<Member*>(nullptr));
}

void TimerQueue::deliverDue(Receiver& receiver)
{
    const int64_t now = clock_.monotonicMs();
    const int64_t until = groupsNearTicks_ ? std::max(now, byDue_.front().due + kNearTickMs) : now;
    // Most deliveries have one tick: nothing of it is left to visit after its handler.
    if (byDue_.size() == 1 || byDue_[1].due > until) {
        Member& member = *byDue_.front().member;
        receiver.tick(member, moveOn(byDue_.begin(), now));
        return;
    }
    deliverTogether(until, receiver);
}

void TimerQueue::deliverTogether(int64_t untilMs, Receiver& receiver)
{
    // A tick's handler may run a nested loop whose deliveries take lists further on, so this
    // delivery's list is reached by its index only.
    if (delivering_.size() == depth_)
        delivering_.emplace_back();
    const size_t depth = depth_++;
    ScopeExit leave([this] { --depth_; });
    delivering_[depth].clear();
    for (const Entry& e : byDue_) {
        if (e.due > untilMs)
            break;
        delivering_[depth].push_back(e.member);
    }

    for (size_t i = 0; i < delivering_[depth].size(); ++i) {
        Member* m = delivering_[depth][i];
        // An earlier tick of this delivery may have stopped, restarted or destroyed it.
        if (!m || !m->queued_)
            continue;
        const int64_t now = clock_.monotonicMs();
        if (m->due_ > std::max(now, untilMs))
            continue;
        // The earlier ticks of this delivery have moved on: this one stands first as a rule.
        receiver.tick(*m, moveOn(byDue_.front().member == m ? byDue_.begin() : placeOf(*m), now));
    }
}

int64_t TimerQueue::moveOn(std::vector<Entry>::iterator at, int64_t nowMs)
{
    // The next grid point after the moment of delivery; missed points coalesce into this tick.
    // A grouped tick delivered before its due time is on time.
    Member& member = *at->member;
    const int64_t due = member.due_;
    const int64_t late = nowMs - due;
    const int64_t interval = member.interval_;
    member.due_ += late < interval ? interval : (late / interval + 1) * interval;  // most ticks are on time
    // Its next tick is later: those due before it move up by one. They are few (those due within
    // one interval), so a walk is cheaper here than halving and a copy.
    const Entry moved{member.due_, &member};
    for (const auto end = byDue_.end(); at + 1 != end && before(*(at + 1), moved); ++at)
        *at = *(at + 1);
    *at = moved;
    return due;
}

}
