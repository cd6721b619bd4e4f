// CPU the program uses while nothing happens: the game window as it stands after start (no level
// running, every game timer off) for a given time. Needs a display (a virtual one is fine).
//
//   idle_cpu [seconds, default 30]
//
// Prints the process CPU time over the wall time; asserts nothing.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Measure.h"
#include "Program.h"
#include "game/Unit1.h"
#include "platform/Application.h"
#include "platform/Timer.h"
#include "platform/sdl/SdlBackend.h"

int main(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    try {
        plat::Application app(std::make_unique<plat::SdlBackend>());
        app.Initialize();
        Windows w = createWindows(app);
        // Two wake-ups only: one second after start (the window has settled) and at the end.
        plat::Timer* mark = w.Form1->add<plat::Timer>("mark");
        double cpu0 = 0, wall0 = 0;
        bool settling = true;
        mark->Interval = 1000;
        mark->OnTimer = [&] {
            if (!settling) {
                app.Terminate();
                return;
            }
            settling = false;
            cpu0 = cpuSeconds();
            wall0 = wallSeconds();
            mark->Interval = seconds * 1000;
        };
        mark->Enabled = true;
        app.Run();
        const double cpu = cpuSeconds() - cpu0, wall = wallSeconds() - wall0;
        std::printf("game window idle for %.1f s: CPU %.4f s = %.3f %% of a core\n", wall, cpu, 100.0 * cpu / wall);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "idle_cpu: %s\n", e.what());
        return 1;
    }
    return 0;
}
