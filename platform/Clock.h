#pragma once
#include <cstdint>

namespace plat {

// The date-time of the running program. The local wall-clock date-time is read once at start and
// then advanced by the monotonic clock, so a clock change or a daylight-saving jump never stretches
// or cuts a running level. The headless backend starts at a fixed date-time and moves only when a
// test advances it.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic milliseconds since the application started.
    virtual int64_t monotonicMs() const = 0;
    // Monotonic nanoseconds, the high-resolution counter that re-seeding reads.
    virtual int64_t counterNs() const = 0;
    // Local date-time in days since 30 December 1899, time of day in the fraction.
    double now() const { return dateTime(startDays_, counterNs()); }
    // The date-time a counter reading stands for, on a clock started at startDays.
    static double dateTime(double startDays, int64_t counterNs)
    {
        return startDays + static_cast<double>(counterNs) / 86400e9;
    }
    double startDays() const { return startDays_; }

protected:
    double startDays_ = 0.0;
};

// The current application's clock, as a date-time in days.
double Now();

}
