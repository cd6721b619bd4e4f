// The game in a real X window under a window manager, in this process: leaving the window or
// minimising it pauses a running level, and a pad plays it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Program.h"
#include "Waiting.h"
#include "X11Session.h"
#include "game/Unit1.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/sdl/SdlBackend.h"
#include "support/ScratchFolder.h"
#include "support/VirtualPad.h"

namespace {

class RealWindowPause : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x.ok())
            GTEST_SKIP() << "no Xvfb, or no openbox";
        scratch.enter();
        setenv("DISPLAY", x.displayName().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        app = std::make_unique<plat::Application>(std::make_unique<plat::SdlBackend>());
        const Windows w = createWindows(*app);
        game = w.Form1;
        game->Show();
        ASSERT_TRUE(waitFor([&] {
            app->processPending();
            return (form1 = x.window("Form1")) != 0 && x.focus(form1);
        })) << "the game window shows and takes the keyboard";
    }
    void TearDown() override
    {
        // The results window would wait for a player.
        if (game && game->paused)
            game->togglePause();
        if (game)
            game->CasT->Enabled = false;
    }
    bool until(const std::function<bool()>& cond)
    {
        return waitFor([&] {
            app->processPending();
            return cond();
        });
    }
    void startTheLevel()
    {
        // Many lives: a level that runs on while a condition is awaited must not end the game,
        // whose results window would wait for a player.
        game->lives = 100000;
        game->SpeedButton1->Click();
        ASSERT_TRUE(game->CasT->Enabled);
        ASSERT_FALSE(game->paused);
    }

    X11Session x{1280, 1024, "openbox"};
    ScratchFolder scratch{"lovec-pause-e2e"};
    std::unique_ptr<plat::Application> app;
    TForm1* game = nullptr;
    unsigned long form1 = 0;
};

}

TEST_F(RealWindowPause, LeavingTheWindowPausesAndOnlyThePlayerResumes)
{
    startTheLevel();
    plat::Form* other = app->CreateForm<plat::Form>();
    other->Caption = "Other";
    other->Left = 950;
    other->Show();
    unsigned long otherWindow = 0;
    ASSERT_TRUE(until([&] { return (otherWindow = x.window("Other")) != 0 && x.focus(otherWindow); }));
    EXPECT_TRUE(until([&] { return game->paused; })) << "the focus left the game window";
    ASSERT_TRUE(until([&] { return x.focus(form1); }));
    EXPECT_TRUE(game->paused) << "coming back does not resume";
    const std::string clock = game->CasL->Caption;
    x.xdotool("key p");
    EXPECT_TRUE(until([&] { return !game->paused; })) << "P resumes";
    EXPECT_TRUE(until([&] { return game->CasL->Caption.get() != clock; })) << "and the clock runs again";
}

TEST_F(RealWindowPause, MinimisingPauses)
{
    startTheLevel();
    x.xdotool("windowminimize " + std::to_string(form1));
    EXPECT_TRUE(until([&] { return game->paused; }));
    // The focus leaves before the window has gone: brought back before that, it may go after.
    ASSERT_TRUE(until([&] { return x.window("Form1") == 0; })) << "the window is minimised";
    // xdotool's own --sync would wait without end where the window manager is slow to map it.
    x.xdotool("windowactivate " + std::to_string(form1));
    ASSERT_TRUE(until([&] { return x.focused() == form1; }));
    EXPECT_TRUE(game->paused) << "coming back does not resume";
}

TEST_F(RealWindowPause, APadStartsPausesAndSteersTheFocusedGame)
{
    VirtualPad pad;
    pad.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(until([&] { return game->CasT->Enabled.get(); })) << "Start started the level";
    pad.release(SDL_CONTROLLER_BUTTON_START);
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_TRUE(until([&] { return game->heading == 'W'; }));
    pad.press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(until([&] { return game->paused; }));
    pad.unplug();
    EXPECT_TRUE(game->paused);
}
