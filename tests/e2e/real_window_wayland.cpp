// The real executable on SDL's Wayland driver, in a Wayland compositor: played by keys and clicks
// that go through the compositor, at the output's scale 1 and 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameProcess.h"
#include "Program.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "WaylandSession.h"
#include "assets/Assets.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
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
    waitFor([&] { return (at = findFrame(wl.capture(), start, factor)).has_value(); });
    return at;
}

bool showsSprite(WaylandSession& wl, std::pair<int, int> at, int factor, const char* name)
{
    const plat::RgbImage frame = shrinkBlocks(crop(wl.capture(), {at.first, at.second, 900 * factor, 700 * factor}), factor);
    return findSprite(frame, *assets::picture(name)).has_value();
}

TEST(RealWindowWayland, ItShowsTheHeadlessPictureStartsByAClickAndClosesThroughTheCompositor)
{
    WaylandSession wl(1200, 900);
    if (!wl.ok())
        GTEST_SKIP() << wl.whyNot();
    const plat::RgbImage start = headlessStartScreen();
    ScratchFolder dir("lovec-wayland-game");
    GameProcess game("", dir.path(), wl.environment());

    const auto at = startScreenAt(wl, start, 1);
    saveShot(wl.capture(), "wayland-start.bmp");
    ASSERT_TRUE(at) << "the start screen shows, pixel for pixel the headless one; the game said: " << game.errorOutput();
    EXPECT_EQ(game.errorOutput(), "") << "nothing to say on a compositor that shows the window";

    wl.click(at->first + 283, at->second + 573);  // the start button
    EXPECT_TRUE(waitFor([&] { return showsSprite(wl, *at, 1, "lovec_mec_1.bmp"); })) << "the level runs";
    saveShot(wl.capture(), "wayland-level.bmp");

    // The close button at the right of the title bar that the window draws itself.
    wl.click(at->first + 900 - 16, at->second - 12);
    EXPECT_TRUE(waitFor([&] { return fs::exists(dir / "data.dat"); })) << "the close request shows the results, which make the table";
    EXPECT_EQ(game.errorOutput(), "");
}

}
