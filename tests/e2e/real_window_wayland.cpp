// The real executable on SDL's Wayland driver, in a Wayland compositor, at the output's scale 1
// and 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "GameProcess.h"
#include "Program.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "WaylandSession.h"
#include "assets/Assets.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
#include "support/CaseNames.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

plat::RgbImage headlessStartScreen()
{
    plat::Headless drive;
    Windows w = createWindows(drive.app());
    w.Form1->Show();
    return drive.render(*w.Form1);
}

// The game's frame in the compositor's output, once it shows the start screen exactly.
std::optional<std::pair<int, int>> startScreenAt(WaylandSession& wl, const plat::RgbImage& start, int factor)
{
    std::optional<std::pair<int, int>> at;
    // The compositor's panel may cover the top of the window.
    waitFor([&] { return (at = findFrame(wl.capture(), start, factor, {0, 100, 900, 600})).has_value(); });
    return at;
}

struct OutputCase {
    const char* what;
    int scale;
};

std::ostream& operator<<(std::ostream& os, const OutputCase& c) { return os << c.what; }

class RealWindowWayland : public ::testing::TestWithParam<OutputCase> {};

// The window is 900 x 700 in the compositor's units, drawn with scale x scale pixels for each:
// the headless picture, every pixel a whole block.
TEST_P(RealWindowWayland, TheWindowShowsTheHeadlessPictureWithAllTheOutputsPixels)
{
    const int scale = GetParam().scale;
    WaylandSession wl(1100, 860, scale);
    if (!wl.ok())
        GTEST_SKIP() << wl.whyNot();
    const plat::RgbImage start = headlessStartScreen();
    ScratchFolder dir("lovec-wayland");
    GameProcess game("", dir.path(), wl.environment());

    const auto at = startScreenAt(wl, start, scale);
    saveShot(wl.capture(), "wayland-start-x" + std::to_string(scale) + ".bmp");
    ASSERT_TRUE(at) << "the start screen shows, pixel for pixel the headless one; the game said: " << game.errorOutput();
    EXPECT_EQ(game.errorOutput(), "") << "nothing to say on a compositor that shows the window";
}

INSTANTIATE_TEST_SUITE_P(E2e, RealWindowWayland,
                         ::testing::Values(OutputCase{"output scale 1", 1}, OutputCase{"output scale 2", 2}), NamedByWhat{});

}
