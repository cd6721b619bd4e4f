/*
 * Construction and the hooks of Enabled and Interval all lead to the loop's queue, which drops the
 * timer's old place and counts anew.
 */
#include "Timer.h"

#include "Application.h"
#include "Form.h"

namespace plat {

Timer::Timer(Form& owner, std::string name)
    : Component(owner, std::move(name)), Member(owner.application().loop().timers())
{
    Enabled.setHook([this](auto&, auto&) { restart(); });
    Interval.setHook([this](auto&, auto&) { restart(); });
    restart();
}

void Timer::restart() { owner().application().loop().timers().restart(*this, Enabled, Interval); }

}
