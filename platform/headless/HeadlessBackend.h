#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "../Backend.h"
#include "../LoopObserver.h"

namespace plat {

// The backend of the test runs: no windows, a manual clock in whole milliseconds, a queue of
// input events and a list of scheduled test actions. Waiting means jumping the clock to the
// next thing that falls due. Forms are painted only when a test renders them.
//
// Watching the loops enter and leave (nothing else), it raises HeadlessStall where a modal showing
// would wait for ever; the headless driver installs it as the loop's observer.
class HeadlessBackend : public Backend, public LoopObserver {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    int64_t monotonicMs() const override { return nowMs_; }
    int64_t counterNs() const override { return nowMs_ * 1000000; }

    std::unique_ptr<BackendWindow> createWindow(Form& form) override;
    bool waitEvent(Event& event, int64_t deadlineMs) override;
    bool mayHaveEvent(int64_t deadlineMs) const override
    {
        return !queue_.empty() || (!actions_.empty() && (deadlineMs < 0 || actions_.begin()->first <= deadlineMs));
    }
    bool paintsOnDemand() const override { return true; }
    void loopEntered(bool bounded) override;
    void loopLeft() override;
    // A clipboard of its own.
    std::string clipboardText() const override { return clipboard_; }
    void setClipboardText(const std::string& utf8) override { clipboard_ = utf8; }

    void push(Event e) { queue_.push_back(std::move(e)); }
    // Runs fn as an event once the clock reaches dueMs.
    void schedule(int64_t dueMs, std::function<void()> fn);
    void spend(int64_t ms) { nowMs_ += ms > 0 ? ms : 0; }

    // Paints the form and reads its pixels back.
    RgbImage render(Form& form);

private:
    // Out of line: inlined, its growing of the list makes every bounded loop save registers.
    [[gnu::noinline]] void enterUnbounded();

    int64_t nowMs_ = 0;
    std::deque<Event> queue_;
    std::multimap<int64_t, std::function<void()>> actions_;  // by due time, in scheduling order
    // The unbounded loops running, innermost last: each one's start, and the bounded loops it
    // runs inside of (those that were running when it began).
    struct Unbounded {
        int64_t startMs;
        int boundedAround;
    };
    std::vector<Unbounded> unbounded_;
    // The bounded loops running inside the innermost unbounded one (or outside any): most loops
    // are a test's bounded runs, so those are only counted.
    int boundedInside_ = 0;
    std::string clipboard_;
};

}
