// The game's CPU use in real time on the window backend (needs a display: run under xvfb-run -a
// or with DISPLAY set): the idle start screen, between two levels, and level 10 with every actor,
// each against a bare window that only waits for events. Prints figures, asserts nothing.
//
//   cpu_use [seconds per phase]     (default 10)
//
// The bare window talks to the window library directly: it is the baseline the toolkit is judged
// against, so it must not go through the toolkit.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Measure.h"
#include "Program.h"
#include "game/Unit1.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/sdl/SdlBackend.h"
#include "results/Unit2.h"

namespace {

struct Use {
    double percent, wall;
};

// Runs the application's loop for the given wall time and returns the process's CPU use meanwhile.
// With nothing else due, the loop would wait for input for ever: a timer of the bench's own wakes
// it once, at the end.
Use runFor(plat::Application& app, plat::Timer& wake, double seconds)
{
    wake.Enabled = false;
    wake.Interval = int(seconds * 1000) + 5;
    wake.Enabled = true;
    const double w0 = wallSeconds(), c0 = cpuSeconds();
    const double end = w0 + seconds;
    app.runLoop([&] { return wallSeconds() >= end; });
    const double wall = wallSeconds() - w0;
    wake.Enabled = false;
    return {100.0 * (cpuSeconds() - c0) / wall, wall};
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

    const double w0 = wallSeconds(), c0 = cpuSeconds();
    const double end = w0 + seconds;
    for (double now = w0; now < end; now = wallSeconds())
        SDL_WaitEventTimeout(&e, int((end - now) * 1000) + 1);
    const double wall = wallSeconds() - w0;
    const Use use{100.0 * (cpuSeconds() - c0) / wall, wall};

    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return use;
}

}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;

    // A level end or game over could write the results file: keep it out of the current directory.
    const std::filesystem::path home = std::filesystem::current_path();
    std::string dir = (std::filesystem::temp_directory_path() / "lovec-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    std::filesystem::current_path(dir);

    Use idle{}, between{}, level10{};
    int levelShown = 0;
    try {
        plat::Application app(std::make_unique<plat::SdlBackend>());
        app.Initialize();
        Windows w = createWindows(app);
        TForm1& f = *w.Form1;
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

        f.SpeedButton1->Click();  // level 10: five squirrels, five trees and their cones
        levelShown = f.level;
        runFor(app, wake, 0.5);
        level10 = runFor(app, wake, std::min(seconds, 55.0));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cpu_use: %s\n", e.what());
        std::filesystem::current_path(home);
        std::filesystem::remove_all(dir);
        return 1;
    }
    const Use bare = bareWindow(seconds);

    std::printf("idle %.3f%% (bare SDL %.3f%%)  [goal <= 0.5%%]\n", idle.percent, bare.percent);
    std::printf("between levels %.3f%% (bare SDL %.3f%%)  [goal <= 0.5%%]\n", between.percent, bare.percent);
    std::printf("level %d %.3f%% (bare SDL %.3f%%)  [goal <= 3%%]\n", levelShown, level10.percent, bare.percent);
    std::printf("(%.1f s per phase, CPU of this process only: user + system)\n", seconds);

    std::filesystem::current_path(home);
    std::filesystem::remove_all(dir);
    return 0;
}
