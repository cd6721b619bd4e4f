// The game's CPU use in real time on the window backend, and that of the X server over the same
// intervals: the idle start screen, between two levels, and level 10 with every actor, each
// against a bare window that only waits for events. It starts an Xvfb of its own (so the X
// server's CPU is this game's alone) and needs no display. Prints figures, asserts nothing.
//
//   cpu_use [seconds per phase]     (default 10)
//
// The bare window talks to the window library directly: it is the baseline the toolkit is judged
// against, so it must not go through the toolkit.
#include <SDL.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "Measure.h"
#include "ProcessCpu.h"
#include "support/PrivateXServer.h"
#include "Program.h"
#include "game/SpriteGroup.h"
#include "game/Unit1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/sdl/SdlBackend.h"
#include "replay/GameReplay.h"
#include "results/Unit2.h"
#include "support/ScratchFolder.h"

namespace {

struct Use {
    double percent, wall;
    double serverPercent = 0;  // the X server's CPU over the same interval
    double wakesPerSecond = 0, faultsPerSecond = 0;  // the game's sleeps ended and pages it faulted in
};

rusage usage()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u;
}

pid_t serverPid = -1;

double serverCpu() { return processCpuSeconds(serverPid); }

// Runs the application's loop for the given wall time and returns the process's CPU use meanwhile.
// With nothing else due, the loop would wait for input for ever: a timer of the bench's own wakes
// it once, at the end.
Use runFor(plat::Application& app, plat::Timer& wake, double seconds)
{
    wake.Enabled = false;
    wake.Interval = int(seconds * 1000) + 5;
    wake.Enabled = true;
    const rusage u0 = usage();
    const double w0 = wallSeconds(), c0 = cpuSeconds(), x0 = serverCpu();
    const double end = w0 + seconds;
    app.runLoop([&] { return wallSeconds() >= end; });
    const double wall = wallSeconds() - w0;
    const rusage u1 = usage();
    wake.Enabled = false;
    return {100.0 * (cpuSeconds() - c0) / wall, wall, 100.0 * (serverCpu() - x0) / wall,
            double(u1.ru_nvcsw - u0.ru_nvcsw) / wall, double(u1.ru_minflt - u0.ru_minflt) / wall};
}

// A window of the game's size that is drawn once and then only waits for events.
Use bareWindow(double seconds)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "no display: %s\n", SDL_GetError());
        return {-1, 0};
    }
    SDL_Window* window = SDL_CreateWindow("bare", 261, 247, 900, 700, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_SetRenderDrawColor(renderer, 240, 240, 240, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);

    const double settle = wallSeconds() + 0.5;
    SDL_Event e;
    while (wallSeconds() < settle)
        SDL_WaitEventTimeout(&e, 50);

    const double w0 = wallSeconds(), c0 = cpuSeconds(), x0 = serverCpu();
    const double end = w0 + seconds;
    for (double now = w0; now < end; now = wallSeconds())
        SDL_WaitEventTimeout(&e, int((end - now) * 1000) + 1);
    const double wall = wallSeconds() - w0;
    const Use use{100.0 * (cpuSeconds() - c0) / wall, wall, 100.0 * (serverCpu() - x0) / wall};

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return use;
}

// The least a loop of the game's rate can cost in this machine: a process that sleeps and wakes
// as often as the game did, and at each wake-up wakes a second one with a short write, as the game
// wakes the X server with a frame's requests. Neither does anything else.
Use wakeFloor(double seconds, double wakesPerSecond)
{
    int pair[2];
    if (wakesPerSecond <= 0 || socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
        return {-1, 0};
    const pid_t reader = fork();
    if (reader == 0) {
        close(pair[0]);
        char buffer[256];
        while (read(pair[1], buffer, sizeof buffer) > 0) {
        }
        _exit(0);
    }
    close(pair[1]);
    Use use{-1, 0};
    if (reader > 0) {
        const long periodNs = long(1e9 / wakesPerSecond);
        const timespec period{periodNs / 1000000000, periodNs % 1000000000};
        const char requests[64] = {};
        pollfd p{pair[0], POLLIN, 0};
        const double w0 = wallSeconds(), c0 = cpuSeconds(), r0 = processCpuSeconds(reader);
        for (double end = w0 + seconds; wallSeconds() < end;) {
            if (write(pair[0], requests, sizeof requests) < 0)
                break;
            ppoll(&p, 1, &period, nullptr);
        }
        const double wall = wallSeconds() - w0;
        use = {100.0 * (cpuSeconds() - c0) / wall, wall, 100.0 * (processCpuSeconds(reader) - r0) / wall};
    }
    close(pair[0]);
    if (reader > 0)
        waitpid(reader, nullptr, 0);
    return use;
}

struct HandOver {
    double gameUs, serverUs;  // CPU per update
};

// What handing one frame's painted areas to the X server costs, both sides, per update: the
// window's memory sent with SDL_UpdateWindowSurfaceRects, as the software window sends it.
HandOver handOver(SDL_Window* window, const std::vector<SDL_Rect>& rects, int updates)
{
    const double c0 = cpuSeconds(), x0 = serverCpu();
    for (int i = 0; i < updates; ++i)
        SDL_UpdateWindowSurfaceRects(window, rects.data(), int(rects.size()));
    return {(cpuSeconds() - c0) / updates * 1e6, (serverCpu() - x0) / updates * 1e6};
}

void measureHandOver()
{
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return;
    SDL_Window* window = SDL_CreateWindow("hand-over", 261, 247, 900, 700, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface) {
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 240, 240, 240));
        SDL_UpdateWindowSurface(window);
        const int updates = 2000;
        // A frame of running level 10 is some three areas of 4,500 pixels together.
        const HandOver three = handOver(window, {{100, 100, 39, 39}, {300, 200, 39, 39}, {641, 24, 39, 39}}, updates);
        const HandOver one = handOver(window, {{100, 100, 67, 67}}, updates);
        const HandOver whole = handOver(window, {{0, 0, 900, 700}}, updates / 10);
        std::printf("hand-over of a frame to the X server, CPU per update (game + X server): three small areas "
                    "%.0f + %.0f us, one area of the same size %.0f + %.0f us, the whole window %.0f + %.0f us\n",
                    three.gameUs, three.serverUs, one.gameUs, one.serverUs, whole.gameUs, whole.serverUs);
    }
    if (window)
        SDL_DestroyWindow(window);
    SDL_Quit();
}

}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;

    PrivateXServer x;
    if (!x.ok()) {
        std::fprintf(stderr, "cpu_use: no X server (is Xvfb installed?)\n");
        return 1;
    }
    setenv("DISPLAY", x.display().c_str(), 1);
    serverPid = x.pid();

    // A level end or game over could write the results file: keep it out of the current directory.
    ScratchFolder dir("lovec-bench");
    dir.enter();

    Use idle{}, between{}, level10{};
    int levelShown = 0;
    try {
        // With LOVEC_BENCH_RECORDED=1 the game runs on the recorder, as the program does.
        const char* recordedEnv = std::getenv("LOVEC_BENCH_RECORDED");
        const bool recorded = recordedEnv && std::string(recordedEnv) == "1";
        std::unique_ptr<plat::Backend> backend = std::make_unique<plat::SdlBackend>();
        replay::RecordingBackend* recorder = nullptr;
        if (recorded) {
            auto r = std::make_unique<replay::RecordingBackend>(std::move(backend), 4);
            recorder = r.get();
            backend = std::move(r);
        }
        plat::Application app(std::move(backend));
        app.Initialize();
        Windows w = createWindows(app);
        TForm1& f = *w.Form1;
        if (recorder)
            replay::recordGame(app, *recorder, w, [](const replay::Recording&) {});
        std::printf("the game %s\n", recorded ? "recorded" : "not recorded");
        plat::Timer& wake = *f.add<plat::Timer>("benchWake");
        f.Show();
        runFor(app, wake, 0.5);  // the window maps and paints its first frame

        idle = runFor(app, wake, seconds);

        // Level 9 started and its time run out at once: the shop between levels 9 and 10.
        f.level = 9;
        f.gold = 300;
        f.lives = 100000;  // nothing on the meadow may end the game and open the results window
        f.SpeedButton1->Click();
        runFor(app, wake, 0.3);
        f.levelEnd = plat::Now();
        app.runLoop([&] { return !f.CasT->Enabled; });
        runFor(app, wake, 0.5);
        between = runFor(app, wake, seconds);

        // Level 10: five squirrels, five trees and their cones. The level seeds its random numbers
        // from the clock, and the hunter's place with them; here every run plays the same game, so
        // that runs can be compared.
        app.random().seed(10);
        f.SpeedButton1->Click();
        app.random().seed(10);
        auto onTree = [&f] {
            for (plat::Image* t : {f.Strom11, f.Strom21, f.Strom31, f.Strom41, f.Strom51})
                if (f.jevS(f.LV1, t))
                    return true;
            return false;
        };
        do
            f.placeOnMeadow(f.LV1);
        while (onTree());
        followMaster(f.hunterPictures());
        levelShown = f.level;
        runFor(app, wake, 0.5);
        level10 = runFor(app, wake, std::min(seconds, 55.0));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cpu_use: %s\n", e.what());
        return 1;
    }
    const Use bare = bareWindow(seconds);

    auto row = [&](const char* phase, const Use& u, const char* goal) {
        std::printf("%-15s game %.3f%% + X server %.3f%% = %.3f%%  (bare window %.3f%% + X server %.3f%% = %.3f%%)  "
                    "[goal %s]\n",
                    phase, u.percent, u.serverPercent, u.percent + u.serverPercent, bare.percent, bare.serverPercent,
                    bare.percent + bare.serverPercent, goal);
    };
    row("idle", idle, "<= 0.5% for the game");
    row("between levels", between, "<= 0.5% for the game");
    row(("level " + std::to_string(levelShown)).c_str(), level10, "<= 0.4% together");
    std::printf("level %d: the game slept and woke %.1f times a second and faulted in %.1f pages a second\n",
                levelShown, level10.wakesPerSecond, level10.faultsPerSecond);
    const Use floor = wakeFloor(seconds, level10.wakesPerSecond);
    if (floor.percent < 0)
        std::printf("level %d's floor: not measured (no second process)\n", levelShown);
    else
        std::printf("level %d's floor, a process waking as often that wakes another with a short write each time: "
                    "%.3f%% + %.3f%% = %.3f%% (the game and the X server: %.1fx)\n",
                    levelShown, floor.percent, floor.serverPercent, floor.percent + floor.serverPercent,
                    (level10.percent + level10.serverPercent) / (floor.percent + floor.serverPercent));
    measureHandOver();
    std::printf("(%.1f s per phase under a private Xvfb; CPU of the game's process and of the X server, user + "
                "system)\n",
                seconds);

    return 0;
}
