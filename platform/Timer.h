#pragma once
#include <cstdint>
#include <functional>

#include "Component.h"
#include "Property.h"
#include "TimerQueue.h"

namespace plat {

// A timer ticking through the event loop against absolute deadlines of the monotonic clock.
//
// - Setting Enabled or Interval to a different value restarts the countdown from that moment;
//   setting the value it already has changes nothing.
// - Ticks lie on a fixed grid: a tick due at D and delivered at T >= D makes the next one due at
//   the first point D + k * Interval (k >= 1) later than T. So the grid never drifts, and a timer
//   late by several intervals ticks once, not once per missed interval (late ticks coalesce).
// - "Ready" is a flag, not a counter: a grid point that passes while another event (or the
//   timer's own handler) runs leaves exactly one tick waiting.
// - Setting a different interval inside its own tick restarts the countdown from that moment:
//   the next tick comes one new interval later.
// - Ticks due at the same moment are delivered in the order the timers were created; a timer
//   disabled by an earlier tick of the same moment does not tick.
// - An interval of 0 or less never ticks.
// - Where the clock runs by itself (the real window), ticks due up to 2 ms after the first due one
//   are handled in its pass, before one repaint, in due order; each keeps its own grid. On the
//   headless clock every tick comes at its own due time.
class Timer : public Component, public TimerQueue::Member {
public:
    Timer(Form& owner, std::string name);

    Property<bool> Enabled{false};
    Property<int> Interval{1000};
    std::function<void()> OnTimer;

private:
    void restart();
};

}
