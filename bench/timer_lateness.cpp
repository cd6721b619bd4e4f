// Tick lateness and grid drift of the event loop on the real window backend, with the game
// running level 10 (all five squirrels, trees and cones, arrows in flight), and then the CPU the
// loop uses with one idle window. Needs a display (a virtual one is fine).
//
//   timer_lateness [seconds of play, default 60] [seconds idle, default 10]
//
// Prints figures; asserts nothing.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "Measure.h"
#include "Program.h"
#include "game/Unit1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Form.h"
#include "platform/LoopObserver.h"
#include "platform/Random.h"
#include "platform/Timer.h"
#include "platform/sdl/SdlBackend.h"

namespace {

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

struct Reference {
    plat::Timer* timer;
    int64_t firstDue = -1, lastDue = -1;
    int64_t ticks = 0;
};

// The lateness of each tick of the measured timers against the point of its grid, and the grid
// points of the reference timers.
struct Lateness : plat::LoopObserver {
    Lateness(const plat::Clock& clock, std::vector<Reference>& refs, const std::vector<plat::Timer*>& measured)
        : clock(clock), refs(refs), measured(measured)
    {
    }
    void timerTicks(const plat::Timer& t, int64_t dueMs) override
    {
        const double late = (clock.counterNs() - dueMs * 1000000) / 1e6;
        if (std::find(measured.begin(), measured.end(), &t) == measured.end())
            return;
        ms.push_back(late);
        for (Reference& r : refs) {
            if (r.timer != &t)
                continue;
            if (r.firstDue < 0)
                r.firstDue = dueMs;
            r.lastDue = dueMs;
            ++r.ticks;
        }
    }
    const plat::Clock& clock;
    std::vector<Reference>& refs;
    const std::vector<plat::Timer*> measured;  // the game's timers and the reference ones
    std::vector<double> ms;
};

void play(int seconds)
{
    plat::Application app(std::make_unique<plat::SdlBackend>());
    app.Initialize();
    Windows w = createWindows(app);
    TForm1& f = *w.Form1;

    // Timers that nothing restarts, to see the grid: it must not drift.
    std::vector<Reference> refs;
    for (int interval : {150, 75, 100, 300}) {
        plat::Timer* t = f.add<plat::Timer>("ref" + std::to_string(interval));
        t->Interval = interval;
        refs.push_back({t});
    }
    Lateness watch(app.backend(), refs, f.timers());
    watch.ms.reserve(static_cast<size_t>(seconds) * 400);
    app.loop().addObserver(watch);
    const std::vector<double>& lateness = watch.ms;

    // A player who keeps turning, switching weapons and shooting.
    plat::Timer* player = f.add<plat::Timer>("player");
    player->Interval = 400;
    player->OnTimer = [&f] {
        static const char keys[] = "adswfeeee";
        char32_t k = static_cast<unsigned char>(keys[plat::Random(sizeof keys - 1)]);
        f.quiver = 1000;
        f.lives = 1000000;
        if (f.OnKeyPress)
            f.OnKeyPress(k);
    };

    plat::Timer* stop = f.add<plat::Timer>("stop");
    stop->Interval = seconds * 1000;
    stop->OnTimer = [&app] { app.Terminate(); };

    plat::Timer* begin = f.add<plat::Timer>("begin");
    begin->Interval = 500;  // once the window is up
    begin->OnTimer = [&] {
        begin->Enabled = false;
        f.level = 10;
        f.SpeedButton1->Click();
        f.lives = 1000000;
        f.levelEnd = plat::Now() + (seconds + 60) / 86400.0;  // the level outlasts the measurement
        for (Reference& r : refs)
            r.timer->Enabled = true;
        player->Enabled = true;
        stop->Enabled = true;
    };
    begin->Enabled = true;

    const double cpu0 = cpuSeconds(), wall0 = wallSeconds();
    app.Run();
    const double cpu = cpuSeconds() - cpu0, wall = wallSeconds() - wall0;

    std::printf("level 10 for %d s: %zu ticks\n", seconds, lateness.size());
    std::printf("  lateness median %.3f ms, p99 %.3f ms, max %.3f ms\n", percentile(lateness, 0.5),
                percentile(lateness, 0.99), percentile(lateness, 1.0));
    // Ticks due a moment after another one share its pass and come up to 2 ms early.
    const auto early = std::count_if(lateness.begin(), lateness.end(), [](double ms) { return ms < 0; });
    std::printf("  handled early with a tick due just before: %lld (%.1f %%), earliest %.3f ms early\n",
                static_cast<long long>(early), lateness.empty() ? 0.0 : 100.0 * early / lateness.size(),
                lateness.empty() ? 0.0 : -std::min(0.0, percentile(lateness, 0.0)));
    for (const Reference& r : refs) {
        const int interval = r.timer->Interval;
        const int64_t span = r.lastDue - r.firstDue;
        const int64_t drift = span - (span / interval) * interval;
        const int64_t missed = span / interval + 1 - r.ticks;  // ticks coalesced away
        std::printf("  %3d ms timer: %lld ticks, drift of the last due from the grid %lld ms, coalesced %lld\n",
                    interval, static_cast<long long>(r.ticks), static_cast<long long>(drift),
                    static_cast<long long>(missed));
    }
    std::printf("  CPU while playing: %.1f %% of a core\n", 100.0 * cpu / wall);
}

void idle(int seconds)
{
    plat::Application app(std::make_unique<plat::SdlBackend>());
    plat::Form* f = app.CreateForm<plat::Form>();
    f->Caption = "idle";
    f->ClientWidth = 300;
    f->ClientHeight = 200;
    // The only wake-up: the end of the measurement.
    plat::Timer* stop = f->add<plat::Timer>("stop");
    stop->Interval = 1000;
    double cpu0 = 0, wall0 = 0;
    bool settling = true;
    stop->OnTimer = [&] {
        if (settling) {  // one second for the window to settle, then measure
            settling = false;
            cpu0 = cpuSeconds();
            wall0 = wallSeconds();
            stop->Interval = seconds * 1000;
            return;
        }
        app.Terminate();
    };
    stop->Enabled = true;
    app.Run();
    const double cpu = cpuSeconds() - cpu0, wall = wallSeconds() - wall0;
    std::printf("idle window for %.1f s: CPU %.4f s = %.3f %% of a core\n", wall, cpu, 100.0 * cpu / wall);
}

}

int main(int argc, char** argv)
{
    const int playSeconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    const int idleSeconds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    try {
        play(playSeconds);
        idle(idleSeconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "timer_lateness: %s\n", e.what());
        return 1;
    }
    return 0;
}
