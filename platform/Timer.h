#pragma once
#include <cstdint>
#include <functional>

#include "Component.h"
#include "Property.h"

namespace plat {

// A timer ticking through the event loop against absolute deadlines of the monotonic clock.
//
// - Setting Enabled or Interval to a different value restarts the countdown from that moment;
//   setting the value it already has changes nothing.
// - Each tick is due at the previous due time plus the interval, so ticks never drift. A tick that
//   falls due while another event is handled waits; a late timer has at most one tick waiting
//   (late ticks are coalesced, and the next one is due one interval after the delivered one).
// - Setting a different interval inside its own tick restarts the countdown from that moment.
// - Ticks due at the same moment are delivered in the order the timers were created.
// - An interval of 0 or less never ticks.
class Timer : public Component {
public:
    Timer(Form& owner, std::string name);
    ~Timer() override;

    Property<bool> Enabled{false};
    Property<int> Interval{1000};
    std::function<void()> OnTimer;

    // Scheduling state, kept by the application.
    int64_t dueMs() const { return due_; }
    uint64_t creationOrder() const { return order_; }

private:
    friend class Application;
    void restart();
    int64_t due_ = 0;
    uint64_t order_ = 0;
};

}
