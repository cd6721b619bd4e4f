#include "Timer.h"

#include "Application.h"
#include "Form.h"

namespace plat {

Timer::Timer(Form& owner, std::string name) : Component(owner, std::move(name))
{
    Application& app = owner.application();
    order_ = app.nextCreationOrder();
    Enabled.setHook([this](auto&, auto&) { restart(); });
    Interval.setHook([this](auto&, auto&) { restart(); });
    restart();
}

Timer::~Timer() { owner().application().timerDestroyed(*this); }

void Timer::restart()
{
    Application& app = owner().application();
    due_ = app.clock().monotonicMs() + Interval;
    app.timerChanged(*this);
}

}
