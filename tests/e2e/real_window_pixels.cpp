// The real window shows, pixel for pixel, the frame the headless backend draws: the canvas that
// writes the window's memory itself draws what the tests see.
#include <gtest/gtest.h>

#include <string>

#include "GameProcess.h"
#include "Program.h"
#include "Waiting.h"
#include "X11Session.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
#include "support/ScratchFolder.h"

namespace {

// The first pixel where two frames differ, as text, or "" when they are the same.
std::string firstDifference(const plat::RgbImage& a, const plat::RgbImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return "sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y)))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

}

TEST(RealWindowPixels, StartScreenEqualsTheHeadlessFrame)
{
    plat::RgbImage expected;
    {
        plat::Headless drive;
        Windows w = createWindows(drive.app());
        w.Form1->Show();
        expected = drive.render(*w.Form1);
    }
    X11Session x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ScratchFolder dir("lovec-pixels");
    GameProcess game(x.displayName(), dir.path());

    std::string difference = "no window";
    const bool same = waitFor([&] {
        if (unsigned long form1 = x.window("Form1"))
            difference = firstDifference(x.capture(form1), expected);
        return difference.empty();
    });
    EXPECT_TRUE(same) << difference;
}
