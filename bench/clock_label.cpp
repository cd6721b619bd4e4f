// What one tick of the level clock costs to show on the headless backend: the clock label's
// caption changed as a level's clock changes it, ten times a second, and the window's repaint of
// what that changed, at device scale 1 and 2. Prints figures, asserts nothing.
//
//   clock_label [levels: 20]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Measure.h"
#include "Program.h"
#include "game/Unit1.h"
#include "platform/Canvas.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/ScratchFolder.h"

namespace {

// The clock's caption with this many hundredths of a second left.
std::string clockCaption(int hundredths)
{
    char text[24];  // room for any int the compiler can see, though a level has at most 6000
    std::snprintf(text, sizeof text, "00:00:%02d.%02d", hundredths / 100, hundredths % 100);
    return text;
}

struct TickCost {
    double cpuUs, wallUs;
};

// Every tick of `levels` levels of 60 seconds, each caption change repainted at once, in a window
// of that device scale.
TickCost clockTicks(int levels, int scale)
{
    plat::Headless drive;
    Windows w = createWindows(drive.app());
    TForm1& f = *w.Form1;
    f.Show();
    dynamic_cast<plat::HeadlessWindow&>(f.ensureWindow()).setDeviceScale(scale);
    plat::Canvas& canvas = f.ensureWindow().canvas();
    f.paint(canvas);
    // The first second lets the clock's digits take their slots, as the first ticks of a level do.
    for (int left = 6000; left > 5900; left -= 10) {
        f.CasL->Caption = clockCaption(left);
        f.paintDamage(canvas);
    }
    int ticks = 0;
    const double w0 = wallSeconds(), c0 = cpuSeconds();
    for (int level = 0; level < levels; ++level)
        for (int left = 6000 - level % 10; left > 0; left -= 10, ++ticks) {
            f.CasL->Caption = clockCaption(left);
            f.paintDamage(canvas);
        }
    return {(cpuSeconds() - c0) / ticks * 1e6, (wallSeconds() - w0) / ticks * 1e6};
}

}

int main(int argc, char** argv)
{
    const int levels = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    ScratchFolder dir("lovec-bench");
    dir.enter();
    for (const int scale : {1, 2}) {
        const TickCost cost = clockTicks(levels, scale);
        std::printf("clock label at scale %d: %.2f us CPU, %.2f us wall a tick (caption change and repaint), %d levels\n",
                    scale, cost.cpuUs, cost.wallUs, levels);
    }
    return 0;
}
