// Games recorded in the real window, with its late timers and keys at any moment between ticks,
// play back exactly: headless to the same outcome, and in the window to the same final screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "GameProcess.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "X11Session.h"
#include "game/Unit1.h"
#include "platform/Application.h"
#include "platform/headless/HeadlessBackend.h"
#include "replay/GameReplay.h"
#include "replay/ReplayStore.h"
#include "support/CaseNames.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Drives the real game window with X11 clicks and keys, and checks that what was recorded there
// plays back to the same end. recordGame yields a replay file; the tests then verify it in this
// process, hand it to a new game process with --verify, or let playToTheEnd compare a --play run
// with a headless one pixel by pixel. Both helpers return values, which rules out ASSERT inside
// them, so a test asks HasFailure before it relies on a recording. The options tests further down
// need no replay: they start the program with arguments and check window size, exit status and
// standard error.
class RealWindowReplay : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests use x without asking again.
    void SetUp() override
    {
        if (!x.ok())
            GTEST_SKIP() << "no Xvfb";
    }

    // Plays a short game under --record: the start button, then the keys, each as soon as the
    // level clock has moved on since the previous one, then the game window's close button.
    fs::path recordGame(const std::string& keys)
    {
        const fs::path file = dir.path() / "game.replay";
        GameProcess game(x.displayName(), dir.path(), {}, {"--record", file.string()});
        const unsigned long form1 = x.waitWindow("Form1");
        EXPECT_NE(form1, 0u);
        // The click must not come before the start screen is drawn, or there may be no button to
        // take it.
        x.settledCapture(form1, startScreenDrawn);
        x.xdotool("mousemove --window " + std::to_string(form1) + " 283 573 click 1");
        // xdotool sends the keys below to whichever window has the focus, so the game's must have
        // it first.
        EXPECT_TRUE(waitFor([&] { return x.focus(form1); }));
        const plat::Rect clock{650, 30, 240, 28};
        plat::RgbImage before = x.capture(form1);
        for (char k : keys) {
            EXPECT_TRUE(waitFor([&] { return !sameRegion(before, x.capture(form1), clock); }));
            // Taken anew for each key: against the old picture the clock would already differ, and
            // the remaining keys would go out without waiting for the level to move on.
            before = x.capture(form1);
            x.xdotool(std::string("key ") + k);
        }
        x.requestClose(form1);
        EXPECT_NE(x.waitWindow("Form2"), 0u) << "closing the game window shows the results";
        EXPECT_TRUE(waitFor([&] { return fs::exists(file) && fs::exists(dir.path() / "lovec/last.replay"); }))
            << "the game is written when the results window opens; it said: " << game.errorOutput();
        return file;
    }

    // Waits for the game's --play to reach the results window, and compares the game window then
    // with the headless replay's final screen; returns the results window.
    unsigned long playToTheEnd(const fs::path& file, GameProcess& game, const std::string& shotName)
    {
        // The final screen headless, and where the hunter stands (his blink may go on in the window).
        plat::RgbImage expected;
        plat::Rect hunter{};
        // The callback copies the picture and the hunter's bounds out while the replayed
        // application is at hand. The static_casts check nothing at run time: they rely on verify
        // running on a ReplayBackend that wraps a HeadlessBackend.
        const replay::Verdict v = replay::verify(replay::readReplay(file.string()), [&](plat::Application& app, const Windows& w) {
            auto& inner = static_cast<plat::HeadlessBackend&>(static_cast<replay::ReplayBackend&>(app.backend()).inner());
            expected = inner.render(*w.Form1);
            hunter = w.Form1->LV1->bounds();
        });
        EXPECT_TRUE(v.matches) << v.difference;
        // The replay takes its own time, on top of the tests' timeout.
        unsigned long form2 = 0;
        // An endMs of 600000, say, allows ten minutes more. The result is not used, since form2
        // stays 0 when the window does not come.
        waitFor([&] { return (form2 = x.window("Form2")) != 0; }, std::chrono::milliseconds(v.replayed.endMs));
        EXPECT_NE(form2, 0u) << "the replay reaches the results window; it said: " << game.errorOutput();
        if (!form2)
            return 0;
        const unsigned long form1 = x.window("Form1");
        // The condition takes any frame, so a wrong final screen is compared and saved below
        // instead of being waited out.
        const plat::RgbImage shot = x.settledCapture(form1, [](const plat::RgbImage&) { return true; });
        EXPECT_EQ(shot.width, expected.width);
        EXPECT_EQ(shot.height, expected.height);
        // The loop below reads both pictures at the same coordinates, which only equal sizes
        // allow.
        if (shot.width != expected.width || shot.height != expected.height)
            return form2;
        // The results window stands over a part of the game window: that part is not compared.
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0, w2 = 0, h2 = 0;
        x.position(form1, x1, y1);
        x.position(form2, x2, y2);
        x.clientSize(form2, w2, h2);
        // In the game window's own pixels: with the game at 100, 50 and the results at 300, 200,
        // the rectangle starts at 200, 150. The hunter's bounds are used unscaled, which fits
        // because these runs set no scale.
        const plat::Rect covered{x2 - x1, y2 - y1, w2, h2};
        size_t differing = 0;
        for (int py = 0; py < shot.height; ++py)
            for (int px = 0; px < shot.width; ++px)
                if (!hunter.contains(px, py) && !covered.contains(px, py) && !(shot.pixel(px, py) == expected.pixel(px, py)))
                    ++differing;
        saveShot(shot, shotName + "-window.bmp");
        saveShot(expected, shotName + "-headless.bmp");
        EXPECT_EQ(differing, 0u) << "pixels of the played final screen that differ from the headless one";
        return form2;
    }

    // The game processes are locals of the tests and helpers, so they are destroyed before this
    // display and the folder.
    X11Session x;
    ScratchFolder dir{"lovec-replay-e2e"};
};

TEST_F(RealWindowReplay, RecordedInTheWindowVerifiesHeadlessAndThroughTheCommandLine)
{
    const fs::path file = recordGame("fwedesaeewfds");
    // Failures inside recordGame do not stop the test by themselves; without this the file might
    // be missing or incomplete.
    if (HasFailure())
        return;
    const replay::Recording recording = replay::readReplay(file.string());
    // Comparing the encoded bytes covers everything that a replay file stores.
    EXPECT_EQ(replay::encode(recording), replay::encode(replay::readReplay((dir.path() / "lovec/last.replay").string())));
    // The mask leaves the nine permission bits, which must be exactly 0700: a folder with 0755
    // fails.
    EXPECT_EQ(fs::status(dir.path() / "lovec").permissions() & fs::perms::all, fs::perms::owner_all);
    const replay::Verdict v = replay::verify(recording);
    EXPECT_TRUE(v.matches) << v.difference;

    ScratchFolder verifyDir{"lovec-replay-verify"}, refuseDir{"lovec-replay-refuse"};
    GameProcess verified(x.displayName(), verifyDir.path(), {}, {"--verify", file.string()});
    EXPECT_EQ(verified.waitExit(), 0) << verified.errorOutput();

    std::vector<uint8_t> bytes = replay::encode(recording);
    // Flips a single bit in the middle, so 0x41 would become 0x51; the length stays the same.
    bytes[bytes.size() / 2] ^= 0x10;
    const fs::path damaged = dir.path() / "damaged.replay";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the next process reads it.
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    GameProcess refused(x.displayName(), refuseDir.path(), {}, {"--verify", damaged.string()});
    EXPECT_EQ(refused.waitExit(), 1);
    // Exit status 1 alone could also mean a file that does not open, so the message has to name
    // the checksum.
    EXPECT_NE(refused.errorOutput().find("checksum"), std::string::npos) << refused.errorOutput();
}

TEST_F(RealWindowReplay, PlayShowsTheHeadlessFinalScreenAndRefusesToSave)
{
    const fs::path file = recordGame("fedeswde");
    if (HasFailure())
        return;
    // A folder apart from the recording's, so that the data.dat looked at below can only come from
    // this run.
    ScratchFolder playDir{"lovec-replay-play"};
    GameProcess game(x.displayName(), playDir.path(), {}, {"--play", file.string()});
    const unsigned long form2 = playToTheEnd(file, game, "replay-played");
    if (HasFailure())
        return;
    ASSERT_TRUE(waitFor([&] { return x.focus(form2); }));
    // The coordinates count from the results window's corner, not the screen's.
    x.xdotool("mousemove --window " + std::to_string(form2) + " 85 392 click 1");  // "Uložit"
    EXPECT_NE(x.waitWindow("lovec"), 0u) << "a note says that a replayed game is not saved";
    // Looked at after the note has appeared, when the click has been handled. file_size throws for
    // a missing file, so data.dat must exist and be empty.
    EXPECT_EQ(fs::file_size(playDir.path() / "data.dat"), 0u) << "the results table is not written";
}

// Each golden replay, played once in the window (the ten-level game takes its ten minutes and more).
class GoldenInTheWindow : public RealWindowReplay, public ::testing::WithParamInterface<const char*> {};

// The file name also names the pictures: ten-levels.replay gives
// golden-ten-levels.replay-window.bmp and its headless partner.
TEST_P(GoldenInTheWindow, PlaysToTheHeadlessFinalScreen)
{
    const fs::path file = fs::path(LOVEC_FIXTURES) / "replays" / GetParam();
    GameProcess game(x.displayName(), dir.path(), {}, {"--play", file.string()});
    playToTheEnd(file, game, std::string("golden-") + GetParam());
}

// Test names may hold only letters, digits and underscores, so the file names with their dashes
// and dots are converted.
INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenInTheWindow, ::testing::Values("closed-mid-level.replay", "lost-in-level-1.replay", "every-kind-of-hurt.replay",
                                                                           "ten-levels.replay"),
                         [](const auto& golden) { return caseNameOfFile(golden.param); });

TEST_F(RealWindowReplay, EscapeStopsThePlayWithoutResults)
{
    const fs::path file = recordGame("fdsawfe");
    if (HasFailure())
        return;
    ScratchFolder playDir{"lovec-replay-stop"};
    GameProcess game(x.displayName(), playDir.path(), {}, {"--play", file.string()});
    const unsigned long form1 = x.waitWindow("Form1");
    ASSERT_NE(form1, 0u);
    ASSERT_TRUE(waitFor([&] { return x.focus(form1); }));
    x.xdotool("key Escape");
    EXPECT_EQ(game.waitExit(), 0) << game.errorOutput();
    EXPECT_EQ(x.window("Form2"), 0u);
    // The file would outlast the process, so its absence speaks for the whole run; the test of
    // --play finds it, empty, after a results window did open.
    EXPECT_FALSE(fs::exists(playDir.path() / "data.dat")) << "no results window opened";
}

}

namespace {

// The options that shape the window, and the command line's answers, as the installed program
// gives them.
class RealWindowOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x.ok())
            GTEST_SKIP() << "no Xvfb";
    }
    // Larger than the 1800 x 1400 of the doubled window, so that it fits, and different from both
    // scaled sizes, so that fullscreen cannot be mistaken for either.
    X11Session x{2000, 1600};
    ScratchFolder dir{"lovec-options-e2e"};
};

TEST_F(RealWindowOptions, FullscreenCoversTheScreenAndScaleEnlarges)
{
    struct Case {
        std::vector<std::string> args;
        int width, height;
    };
    // The scale is given once with an equals sign and once as a separate argument, so both
    // spellings are covered. The plain window is 900 x 700.
    const Case cases[] = {{{"--fullscreen"}, 2000, 1600}, {{"--scale=2"}, 1800, 1400}, {{"--scale", "1"}, 900, 700}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ScratchFolder run{"lovec-options-run"};
        GameProcess game(x.displayName(), run.path(), {}, c.args);
        const unsigned long form1 = x.waitWindow("Form1");
        ASSERT_NE(form1, 0u) << game.errorOutput();
        int w = 0, h = 0;
        // The window can be found before it has its final size, so the size is polled; w and h
        // keep the last one measured for the message.
        EXPECT_TRUE(waitFor([&] {
            x.clientSize(form1, w, h);
            return w == c.width && h == c.height;
        })) << w << " x " << h;
    }
}

TEST_F(RealWindowOptions, CommandLineAnswersAndRefusals)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* error;  // a part of the one line on standard error, or "" for none
    };
    // Status 2 stands for a command line that is not understood, 1 for a replay that cannot be
    // read. Where the expected text ends in a newline, nothing may follow it on that line.
    const Case cases[] = {
        {{"--help"}, 0, ""},
        {{"--version"}, 0, ""},
        {{"--bogus"}, 2, "lovec: unknown option '--bogus' (see 'lovec --help')\n"},
        {{"--scale=0"}, 2, "lovec: --scale: '0' is not a whole number from 1 to 16\n"},
        {{"--verify", "missing.replay"}, 1, "missing.replay: cannot open: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ScratchFolder run{"lovec-options-run"};
        GameProcess game(x.displayName(), run.path(), {}, c.args);
        EXPECT_EQ(game.waitExit(), c.status);
        const std::string said = game.errorOutput();
        if (*c.error == '\0')
            EXPECT_EQ(said, "");
        else
            EXPECT_NE(said.find(c.error), std::string::npos) << said;
        // Counts line ends, so a refusal that adds a second line, such as a usage text, fails even
        // when the expected part is there.
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

}
