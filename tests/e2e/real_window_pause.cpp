// The game in a real X window under a window manager, in this process: leaving the window or
// minimising it pauses a running level, and a pad plays it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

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

extern char** environ;

namespace {

// The window manager of the test's own on the session's display, ended with the test. It is ready
// once its start-up has run to the end: it names itself on the root window before that, and a
// window mapped in between may never be managed, nor shown (the window's show waits for it).
class WindowManager {
public:
    explicit WindowManager(const std::string& display)
    {
        setenv("DISPLAY", display.c_str(), 1);
        const char* const argv[] = {"openbox", "--sm-disable", "--startup", "xprop -root -f _LOVEC_WM_READY 8s -set _LOVEC_WM_READY 1", nullptr};
        if (posix_spawnp(&pid_, argv[0], nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            pid_ = -1;
        const std::string check = "xprop -display " + display + " -root _LOVEC_WM_READY 2>/dev/null | grep -q '\"1\"'";
        ready_ = pid_ > 0 && waitFor([&] { return std::system(check.c_str()) == 0; });
    }
    ~WindowManager()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

class RealWindowPause : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x.ok())
            GTEST_SKIP() << "no Xvfb";
        wm = std::make_unique<WindowManager>(x.displayName());
        if (!wm->ready())
            GTEST_SKIP() << "no openbox";
        scratch.enter();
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

    X11Session x;
    std::unique_ptr<WindowManager> wm;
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
