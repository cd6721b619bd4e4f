#include "HeadlessBackend.h"

#include <algorithm>
#include <memory>

#include "../Errors.h"
#include "../Form.h"
#include "Headless.h"
#include "HeadlessWindow.h"

namespace plat {

namespace {

constexpr int64_t kStallMs = 3600 * 1000;  // one virtual hour

}

HeadlessBackend::HeadlessBackend() : LoopObserver(LoopObserver::Loops)
{
    // Monday 5 January 2026, 10:00 local time.
    startDays_ = 46027.0 + 10.0 / 24.0;
}

HeadlessBackend::~HeadlessBackend() = default;

std::unique_ptr<BackendWindow> HeadlessBackend::createWindow(Form& form)
{
    // Input still queued for a window that goes is dropped with it.
    return std::make_unique<HeadlessWindow>(form, [this, f = &form] { std::erase_if(queue_, [&](const Event& e) { return e.form == f; }); });
}

RgbImage HeadlessBackend::render(Form& form) { return static_cast<HeadlessWindow&>(form.ensureWindow()).render(); }

void HeadlessBackend::schedule(int64_t dueMs, std::function<void()> fn) { actions_.emplace(dueMs, std::move(fn)); }

void HeadlessBackend::loopEntered(bool bounded)
{
    if (bounded)
        ++boundedInside_;
    else
        enterUnbounded();
}

void HeadlessBackend::enterUnbounded()
{
    unbounded_.push_back({nowMs_, boundedInside_});
    boundedInside_ = 0;
}

// The loop that ends is the innermost: a bounded one while any runs inside the innermost unbounded.
void HeadlessBackend::loopLeft()
{
    if (boundedInside_ > 0) {
        --boundedInside_;
        return;
    }
    boundedInside_ = unbounded_.back().boundedAround;
    unbounded_.pop_back();
}

bool HeadlessBackend::waitEvent(Event& event, int64_t deadlineMs)
{
    if (!queue_.empty()) {
        event = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }
    const bool haveAction = !actions_.empty();
    const int64_t actionDue = haveAction ? actions_.begin()->first : 0;
    if (!haveAction && deadlineMs < 0)
        throw HeadlessStall("A modal showing waits, but no test action and no timer is left to end it");
    // An action due together with a tick runs first, as input waiting in the queue would.
    const bool actionFirst = haveAction && (deadlineMs < 0 || actionDue <= deadlineMs);
    const int64_t next = actionFirst ? actionDue : deadlineMs;
    if (boundedInside_ == 0 && !unbounded_.empty() && next - unbounded_.back().startMs > kStallMs)
        throw HeadlessStall("A modal showing has run for more than one virtual hour");
    nowMs_ = std::max(nowMs_, next);
    if (!actionFirst)
        return false;
    event = Event{};
    event.kind = Event::Kind::Call;
    event.call = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    return true;
}

}
