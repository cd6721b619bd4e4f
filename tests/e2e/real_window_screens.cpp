// The game window on the screens players have: resized by the user, on a high-density desktop,
// in fullscreen, and with no display at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "GameProcess.h"
#include "HeadlessFrames.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "X11Session.h"
#include "assets/Assets.h"
#include "support/CaseNames.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the game as a separate process against a private X server and checks what its window shows
// after resizing, scaling, F11 and failed starts. A typical test opens an X11Session, skips if
// that is not ok, starts a GameProcess in a ScratchFolder, waits for the window and compares
// settled captures with headless pictures or earlier captures. The X server acts on requests at
// its own pace, so expected states are polled with waitFor. Locals are destroyed in reverse order,
// so the game goes before its folder and its display. The parameterised tests at the end read the
// exit code and the error text instead.
bool hasSize(X11Session& x, unsigned long window, int width, int height)
{
    int w = 0, h = 0;
    x.clientSize(window, w, h);
    return w == width && h == height;
}

// The sprite is looked for at its own pixel size, so a capture of a game drawn larger has to be
// reduced before it comes here.
bool hunterShows(const plat::RgbImage& shot)
{
    return findSprite(shot, *assets::picture("lovec_mec_1.bmp")).has_value();
}

void save(const plat::RgbImage& shot, const std::string& name) { saveShot(shot, name); }

// The game's window once it shows the start screen (that screen into shot), or 0.
unsigned long startScreenWindow(X11Session& x, plat::RgbImage& shot)
{
    const unsigned long form1 = x.waitWindow("Form1");
    if (form1)
        shot = x.settledCapture(form1, startScreenDrawn);
    // A start screen that never settled leaves the capture empty and counts like a missing window,
    // so callers need only one check against 0.
    return shot.rgb.empty() ? 0 : form1;
}

// A click at window pixel (x, y) on the start button: the level start gives the window its
// 900 x 700 back, and the level runs.
void startLevelGivesTheWindowBack(X11Session& x, unsigned long form1, int clickX, int clickY)
{
    // The coordinates are relative to the window, so the click lands on the button wherever the
    // window stands on the screen.
    x.xdotool("mousemove --window " + std::to_string(form1) + " " + std::to_string(clickX) + " " +
              std::to_string(clickY) + " click 1");
    // The size is waited for first: only at 900 x 700 is the game drawn at the scale at which
    // hunterShows can find the hunter.
    EXPECT_TRUE(waitFor([&] { return hasSize(x, form1, 900, 700); })) << "the level start gives the window 900 x 700 back";
    EXPECT_TRUE(waitFor([&] { return hunterShows(x.capture(form1)); })) << "and the level runs";
}

TEST(RealWindowScreens, AUserResizeIsUndoneByTheNextLevelStart)
{
    X11Session x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ScratchFolder dir("lovec-e2e");
    GameProcess game(x.displayName(), dir.path());
    plat::RgbImage start;
    const unsigned long form1 = startScreenWindow(x, start);
    ASSERT_NE(form1, 0u);

    // Smaller, with the start button still inside.
    x.xdotool("windowsize " + std::to_string(form1) + " 800 620");
    ASSERT_TRUE(waitFor([&] { return hasSize(x, form1, 800, 620); }));
    // The width check turns down a capture still taken at the old size.
    const plat::RgbImage resized = x.settledCapture(form1, [](const plat::RgbImage& s) { return s.width == 800; });
    save(resized, "resized.bmp");
    // More than 150,000 of the 300,000 pixels have to be meadow; the rest is left to whatever is
    // drawn over it.
    EXPECT_GT(countNear(resized, {0, 0, 600, 500}, kMeadow, 0), 600u * 500 / 2) << "the window shows the game's top left";

    // The start button at 250, 550, 66 x 46 in the game's own pixels.
    startLevelGivesTheWindowBack(x, form1, 283, 573);
}

TEST(RealWindowScreens, AWindowMadeLargerByHandShowsTheGameAsLargeAsItFitsCentred)
{
    X11Session x(3840, 2160);
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ScratchFolder dir("lovec-e2e");
    // Scale 1 is set explicitly, so a doubled picture can come only from the resize.
    GameProcess game(x.displayName(), dir.path(), {{"LOVEC_SCALE", "1"}});
    plat::RgbImage plain;
    const unsigned long form1 = startScreenWindow(x, plain);
    ASSERT_NE(form1, 0u);

    // Room for twice the game, with 100 and 60 pixels to spare around it.
    x.xdotool("windowsize " + std::to_string(form1) + " 1900 1460");
    ASSERT_TRUE(waitFor([&] { return hasSize(x, form1, 1900, 1460); }));
    // 1900 / 900 and 1460 / 700 both lie a little above 2, so the game is drawn at 1800 x 1400.
    // Half of what remains is the offset: (1900 - 1800) / 2 = 50 and (1460 - 1400) / 2 = 30.
    const plat::Rect game2x{50, 30, 1800, 1400};
    const plat::RgbImage twice = headlessStartScreen(2);
    const plat::RgbImage large = x.settledCapture(form1, [&](const plat::RgbImage& s) {
        return s.width == 1900 && crop(s, game2x).rgb == twice.rgb;
    });
    save(large, "enlarged-by-hand.bmp");
    ASSERT_FALSE(large.rgb.empty()) << "the game drawn at twice the size, centred: the headless picture at scale 2";
    // Only the left and top strips are counted, and they have to be button face to the last pixel:
    // 73,000 here and 57,000 in the next check.
    EXPECT_EQ(countNear(large, {0, 0, 50, 1460}, plat::clBtnFace, 0), 50u * 1460) << "button face around it";
    EXPECT_EQ(countNear(large, {0, 0, 1900, 30}, plat::clBtnFace, 0), 1900u * 30);

    // The button's middle, 250 + 66 / 2 = 283 and 550 + 46 / 2 = 573, is doubled and moved by the
    // margins, which gives 616, 1176.
    startLevelGivesTheWindowBack(x, form1, 50 + 283 * 2, 30 + 573 * 2);  // the start button, doubled
}

TEST(RealWindowScreens, AHighDensityDesktopShowsTheGameDrawnAtTwiceTheSize)
{
    X11Session x(3840, 2160);
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    // The resource has to be on the server before the game starts, because the window is expected
    // to come up already doubled. 192 is twice the usual 96 dpi.
    ASSERT_TRUE(x.mergeResources("Xft.dpi: 192\n")) << "xrdb cannot load the resolution";
    ScratchFolder dir("lovec-e2e");

    plat::RgbImage scaled;
    {
        // The inner block ends this game before the second one starts; both windows are called
        // Form1, and a search by name could not tell them apart.
        GameProcess game(x.displayName(), dir.path());
        const unsigned long form1 = x.waitWindow("Form1");
        ASSERT_NE(form1, 0u);
        EXPECT_TRUE(waitFor([&] { return hasSize(x, form1, 1800, 1400); })) << "Xft.dpi 192 is a factor of 2";
        const plat::RgbImage twice = headlessStartScreen(2);
        scaled = x.settledCapture(form1, [&](const plat::RgbImage& s) { return s.rgb == twice.rgb; });
        save(scaled, "start-screen-x2.bmp");
        ASSERT_FALSE(scaled.rgb.empty()) << "the start screen, pixel for pixel the headless one at scale 2";

        // The start button at 250, 550, 66 x 46 in the game's own pixels.
        x.xdotool("mousemove --window " + std::to_string(form1) + " 566 1146 click 1");
        // The level is drawn at twice the size, so the capture is brought back to single pixels
        // before the hunter is looked for.
        EXPECT_TRUE(waitFor([&] { return hunterShows(blockCorners(x.capture(form1), 2)); })) << "a click at the scaled button starts the level";
    }
    // Without this wait, the next waitWindow could return the first game's window while it is
    // still closing.
    ASSERT_TRUE(waitFor([&] { return x.window("Form1") == 0; })) << "the first game is gone with its window";
    // The server still holds Xft.dpi 192, so this also shows that LOVEC_SCALE wins over the
    // desktop's resolution.
    GameProcess unscaled(x.displayName(), dir.path(), {{"LOVEC_SCALE", "1"}});
    const unsigned long form1 = x.waitWindow("Form1");
    ASSERT_NE(form1, 0u);
    ASSERT_TRUE(waitFor([&] { return hasSize(x, form1, 900, 700); }));
    const plat::RgbImage once = headlessStartScreen(1);
    EXPECT_FALSE(x.settledCapture(form1, [&](const plat::RgbImage& s) { return s.rgb == once.rgb; }).rgb.empty())
        << "at scale 1 the picture is the headless one at scale 1";
}

TEST(RealWindowScreens, F11ShowsTheGameCentredOnTheWholeScreenAndBack)
{
    X11Session x(1280, 1024);
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ScratchFolder dir("lovec-e2e");
    GameProcess game(x.displayName(), dir.path());
    const unsigned long form1 = x.waitWindow("Form1");
    ASSERT_NE(form1, 0u);
    const plat::RgbImage start = x.settledCapture(form1, startScreenDrawn);
    ASSERT_FALSE(start.rgb.empty());
    // The place is noted before F11, to compare with once the window comes back.
    int left = 0, top = 0;
    x.position(form1, left, top);

    // xdotool sends the key to whichever window has the focus, so without this F11 could miss the
    // game.
    ASSERT_TRUE(waitFor([&] { return x.focus(form1); }));
    x.xdotool("key F11");
    ASSERT_TRUE(waitFor([&] { return hasSize(x, form1, 1280, 1024); })) << "the window covers the screen";
    // The margins are (1280 - 900) / 2 = 190 and (1024 - 700) / 2 = 162.
    const plat::Rect centre{(1280 - 900) / 2, (1024 - 700) / 2, 900, 700};
    const plat::RgbImage full = x.settledCapture(form1, [&](const plat::RgbImage& s) { return crop(s, centre).rgb == start.rgb; });
    save(full, "fullscreen.bmp");
    ASSERT_FALSE(full.rgb.empty()) << "the game's picture, centred";
    EXPECT_EQ(countNear(full, {0, 0, 1280, centre.top}, plat::clBtnFace, 0), 1280u * centre.top) << "on the button face";
    // Starting at -1 keeps a position that was never filled in from passing as 0, 0.
    int x0 = -1, y0 = -1;
    x.position(form1, x0, y0);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);

    x.xdotool("key F11");
    EXPECT_TRUE(waitFor([&] { return hasSize(x, form1, 900, 700); })) << "F11 again gives the window back";
    // Size and place may be restored at different moments, so the place gets a wait of its own.
    EXPECT_TRUE(waitFor([&] {
        x.position(form1, x0, y0);
        return x0 == left && y0 == top;
    })) << "at its place";
    EXPECT_FALSE(x.settledCapture(form1, [&](const plat::RgbImage& s) { return s.rgb == start.rgb; }).rgb.empty());
}

struct NoDisplayCase {
    const char* what;
    // With no value, DISPLAY is left out of the game's environment; with one, the error text has
    // to name it.
    std::optional<std::string> display;
};

std::ostream& operator<<(std::ostream& os, const NoDisplayCase& c) { return os << c.what; }

class RealWindowWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(RealWindowWithoutDisplay, TheGameSaysSoAndFails)
{
    ScratchFolder dir("lovec-e2e");
    // The SDL driver and Wayland variables are removed as well, so settings of the machine running
    // the tests cannot give the game another way to a window.
    GameProcess game(GetParam().display.value_or(""), dir.path(),
                     {{"SDL_VIDEODRIVER", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"DISPLAY", GetParam().display}});
    const int rc = game.waitExit();
    // -1 is kept apart from the other codes, so a game that hangs is not taken for one that failed
    // as it should.
    EXPECT_NE(rc, -1) << "the game ends";
    EXPECT_NE(rc, 0);
    const std::string err = game.errorOutput();
    EXPECT_NE(err.find("cannot open a window"), std::string::npos) << err;
    if (GetParam().display) {
        EXPECT_NE(err.find("the X display " + *GetParam().display), std::string::npos) << "it names the display: " << err;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
}

INSTANTIATE_TEST_SUITE_P(E2e, RealWindowWithoutDisplay,
                         ::testing::Values(NoDisplayCase{"no display set", std::nullopt},
                                           NoDisplayCase{"a display nobody serves", ":64999"}),
                         NamedByWhat{});

struct ScaleCase {
    const char* what;
    const char* value;
};

std::ostream& operator<<(std::ostream& os, const ScaleCase& c) { return os << c.what; }

class RealWindowBadScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RealWindowBadScale, IsOneLineNamingLovecScaleAndWhatItTakes)
{
    // A working display leaves the scale as the only reason to fail, and its size matters to the
    // case that asks for too much.
    X11Session x(1280, 1024);
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ScratchFolder dir("lovec-e2e");
    GameProcess game(x.displayName(), dir.path(), {{"LOVEC_SCALE", GetParam().value}});
    const int rc = game.waitExit();
    EXPECT_NE(rc, -1) << "the game ends";
    EXPECT_NE(rc, 0);
    const std::string err = game.errorOutput();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    EXPECT_NE(err.find("LOVEC_SCALE \"" + std::string(GetParam().value) + "\""), std::string::npos) << err;
    EXPECT_NE(err.find("whole number"), std::string::npos) << "it says what it takes: " << err;
}

// The last value is a valid whole number, but 2 would need 1800 x 1400 on a screen of 1280 x 1024.
INSTANTIATE_TEST_SUITE_P(E2e, RealWindowBadScale,
                         ::testing::Values(ScaleCase{"zero", "0"}, ScaleCase{"negative", "-1"}, ScaleCase{"a word", "abc"},
                                           ScaleCase{"a fraction", "2.5"}, ScaleCase{"larger than the screen", "2"}),
                         NamedByWhat{});

struct DriverCase {
    const char* what;
    bool runtimeFolder;
    // The start of the reason the game has to give in brackets after the Wayland display's name.
    const char* why;
};

std::ostream& operator<<(std::ostream& os, const DriverCase& c) { return os << c.what; }

class RealWindowDrivers : public ::testing::TestWithParam<DriverCase> {};

TEST_P(RealWindowDrivers, AWaylandDisplayThatCannotShowAWindowGivesWayToXOnceInOneLine)
{
    X11Session x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ScratchFolder dir("lovec-e2e");
    // The scratch folder exists but holds no socket of that name, so the connection fails later
    // than it does with no runtime folder at all.
    const std::optional<std::string> runtime = GetParam().runtimeFolder ? std::optional(dir.path().string()) : std::nullopt;
    GameProcess game(x.displayName(), dir.path(),
                     {{"SDL_VIDEODRIVER", std::nullopt}, {"WAYLAND_DISPLAY", "lovec-nobody-serves-this"}, {"XDG_RUNTIME_DIR", runtime}});
    // The window is waited for before the error text is judged, so the game has already fallen
    // back to X by then.
    EXPECT_NE(x.waitWindow("Form1"), 0u) << "the window shows on the X display; the game said: " << game.errorOutput();
    const std::string err = game.errorOutput();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    // The closing bracket is not part of the match, so the game may add detail after the reason.
    EXPECT_NE(err.find("the Wayland display lovec-nobody-serves-this (" + std::string(GetParam().why)), std::string::npos) << err;
    EXPECT_NE(err.find("the X display " + x.displayName() + " is used instead"), std::string::npos) << err;
}

INSTANTIATE_TEST_SUITE_P(E2e, RealWindowDrivers,
                         ::testing::Values(DriverCase{"no runtime folder", false, "XDG_RUNTIME_DIR is not set"},
                                           DriverCase{"no such socket", true, "wayland not available"}),
                         NamedByWhat{});

}
