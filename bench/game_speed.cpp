// How fast the game runs on the headless backend: virtual game seconds simulated per CPU second
// over whole ten-level games with random-ish keys, and the cost of composing one frame of level 10
// with every actor on the meadow. Prints figures, asserts nothing.
//
//   game_speed [games]     (default 20 games)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Measure.h"
#include "Program.h"
#include "game/Unit1.h"
#include "platform/Canvas.h"
#include "platform/headless/Headless.h"
#include "results/Unit2.h"
#include "support/ScratchFolder.h"

namespace {

// A fresh program whose results window is closed through its frame as soon as it shows.
struct Program {
    plat::Headless drive;
    TForm1* f1;
    TForm2* f2;
    Program()
    {
        Windows w = createWindows(drive.app());
        f1 = w.Form1;
        f2 = w.Form2;
        f1->Show();
        auto shown = f2->OnShow;
        f2->OnShow = [this, shown] {
            shown();
            drive.at(0, [this] { drive.closeViaFrame(*f2); });
        };
    }
};

struct GameRun {
    int64_t virtualMs;
    double cpu;
    long events;
};

// One whole game of ten levels: the hunter cannot die (many lives), keys come every 20..300 ms,
// the shop is used between levels. The games of a run follow each other in one program, as a
// player's do: the results window closes and the next game starts from the fresh start screen.
GameRun playWholeGame(Program& p, std::mt19937& rng)
{
    TForm1& f = *p.f1;
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const char keys[] = "adswfeADSWFEee";
    f.lives = 100000;

    const double cpu0 = cpuSeconds();
    const int64_t t0 = p.drive.now();
    long events = 0;
    for (int level = 1; level <= 10; ++level) {
        for (plat::SpeedButton* b : {f.SpeedButton3, f.SpeedButton2, f.SpeedButton4})
            if (b->Enabled && pick(0, 1))
                p.drive.click(*b);
        p.drive.click(*f.SpeedButton1);
        while (f.CasT->Enabled) {
            p.drive.advance(pick(20, 300));
            p.drive.typeText(f, std::string(1, keys[pick(0, int(sizeof keys) - 2)]));
            events += 2;
        }
    }
    return {p.drive.now() - t0, cpuSeconds() - cpu0, events};
}

// Level 10 a few seconds in, then every cone and arrow put on the meadow as well.
void fillMeadow(Program& p)
{
    TForm1& f = *p.f1;
    f.level = 10;
    f.lives = 100000;
    p.drive.click(*f.SpeedButton1);
    p.drive.advance(3000);
    for (int k = 1; k <= 5; ++k) {
        plat::Image* cone = f.tree(k).cone[0];
        cone->Left = 80 + 90 * k;
        cone->Top = 60 + 70 * k;
        cone->Visible = true;
        plat::Image* arrow = f.arrowSlot(k).pictures[0];
        arrow->Left = 40 + 100 * k;
        arrow->Top = 420 - 60 * k;
        arrow->Visible = true;
    }
    f.shownHunterPicture()->Visible = true;
    int shown = 0;
    for (plat::Control* c : f.controls())
        shown += c->Visible ? 1 : 0;
    std::printf("frame of level 10: %d of %zu controls visible\n", shown, f.controls().size());
}

struct FrameCopy {
    double inCacheUs, outOfCacheUs;
};

// The floor for composing a frame: one memcpy of its 4-byte pixels, from a buffer still in the
// cache, and from buffers far apart that together exceed any cache.
FrameCopy frameCopy(int width, int height, int copies)
{
    const size_t bytes = size_t(width) * height * 4;
    const int buffers = 64;  // 64 frames of 900 x 700: 160 MB, more than the caches of any machine
    std::vector<std::vector<uint8_t>> from(buffers, std::vector<uint8_t>(bytes, 1));
    std::vector<uint8_t> to(bytes);
    size_t checksum = 0;
    double w0 = wallSeconds();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(to.data(), from[0].data(), bytes);
        checksum += to[size_t(i) % bytes];
    }
    const double inCache = (wallSeconds() - w0) / copies * 1e6;
    w0 = wallSeconds();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(to.data(), from[size_t(i) % buffers].data(), bytes);
        checksum += to[size_t(i) % bytes];
    }
    const double outOfCache = (wallSeconds() - w0) / copies * 1e6;
    if (checksum == 0)
        std::printf("(no copy)\n");
    return {inCache, outOfCache};
}

}

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;

    // The game over writes the results file into the current directory: use a scratch one.
    ScratchFolder dir("lovec-bench");
    dir.enter();

    std::mt19937 rng(7);
    int64_t virtualMs = 0;
    double cpu = 0;
    std::vector<double> ratios;
    Program player;
    for (int g = 1; g <= games; ++g) {
        const GameRun r = playWholeGame(player, rng);
        ratios.push_back(r.virtualMs / 1000.0 / r.cpu);
        if (g <= 3)
            std::printf("game %d: %.0f virtual s in %.3f CPU s (%ld events): %.0fx\n", g, r.virtualMs / 1000.0, r.cpu,
                        r.events, ratios.back());
        virtualMs += r.virtualMs;
        cpu += r.cpu;
    }
    // A game takes only some hundredths of a second, so other load on the machine shows: the median
    // and the best game say more than the mean.
    std::sort(ratios.begin(), ratios.end());
    std::printf("game speed over %d games: median %.0fx, best %.0fx, all together %.0fx real time (virtual game "
                "seconds per CPU second; goal >= 150000x)\n",
                games, ratios[ratios.size() / 2], ratios.back(), virtualMs / 1000.0 / cpu);

    {
        Program p;
        fillMeadow(p);
        TForm1& f = *p.f1;
        plat::Canvas& canvas = f.ensureWindow().canvas();
        const int frames = 300;
        for (int i = 0; i < 10; ++i)
            f.paint(canvas);  // warm the text and picture caches

        // The whole client area composed, as after an expose.
        double w0 = wallSeconds(), c0 = cpuSeconds();
        for (int i = 0; i < frames; ++i)
            f.paint(canvas);
        const double composeUs = (wallSeconds() - w0) / frames * 1e6;
        const double composeCpuUs = (cpuSeconds() - c0) / frames * 1e6;

        // The same, then read back as the headless window presents it.
        size_t checksum = 0;
        w0 = wallSeconds();
        c0 = cpuSeconds();
        for (int i = 0; i < frames; ++i) {
            f.invalidate();
            checksum += p.drive.render(f).rgb[size_t(i) % 1000];
        }
        const double renderUs = (wallSeconds() - w0) / frames * 1e6;
        const double renderCpuUs = (cpuSeconds() - c0) / frames * 1e6;

        // Frames as the running level asks for them: 20 ms of play, then whatever the window
        // repaints for it (only the render is timed).
        double typicalWall = 0, typicalCpu = 0;
        for (int i = 0; i < frames; ++i) {
            p.drive.advance(20);
            const double tw = wallSeconds(), tc = cpuSeconds();
            checksum += p.drive.render(f).rgb[size_t(i) % 1000];
            typicalWall += wallSeconds() - tw;
            typicalCpu += cpuSeconds() - tc;
        }
        const double typicalUs = typicalWall / frames * 1e6;
        // The same frames painted alone, without the read-back.
        double paintWall = 0;
        {
            for (int i = 0; i < frames; ++i) {
                p.drive.advance(20);
                const double tw = wallSeconds();
                f.paintDamage(canvas);
                paintWall += wallSeconds() - tw;
                checksum += p.drive.render(f).rgb[size_t(i) % 1000];
            }
        }

        // How many frames running play asks for: one virtual second rendered millisecond by
        // millisecond, each render painting only what the ticks of that millisecond changed.
        long framesAsked = 0, areas = 0, pixels = 0;
        for (int ms = 0; ms < 1000; ++ms) {
            p.drive.advance(1);
            checksum += p.drive.render(f).rgb[size_t(ms) % 1000];
            framesAsked += f.paintedAreas().empty() ? 0 : 1;
            for (const plat::Rect& r : f.paintedAreas()) {
                ++areas;
                pixels += long(r.width) * r.height;
            }
        }

        const FrameCopy copy = frameCopy(f.ClientWidth, f.ClientHeight, frames);
        std::printf("compose a whole frame (paint %dx%d): %.0f us (%.0f us CPU), %.0f frames/s\n", int(f.ClientWidth),
                    int(f.ClientHeight), composeUs, composeCpuUs, 1e6 / composeUs);
        std::printf("copy one frame of the same size (memcpy): %.0f us in cache, %.0f us out of cache; the compose "
                    "is %.2fx the out-of-cache copy  [goal <= 2x]\n",
                    copy.inCacheUs, copy.outOfCacheUs, composeUs / copy.outOfCacheUs);
        std::printf("compose and present a whole frame (headless render, read back): %.0f us (%.0f us CPU), %.0f "
                    "frames/s\n",
                    renderUs, renderCpuUs, 1e6 / renderUs);
        std::printf("present a frame of running play (every 20 ms, read back included): %.0f us (%.0f us CPU), %.0f "
                    "frames/s [%zu]\n",
                    typicalUs, typicalCpu / frames * 1e6, 1e6 / typicalUs, checksum % 10);
        std::printf("paint a frame of running play alone (what 20 ms of play changed): %.1f us\n",
                    paintWall / frames * 1e6);
        std::printf("running level 10 asks for %ld frames a second, of %.1f areas and %ld pixels each on average\n",
                    framesAsked, double(areas) / std::max(1L, framesAsked), pixels / std::max(1L, framesAsked));
    }

    return 0;
}
