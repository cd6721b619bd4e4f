#include "Clock.h"

#include "Application.h"

namespace plat {

// Read through the held clock's own type, so that its counter is read inline.
double Now()
{
    const HeldClock& clock = Application::current().clock();
    return Clock::dateTime(clock.startDays(), clock.counterNs());
}

}
