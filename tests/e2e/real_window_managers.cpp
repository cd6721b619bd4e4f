// The game window in a window manager's hands: placed on a small screen, maximised, made
// fullscreen and back, and with the results window over it; and destroyed by another client.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include "GameProcess.h"
#include "HeadlessFrames.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "X11Session.h"
#include "assets/Assets.h"
#include "support/CaseNames.h"
#include "support/ScratchFolder.h"

namespace {

struct Manager {
    const char* what;
    const char* program;  // "" for none
};

std::ostream& operator<<(std::ostream& os, const Manager& m) { return os << m.what; }

const Manager kOpenbox{"openbox", "openbox"}, kMetacity{"metacity", "metacity"}, kXfwm4{"xfwm4", "xfwm4"},
    kNone{"no window manager", ""};

bool hasSize(X11Session& x, unsigned long window, int width, int height)
{
    int w = 0, h = 0;
    x.clientSize(window, w, h);
    return w == width && h == height;
}

class RealWindowManaged : public ::testing::TestWithParam<Manager> {
protected:
    // The game on a screen of this size under the case's window manager; its window, once it
    // shows the start screen (that screen into startScreen).
    unsigned long startGame(int width, int height, const std::string& resources = "", bool startScreenNeeded = true)
    {
        game.reset();
        x = std::make_unique<X11Session>(width, height, GetParam().program);
        if (!x->ok() || (!resources.empty() && !x->mergeResources(resources)))
            return 0;
        game = std::make_unique<GameProcess>(x->displayName(), dir.path());
        const unsigned long form1 = x->waitWindow("Form1");
        if (!startScreenNeeded)
            return form1;
        if (form1)
            startScreen = x->settledCapture(form1, startScreenDrawn);
        if (form1 && startScreen.rgb.empty())
            saveShot(x->capture(form1), std::string("no-start-screen-") + GetParam().what + ".bmp");  // for the failure's reader
        return startScreen.rgb.empty() ? 0 : form1;
    }
    void clickAt(unsigned long window, int cx, int cy)
    {
        x->xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(cx) + " " + std::to_string(cy) + " click 1");
    }

    ScratchFolder dir{"lovec-managed"};
    std::unique_ptr<X11Session> x;
    std::unique_ptr<GameProcess> game;
    plat::RgbImage startScreen;
};

#define START_GAME(form1, ...)                                \
    const unsigned long form1 = startGame(__VA_ARGS__);       \
    if (!x->ok())                                             \
        GTEST_SKIP() << "no Xvfb, or no " << GetParam().what; \
    ASSERT_NE(form1, 0u) << "the game window shows the start screen; the game said: " << (game ? game->errorOutput() : "")

struct ScreenCase {
    int width, height;
    const char* resources;
    int factor;  // the desktop's scale that the resources give
};

// The whole framed window on the screen where it fits; where even the game's own size does not,
// the frame's top-left corner at the screen's.
TEST_P(RealWindowManaged, TheFirstPlaceKeepsTheFramedWindowOnTheScreen)
{
    for (const ScreenCase& screen : {ScreenCase{1366, 768, "", 1}, ScreenCase{800, 600, "", 1},
                                     ScreenCase{3840, 2160, "Xft.dpi: 192\n", 2}}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        // On a screen smaller than the game the window shows only part of it.
        START_GAME(form1, screen.width, screen.height, screen.resources, false);
        const int w = 900 * screen.factor, h = 700 * screen.factor;
        const bool fits = w < screen.width && h < screen.height;
        int left = 0, top = 0;
        std::array<long, 4> frame{};
        EXPECT_TRUE(waitFor([&] {
            x->position(form1, left, top);
            frame = x->frameExtents(form1);
            if (frame[2] == 0)
                return false;  // not framed yet
            if (!fits)
                return left - frame[0] == 0 && top - frame[2] == 0;
            return left - frame[0] >= 0 && top - frame[2] >= 0 && left + w + frame[1] <= screen.width &&
                   top + h + frame[3] <= screen.height;
        })) << "the window at " << left << ", " << top << " with its frame " << frame[0] << ", " << frame[1] << ", "
            << frame[2] << ", " << frame[3];
    }
}

// On a screen with room for twice the game, the maximised window shows it drawn at twice the size.
TEST_P(RealWindowManaged, AMaximisedWindowStaysMaximisedThroughTheLevelStartWithTheFrameCentred)
{
    for (const ScreenCase& screen : {ScreenCase{1366, 768, "", 1}, ScreenCase{2200, 1640, "", 2}}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        const int f = screen.factor;
        START_GAME(form1, screen.width, screen.height);
        // Both ways in one request, as the maximise button asks: xfwm4 takes a second request for
        // the other way as the end of the first.
        x->changeState(form1, true, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
        int w = 0, h = 0;
        ASSERT_TRUE(waitFor([&] {
            x->clientSize(form1, w, h);
            return w > 900 && h > 700;
        })) << "the window manager maximises the window";

        const plat::Rect centre{(w - 900 * f) / 2, (h - 700 * f) / 2, 900 * f, 700 * f};
        const plat::RgbImage expected = f == 1 ? startScreen : headlessStartScreen(f);
        const plat::RgbImage maximised =
            x->settledCapture(form1, [&](const plat::RgbImage& s) { return crop(s, centre).rgb == expected.rgb; });
        const std::string shot = std::string(GetParam().what) + "-x" + std::to_string(f) + ".bmp";
        saveShot(maximised, "maximised-" + shot);
        ASSERT_FALSE(maximised.rgb.empty()) << "the start screen, centred, as the headless backend draws it at scale " << f;

        clickAt(form1, centre.left + 283 * f, centre.top + 573 * f);  // the start button
        plat::RgbImage running;
        EXPECT_TRUE(waitFor([&] {
            running = x->capture(form1);
            return findSprite(blockCorners(crop(running, centre), f), *assets::picture("lovec_mec_1.bmp")).has_value();
        })) << "the level runs in the centred frame";
        saveShot(running, "maximised-level-" + shot);
        EXPECT_TRUE(hasSize(*x, form1, w, h)) << "the level start leaves the maximised window as it is";
        const size_t around = static_cast<size_t>(w) * h - static_cast<size_t>(centre.width) * centre.height;
        EXPECT_EQ(countNear(running, {0, 0, w, h}, plat::clBtnFace, 0) - countNear(running, centre, plat::clBtnFace, 0), around)
            << "around the frame only the button face: no copy of the start screen stays";
    }
}

TEST_P(RealWindowManaged, F11GoesFullscreenAndBackToTheSamePlaceEveryTime)
{
    for (const auto& [sw, sh] : {std::pair{1280, 1024}, std::pair{1366, 768}}) {
        SCOPED_TRACE(std::to_string(sw) + " x " + std::to_string(sh));
        START_GAME(form1, sw, sh);
        int left = 0, top = 0;
        ASSERT_TRUE(waitFor([&] {
            x->position(form1, left, top);
            return x->frameExtents(form1)[2] > 0 && x->focus(form1);
        }));
        x->position(form1, left, top);
        for (int round = 1; round <= 2; ++round) {
            x->xdotool("key F11");
            EXPECT_TRUE(waitFor([&] { return hasSize(*x, form1, sw, sh); })) << "round " << round << ": the screen is covered";
            const plat::Rect centre{(sw - 900) / 2, (sh - 700) / 2, 900, 700};
            const size_t above = static_cast<size_t>(sw) * centre.top;
            plat::RgbImage full;
            EXPECT_TRUE(waitFor([&] {
                full = x->capture(form1);
                return startScreenDrawn(crop(full, centre)) && countNear(full, {0, 0, sw, centre.top}, plat::clBtnFace, 0) == above;
            })) << "round " << round << ": the picture centred on the screen, only the button face above it: no second copy";
            int fx = -1, fy = -1;
            x->position(form1, fx, fy);
            EXPECT_EQ(fx, 0);
            EXPECT_EQ(fy, 0) << "no row of the picture is cut at the top";
            if (round == 1) {
                // The start button, clicked again while the level does not run: on a loaded
                // machine a click may come while the window manager is still settling the window.
                int looks = 0;
                EXPECT_TRUE(waitFor([&] {
                    if (looks++ % 25 == 0)
                        clickAt(form1, centre.left + 283, centre.top + 573);
                    return findSprite(crop(x->capture(form1), centre), *assets::picture("lovec_mec_1.bmp")).has_value();
                })) << "the start button works in fullscreen";
            }

            x->xdotool("key F11");
            int nx = 0, ny = 0;
            EXPECT_TRUE(waitFor([&] {
                x->position(form1, nx, ny);
                return hasSize(*x, form1, 900, 700) && nx == left && ny == top && !x->hasState(form1, "_NET_WM_STATE_FULLSCREEN");
            })) << "round " << round << ": back at " << left << ", " << top << " and 900 x 700, not at " << nx << ", " << ny;
        }
    }
}

// The table cannot be read (a folder stands in its place): the error box shows over the results
// window, which shows over the game window, each modal for the one below; closing the box gives
// the keyboard back to the results window.
TEST_P(RealWindowManaged, TheResultsWindowAndTheErrorBoxAreModalForTheWindowBelow)
{
    std::filesystem::create_directory(dir.path() / "data.dat");
    START_GAME(form1, 1280, 1024);
    x->requestClose(form1);
    const unsigned long form2 = x->waitWindow("Form2");
    ASSERT_NE(form2, 0u) << "the close request shows the results";
    EXPECT_EQ(x->transientFor(form2), form1);
    EXPECT_TRUE(x->hasState(form2, "_NET_WM_STATE_MODAL"));
    const unsigned long box = x->waitWindow("lovec");
    ASSERT_NE(box, 0u) << "the error box shows";
    EXPECT_EQ(x->transientFor(box), form2);
    EXPECT_TRUE(x->hasState(box, "_NET_WM_STATE_MODAL"));

    x->requestClose(box);
    EXPECT_TRUE(waitFor([&] { return x->window("lovec") == 0 && x->focused() == form2; }))
        << "the results window has the keyboard again";
}

INSTANTIATE_TEST_SUITE_P(E2e, RealWindowManaged, ::testing::Values(kOpenbox, kMetacity, kXfwm4), NamedByWhat{});

// A window destroyed by another client, with and without a window manager.
class RealWindowDestroyed : public RealWindowManaged {};
TEST_P(RealWindowDestroyed, ByAnotherClientTheGameWindowEndsTheGameAsAClose)
{
    START_GAME(form1, 1280, 1024);
    x->xdotool("windowclose " + std::to_string(form1));
    const unsigned long form2 = x->waitWindow("Form2");
    ASSERT_NE(form2, 0u) << "the results show, as after a close; the game said: " << game->errorOutput();
    ASSERT_FALSE(x->settledCapture(form2, [](const plat::RgbImage&) { return true; }).rgb.empty());
    clickAt(form2, 195, 392);  // "Zavřít"
    EXPECT_EQ(game->waitExit(), 0) << game->errorOutput();
    EXPECT_EQ(game->errorOutput(), "");
}
INSTANTIATE_TEST_SUITE_P(E2e, RealWindowDestroyed, ::testing::Values(kNone, kOpenbox, kMetacity, kXfwm4), NamedByWhat{});

// A direction key still held when the game ends: its repeats must not replace the name that the
// results window offers selected.
class RealWindowHeldKey : public RealWindowManaged {};
TEST_P(RealWindowHeldKey, HeldWhenTheResultsShowItDoesNotReplaceTheName)
{
    START_GAME(form1, 1280, 1024);
    ASSERT_EQ(x->run("xset r rate 200 25"), 0) << "the key repeats soon";
    ASSERT_TRUE(waitFor([&] { return x->focus(form1); }));
    x->xdotool("keydown d");
    x->requestClose(form1);
    const unsigned long form2 = x->waitWindow("Form2");
    ASSERT_NE(form2, 0u);
    x->watchKeyPresses(form2);
    ASSERT_TRUE(waitFor([&] { return x->focused() == form2 || x->focus(form2); })) << "the results window has the keyboard";
    EXPECT_TRUE(waitFor([&] { return x->keyPressesSeen() >= 5; })) << "the held key repeats into the results window";
    x->xdotool("keyup d");
    x->xdotool("key x");
    clickAt(form2, 85, 392);  // "Uložit"
    const std::filesystem::path data = dir.path() / "data.dat";
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(data) && std::filesystem::file_size(data) == 34u; }));
    std::ifstream in(data, std::ios::binary);
    std::string record((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(record.substr(0, 2), std::string("\x01x")) << "the name is the one key pressed in the results window";
}
INSTANTIATE_TEST_SUITE_P(E2e, RealWindowHeldKey, ::testing::Values(kNone, kOpenbox, kMetacity, kXfwm4), NamedByWhat{});

}
