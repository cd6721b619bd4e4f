// The real executable on SDL's Wayland driver, in a Wayland compositor, at the output's scale 1
// and 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

#include "GameProcess.h"
#include "HeadlessFrames.h"
#include "Program.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "WaylandSession.h"
#include "assets/Assets.h"
#include "game/Unit1.h"
#include "results/Unit2.h"
#include "platform/headless/Headless.h"
#include "support/CaseNames.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The game's frame in the compositor's output, once it shows the start screen exactly as drawn at
// the output's scale.
std::optional<std::pair<int, int>> startScreenAt(WaylandSession& wl, const plat::RgbImage& start, int scale)
{
    std::optional<std::pair<int, int>> at;
    // The compositor's panel may cover the top of the window.
    const plat::Rect below{0, 100 * scale, 900 * scale, 600 * scale};
    waitFor([&] { return (at = findFrame(wl.capture(), start, 1, below)).has_value(); });
    return at;
}

// The results window as it first shows on an empty table.
plat::RgbImage headlessResults()
{
    ScratchFolder folder("lovec-wayland-rows");
    folder.enter();
    plat::Headless drive;
    Windows w = createWindows(drive.app());
    w.Form2->Show();
    return drive.render(*w.Form2);
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool showsSprite(WaylandSession& wl, std::pair<int, int> at, const char* name)
{
    const plat::RgbImage frame = crop(wl.capture(), {at.first, at.second, 900, 700});
    return findSprite(frame, *assets::picture(name)).has_value();
}

// Clicks at (x, y) of the output until done holds: a compositor may take the first click on a
// window for making it active.
bool clickUntil(WaylandSession& wl, int x, int y, const std::function<bool()>& done)
{
    int looks = 0;
    return waitFor([&] {
        if (looks++ % 25 == 0)
            wl.click(x, y);
        return done();
    });
}

// The compositor's close button, at the right of the title bar that the window at `at` draws
// itself: where the results window then shows.
std::optional<std::pair<int, int>> closeShowsResults(WaylandSession& wl, std::pair<int, int> at, const plat::RgbImage& results)
{
    std::optional<std::pair<int, int>> form2;
    clickUntil(wl, at.first + 900 - 16, at.second - 12,
               [&] { return (form2 = findFrame(wl.capture(), results, 1, {0, 0, 300, 330})).has_value(); });
    return form2;
}

// The text in line between `before` and the next `until`; none when line lacks either.
std::optional<std::string> between(const std::string& line, const std::string& before, char until)
{
    const size_t from = line.find(before);
    if (from == std::string::npos)
        return std::nullopt;
    const size_t start = from + before.size(), end = line.find(until, start);
    if (end == std::string::npos)
        return std::nullopt;
    return line.substr(start, end - start);
}

// The app id that the client asked for each toplevel it made, in order ("" for none), read from
// the protocol log that libwayland writes to standard error under WAYLAND_DEBUG: lines such as
// "-> xdg_surface@12.get_toplevel(new id xdg_toplevel@13)" and
// "-> xdg_toplevel@13.set_app_id("lovec")".
std::vector<std::string> toplevelAppIds(const std::string& log)
{
    std::vector<std::string> ids;
    std::map<std::string, size_t> latest;  // a toplevel's number to its place in ids
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("-> xdg_surface@") != std::string::npos) {
            if (const auto made = between(line, ".get_toplevel(new id xdg_toplevel@", ')')) {
                latest[*made] = ids.size();
                ids.emplace_back();
            }
        } else if (const auto named = between(line, "-> xdg_toplevel@", '.')) {
            const auto id = between(line, ".set_app_id(\"", '"');
            if (id && latest.count(*named))
                ids[latest[*named]] = *id;
        }
    }
    return ids;
}

struct OutputCase {
    const char* what;
    int scale;
};

std::ostream& operator<<(std::ostream& os, const OutputCase& c) { return os << c.what; }

class RealWindowWayland : public ::testing::TestWithParam<OutputCase> {};

// The window is 900 x 700 in the compositor's units, drawn with scale x scale pixels for each:
// the headless picture at that scale, its texts rendered at the larger size.
TEST_P(RealWindowWayland, TheWindowShowsTheHeadlessPictureWithAllTheOutputsPixels)
{
    const int scale = GetParam().scale;
    WaylandSession wl(1100, 860, scale);
    if (!wl.ok())
        GTEST_SKIP() << wl.whyNot();
    const plat::RgbImage start = headlessStartScreen(scale);
    ScratchFolder dir("lovec-wayland");
    GameProcess game("", dir.path(), wl.environment());

    const auto at = startScreenAt(wl, start, scale);
    saveShot(wl.capture(), "wayland-start-x" + std::to_string(scale) + ".bmp");
    ASSERT_TRUE(at) << "the start screen shows, pixel for pixel the headless one; the game said: " << game.errorOutput();
    EXPECT_EQ(game.errorOutput(), "") << "nothing to say on a compositor that shows the window";
}

INSTANTIATE_TEST_SUITE_P(E2e, RealWindowWayland,
                         ::testing::Values(OutputCase{"output scale 1", 1}, OutputCase{"output scale 2", 2}), NamedByWhat{});

TEST(RealWindowWaylandGame, PlayedThroughTheCompositorItSavesANameAndEnds)
{
    WaylandSession wl(1200, 900, 1, "cz");
    if (!wl.ok())
        GTEST_SKIP() << wl.whyNot();
    const plat::RgbImage start = headlessStartScreen();
    const plat::RgbImage results = headlessResults();
    ScratchFolder dir("lovec-wayland-game");
    GameProcess game("", dir.path(), wl.environment());

    const auto at = startScreenAt(wl, start, 1);
    ASSERT_TRUE(at) << "the start screen shows; the game said: " << game.errorOutput();
    EXPECT_TRUE(clickUntil(wl, at->first + 283, at->second + 573, [&] { return showsSprite(wl, *at, "lovec_mec_1.bmp"); }))
        << "the start button starts the level";
    saveShot(wl.capture(), "wayland-level.bmp");
    wl.keys("f");
    EXPECT_TRUE(waitFor([&] { return showsSprite(wl, *at, "lovec_luk_1.bmp"); })) << "F, through the compositor, gives the bow";

    wl.keys("F11");
    const std::pair<int, int> centre{(1200 - 900) / 2, (900 - 700) / 2};
    EXPECT_TRUE(waitFor([&] { return showsSprite(wl, centre, "lovec_luk_1.bmp"); })) << "F11: the frame centred on the output";
    saveShot(wl.capture(), "wayland-fullscreen.bmp");
    wl.keys("F11");
    EXPECT_TRUE(waitFor([&] { return !showsSprite(wl, centre, "lovec_luk_1.bmp") && showsSprite(wl, *at, "lovec_luk_1.bmp"); }))
        << "F11 again: back at its place";

    const std::optional<std::pair<int, int>> form2 = closeShowsResults(wl, *at, results);
    saveShot(wl.capture(), "wayland-results.bmp");
    ASSERT_TRUE(form2) << "the compositor's close shows the results";
    // The keys of ř and í on the Czech layout (5 and 9 of the number row).
    wl.keys("shift+j i rcaron iacute");
    wl.click(form2->first + 85, form2->second + 392);  // "Uložit"
    const fs::path data = dir / "data.dat";
    ASSERT_TRUE(waitFor([&] { return fs::exists(data) && fs::file_size(data) == 34u; })) << "one record saved";
    const std::string bytes = fileText(data);
    EXPECT_EQ(bytes.substr(0, 5), std::string("\x04Ji\xf8\xed")) << "the name typed through the compositor, in the table's code page";
    wl.click(form2->first + 195, form2->second + 392);  // "Zavřít"
    EXPECT_EQ(game.waitExit(), 0) << game.errorOutput();
}

// A desktop finds a window's entry and icon by its app id: each of the game's toplevels carries
// the desktop entry's name.
TEST(RealWindowWaylandGame, BothWindowsCarryTheDesktopEntrysNameAsAppId)
{
    WaylandSession wl(1200, 900);
    if (!wl.ok())
        GTEST_SKIP() << wl.whyNot();
    const plat::RgbImage results = headlessResults();
    ScratchFolder dir("lovec-wayland-app-id");
    auto env = wl.environment();
    env["WAYLAND_DEBUG"] = "1";
    GameProcess game("", dir.path(), env);
    const auto at = startScreenAt(wl, headlessStartScreen(), 1);
    ASSERT_TRUE(at) << "the start screen shows";
    EXPECT_EQ(toplevelAppIds(game.errorOutput()), std::vector<std::string>{"lovec"}) << "the game window";

    ASSERT_TRUE(closeShowsResults(wl, *at, results)) << "the compositor's close shows the results";
    EXPECT_EQ(toplevelAppIds(game.errorOutput()), (std::vector<std::string>{"lovec", "lovec"})) << "and the results window";
}

TEST(RealWindowWaylandGame, ACompositorThatGoesAwayEndsTheGameWithOneLine)
{
    WaylandSession wl(1200, 900);
    if (!wl.ok())
        GTEST_SKIP() << wl.whyNot();
    ScratchFolder dir("lovec-wayland-gone");
    GameProcess game("", dir.path(), wl.environment());
    ASSERT_TRUE(startScreenAt(wl, headlessStartScreen(), 1)) << game.errorOutput();
    wl.stop();
    const int rc = game.waitExit();
    EXPECT_NE(rc, -1) << "the game ends";
    EXPECT_NE(rc, 0);
    const std::string err = game.errorOutput();
    EXPECT_EQ(err, "lovec: the connection to the Wayland display " + wl.socket() + " was lost\n");
}

}
