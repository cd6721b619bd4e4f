// The timer queue on its own: many members started, stopped, restarted and destroyed at random,
// also by the ticks themselves, deliver exactly the ticks that a plain list of them would.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/HeldClock.h"
#include "platform/TimerQueue.h"

using plat::TimerQueue;

namespace {

struct ManualClock : plat::Clock {
    int64_t ms = 0;
    int64_t monotonicMs() const override { return ms; }
    int64_t counterNs() const override { return ms * 1000000; }
};

struct Item : TimerQueue::Member {
    Item(TimerQueue& q, int number) : Member(q), id(number) {}
    int id;
};

struct Ticks : TimerQueue::Receiver {
    std::function<void(TimerQueue::Member&, int64_t)> fn;
    void tick(TimerQueue::Member& member, int64_t dueMs) override { fn(member, dueMs); }
};

// What each member should be, kept as a plain list in creation order.
struct Model {
    struct Timer {
        bool alive = true, ticking = false;
        int64_t interval = 0, due = 0;
    };
    std::vector<Timer> timers;

    void restart(size_t i, bool enabled, int interval, int64_t now)
    {
        timers[i].ticking = enabled && interval > 0;
        timers[i].interval = interval;
        timers[i].due = now + interval;
    }
    // The ticks due now (and grouped with the first), in due order and then creation order.
    std::vector<size_t> dueNow(int64_t now, int64_t& until, bool grouped) const
    {
        std::vector<size_t> order;
        for (size_t i = 0; i < timers.size(); ++i)
            if (timers[i].alive && timers[i].ticking)
                order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return timers[a].due < timers[b].due; });
        if (order.empty() || timers[order.front()].due > now)
            return {};
        until = grouped ? std::max(now, timers[order.front()].due + TimerQueue::kNearTickMs) : now;
        std::erase_if(order, [&](size_t i) { return timers[i].due > until; });
        return order;
    }
    // Moves the timer on its grid; returns the due time of the tick.
    int64_t tick(size_t i, int64_t now)
    {
        Timer& t = timers[i];
        const int64_t due = t.due;
        while (t.due <= now || t.due == due)
            t.due += t.interval;
        return due;
    }
};

// Where the clock starts, and whether some members are due seconds or years ahead.
struct Setting {
    int64_t startMs;
    bool farAhead;
};

// A random run: each step restarts or stops a member, destroys one, or moves the clock on and
// delivers. A tick may itself restart, stop or destroy another member, or spend time.
std::vector<std::string> run(unsigned seed, bool grouped, Setting setting, bool model)
{
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // A few intervals of seconds tick now and then in a run; the longest never come.
    auto interval = [&] {
        if (!setting.farAhead || pick(0, 9) != 0)
            return pick(1, 60);
        return pick(0, 1) == 0 ? pick(900, 3000) : std::numeric_limits<int>::max() - pick(0, 1);
    };
    ManualClock clock;
    clock.ms = setting.startMs;
    const plat::HeldClock held(clock);  // never held: it reads the manual clock as it stands
    TimerQueue queue(held, grouped);
    Model m;
    constexpr int kMembers = 40;
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < kMembers; ++i) {
        items.push_back(std::make_unique<Item>(queue, i));
        m.timers.emplace_back();
    }
    std::vector<std::string> log;
    auto act = [&](int what) {
        const size_t i = static_cast<size_t>(pick(0, kMembers - 1));
        if (!m.timers[i].alive)
            return;
        if (what < 6) {
            const bool enabled = what != 0;
            const int ms = what == 1 ? 0 : interval();
            m.restart(i, enabled, ms, clock.ms);
            if (!model)
                queue.restart(*items[i], enabled, ms);
        } else if (what == 6) {
            if (pick(0, 20) != 0)  // a few go over the run
                return;
            m.timers[i].alive = false;
            items[i].reset();
        } else {
            clock.ms += pick(1, 30);
        }
    };
    Ticks tick;
    tick.fn = [&](TimerQueue::Member& member, int64_t due) {
        log.push_back(std::to_string(static_cast<Item&>(member).id) + "@" + std::to_string(clock.ms) + "/" +
                      std::to_string(due));
        if (pick(0, 3) == 0)
            act(pick(0, 7));
    };
    // The model delivers as the queue promises to, from its plain list.
    auto deliverModel = [&] {
        int64_t until = 0;
        for (size_t i : m.dueNow(clock.ms, until, grouped)) {
            const Model::Timer& t = m.timers[i];
            if (!t.alive || !t.ticking || t.due > std::max(clock.ms, until))
                continue;
            const int64_t due = m.tick(i, clock.ms);
            log.push_back(std::to_string(i) + "@" + std::to_string(clock.ms) + "/" + std::to_string(due));
            if (pick(0, 3) == 0)
                act(pick(0, 7));
        }
    };
    for (int step = 0; step < 3000; ++step) {
        const int what = pick(0, 9);
        if (what < 7) {
            act(what);
            continue;
        }
        // Now and then the clock jumps seconds at once, as a stalled or suspended machine does.
        clock.ms += setting.farAhead && pick(0, 99) == 0 ? pick(1000, 5000) : pick(0, 12);
        if (model)
            deliverModel();
        else
            queue.deliver(tick);
    }
    return log;
}

}

TEST(TimerQueueOrder, RandomRunsDeliverWhatAPlainListOfTheTimersWould)
{
    // A clock may start anywhere, e.g. at a monotonic clock's milliseconds since boot.
    const Setting settings[] = {{0, false}, {0, true}, {int64_t{1} << 40, true}, {int64_t{1} << 62, true}};
    for (const Setting& setting : settings) {
        for (bool grouped : {false, true}) {
            for (unsigned seed = 1; seed <= 20; ++seed) {
                const std::vector<std::string> expected = run(seed, grouped, setting, true);
                const std::vector<std::string> got = run(seed, grouped, setting, false);
                ASSERT_GT(expected.size(), 500u) << "the run should tick a lot";
                ASSERT_EQ(got, expected) << "seed " << seed << (grouped ? ", near ticks grouped" : "")
                                         << ", clock from " << setting.startMs
                                         << (setting.farAhead ? ", some far ahead" : "");
            }
        }
    }
}
