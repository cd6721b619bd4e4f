// Holding the timers: each stops where it is and goes on with the time it had left; the date-time
// stands still with them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/headless/Headless.h"
#include "support/CaseNames.h"

using plat::Timer;

namespace {

// What the test does at a moment of the headless clock.
struct Step {
    // Milliseconds from the start, as the steps are scheduled while the clock is still at 0.
    int64_t at;
    std::function<void(plat::Application&, Timer&)> act;
};

// Holding concerns the whole application, so the timer that every step is handed goes unused here.
const auto hold = [](plat::Application& app, Timer&) { app.holdTimers(); };
const auto release = [](plat::Application& app, Timer&) { app.releaseTimers(); };

struct HoldCase {
    const char* what;
    bool enabledAtStart;  // a timer of 100 ms, enabled at 0 unless a step enables it
    std::vector<Step> steps;
    std::vector<int64_t> ticks;  // by 1000 ms
};

class TimerHold : public ::testing::TestWithParam<HoldCase> {};

}

TEST_P(TimerHold, TicksAsIfTheHeldTimeHadNotPassed)
{
    // Worked through for the first case: held at 30, the timer has 70 of its 100 ms left, so after
    // the release at 530 it ticks at 600 and then every 100 ms.
    const HoldCase& c = GetParam();
    plat::Headless drive;
    plat::Form* form = drive.app().CreateForm<plat::Form>();
    Timer* t = form->add<Timer>("t");
    t->Interval = 100;
    t->Enabled = c.enabledAtStart;
    std::vector<int64_t> ticks;
    t->OnTimer = [&] { ticks.push_back(drive.now()); };
    // The steps only run during the advance below. Each scheduled function keeps its own copy of
    // the action, together with the timer's pointer.
    for (const Step& s : c.steps)
        drive.at(s.at, [&drive, t, act = s.act] { act(drive.app(), *t); });
    drive.advance(1000);
    EXPECT_EQ(ticks, c.ticks);
}

// Holds of 50 and 100 ms move the first tick from 100 to 250. A second hold at 200 does not
// restart the one from 30, so 70 ms are still left at 530. An interval of 200 set while held
// starts afresh at the release: 530 + 200 = 730. A timer enabled while held gets its full 100 ms
// after 500.
INSTANTIATE_TEST_SUITE_P(
    Holds, TimerHold,
    ::testing::Values(
        HoldCase{"held mid interval goes on with what it had left", true, {{30, hold}, {530, release}}, {600, 700, 800, 900, 1000}},
        HoldCase{"a tick due while held never comes", true, {{150, hold}, {420, release}}, {100, 470, 570, 670, 770, 870, 970}},
        HoldCase{"holds add up", true, {{50, hold}, {100, release}, {120, hold}, {220, release}}, {250, 350, 450, 550, 650, 750, 850, 950}},
        HoldCase{"holding again or releasing again changes nothing", true,
                 {{30, hold}, {200, hold}, {530, release}, {560, release}}, {600, 700, 800, 900, 1000}},
        HoldCase{"a new interval while held counts from the hold", true,
                 {{30, hold}, {100, [](plat::Application&, Timer& timer) { timer.Interval = 200; }}, {530, release}}, {730, 930}},
        HoldCase{"enabled while held ticks one interval after the release", false,
                 {{30, hold}, {300, [](plat::Application&, Timer& timer) { timer.Enabled = true; }}, {500, release}}, {600, 700, 800, 900, 1000}},
        HoldCase{"disabled while held stays silent", true,
                 {{30, hold}, {300, [](plat::Application&, Timer& timer) { timer.Enabled = false; }}, {500, release}}, {}},
        HoldCase{"held for ever", true, {{250, hold}}, {100, 200}}),
    NamedByWhat{});

TEST(TimerHoldClock, NowStandsStillWhileHeldAndInputIsStillHandled)
{
    plat::Headless drive;
    plat::Form* form = drive.app().CreateForm<plat::Form>();
    form->Show();
    std::u32string typed;
    form->OnKeyPress = [&](char32_t& k) { typed += k; };
    // Now() counts in days, so one millisecond is 1/86,400,000 of a day. The checks below allow a
    // thousandth of that.
    const double msDays = 1.0 / 86400000.0;
    const double start = plat::Now();

    drive.advance(40);
    drive.app().holdTimers();
    EXPECT_TRUE(drive.app().timersHeld());
    drive.advance(5000);
    drive.typeText(*form, "p");
    EXPECT_EQ(typed, U"p");
    // The headless clock has moved on by more than 5000 ms, but the date-time only by the 40 ms
    // before the hold.
    EXPECT_NEAR(plat::Now() - start, 40 * msDays, msDays / 1000);
    drive.app().releaseTimers();
    EXPECT_FALSE(drive.app().timersHeld());
    drive.advance(60);
    // After the release the date-time goes on from where it stood, 40 + 60 = 100 ms, and does not
    // catch up with the held time.
    EXPECT_NEAR(plat::Now() - start, 100 * msDays, msDays / 1000);
}
