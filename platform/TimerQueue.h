#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "HeldClock.h"

namespace plat {


// The ticking timers of one event loop, in the order their ticks fall due.
//
// - A restart puts a member's next tick one interval after the present moment; a member that is
//   not enabled, or whose interval is 0 or less, leaves the queue.
// - A tick due at D and delivered at T >= D makes the next one due at the first point
//   D + k * interval (k >= 1) later than T: the grid never drifts, and late ticks coalesce.
// - Ticks due at the same moment come in the order the members were made.
// - A delivery hands out the ticks due when it starts; a member that an earlier tick of it
//   stopped or destroyed is left out, one it restarted only comes if its new due time has come.
// - Where near ticks are grouped, those due up to kNearTickMs after the first due one are
//   delivered with it, in due order; each keeps its own grid.
// - A tick's handler may run a nested loop that delivers in its turn.
//
// The queue is kept sorted, its keys side by side: a member's place is found by halving on its own
// key (due time, creation order), never by a search through the members.
class TimerQueue {
public:
    // Where the clock runs by itself, a tick due this many ms after the first due one joins its
    // delivery: woken a moment early, the loop serves both before one repaint.
    static constexpr int64_t kNearTickMs = 2;

    // One timer's place. Each member gets the next creation order of its queue, and leaves the
    // queue when it is destroyed.
    class Member {
    public:
        explicit Member(TimerQueue& queue);
        ~Member();
        Member(const Member&) = delete;
        Member& operator=(const Member&) = delete;

    private:
        friend class TimerQueue;
        TimerQueue* queue_;
        uint64_t order_;
        int64_t interval_ = 0;
        int64_t due_ = 0;
        bool queued_ = false;
    };

    // Told of each tick delivered, once the member's next tick is set: the member and the point
    // of its grid that this tick stands for.
    class Receiver {
    public:
        virtual void tick(Member& member, int64_t dueMs) = 0;

    protected:
        ~Receiver() = default;
    };

    TimerQueue(const HeldClock& clock, bool groupsNearTicks);
    TimerQueue(const TimerQueue&) = delete;

    // The countdown starts anew from now: the member ticks every intervalMs while enabled.
    void restart(Member& member, bool enabled, int intervalMs);
    // The due time of the first tick, or -1 when nothing ticks.
    int64_t nextDueMs() const { return byDue_.empty() ? -1 : byDue_.front().due; }
    // Delivers the ticks due by now (and those grouped with them), then returns. Every pass of
    // the loop asks, and about half of them find nothing due: that is answered here.
    void deliver(Receiver& receiver)
    {
        if (!byDue_.empty() && byDue_.front().due <= clock_.monotonicMs())
            deliverDue(receiver);
    }

private:
    // Two words, so that moving a tick on copies little: the creation order, needed only between
    // ticks due together, is read from the members.
    struct Entry {
        int64_t due;
        Member* member;
    };
    static bool before(const Entry& a, const Entry& b)
    {
        return a.due != b.due ? a.due < b.due : a.member->order_ < b.member->order_;
    }
    void deliverDue(Receiver& receiver);
    void leave(Member& member);
    std::vector<Entry>::iterator placeOf(Member& member);
    void insert(Member& member);
    void deliverTogether(int64_t untilMs, Receiver& receiver);
    // Moves the member at this place on to its next tick after nowMs; returns the due time of
    // this one.
    int64_t moveOn(std::vector<Entry>::iterator at, int64_t nowMs);

    const HeldClock& clock_;  // read at every tick: its own type, so that the read is inline
    const bool groupsNearTicks_;
    uint64_t made_ = 0;
    std::vector<Entry> byDue_;  // the ticking members, in the order their ticks come
    // The ticks of each delivery under way, outermost first: a tick's handler may run a nested
    // loop. Lists stay allocated between deliveries; only the first depth_ are in use.
    std::vector<std::vector<Member*>> delivering_;
    size_t depth_ = 0;
};

}
