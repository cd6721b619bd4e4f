// The toolkit's windows on the real window backend, in this process, under a private X server.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "Waiting.h"
#include "X11Session.h"
#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/sdl/SdlBackend.h"

namespace {

TEST(RealWindowFocus, AWindowThatClosesGivesTheKeyboardBackToTheOneBelow)
{
    X11Session x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    // SDL reads both variables when it starts its video, so they must be set before the backend
    // exists; the last argument, 1, replaces values taken over from the surrounding session.
    setenv("DISPLAY", x.displayName().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    plat::Application app(std::make_unique<plat::SdlBackend>());
    plat::Form* game = app.CreateForm<plat::Form>();
    game->Caption = "Game";
    std::u32string typed;
    game->OnKeyPress = [&](char32_t& k) { typed += k; };
    plat::Form* results = app.CreateForm<plat::Form>();
    results->Caption = "Results";
    results->Left = 100;
    game->Show();
    results->Show();
    unsigned long gameWindow = 0, resultsWindow = 0;
    // The windows belong to this process, so the wait itself has to pump the toolkit's events
    // between looks.
    ASSERT_TRUE(waitFor([&] {
        app.processPending();
        return (gameWindow = x.window("Game")) && (resultsWindow = x.window("Results"));
    }));
    // The server refuses the focus to a window that is not viewable yet, so the request is
    // repeated until it holds.
    ASSERT_TRUE(waitFor([&] {
        app.processPending();
        return x.focus(resultsWindow);
    }));

    results->Hide();  // as its frame's close button does
    // focus() set RevertToParent, by which the server alone would pass the keyboard to the root
    // window here; the game window gets it only if the toolkit asks for it.
    EXPECT_TRUE(waitFor([&] {
        app.processPending();
        return x.focused() == gameWindow;
    })) << "the game window has the keyboard again";
    x.xdotool("key a");
    EXPECT_TRUE(waitFor([&] {
        app.processPending();
        return typed == U"a";
    })) << "and the next key reaches it without a click";
}

}
