// A game pad, as SDL's virtual joystick on the dummy driver: what the pad sends the toolkit, and a
// game played with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DummyDesktop.h"
#include "Program.h"
#include "game/Unit1.h"
#include "support/CaseNames.h"
#include "support/ScratchFolder.h"
#include "support/VirtualPad.h"

using plat::Event;
using plat::Key;
using Kind = plat::Event::Kind;

namespace {

// The dummy driver gives no window the keyboard focus; SDL would drop a pad's input without it.
void letPadsPlayUnfocused() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }

// What the pad's state comes to, once read, as the loop's waits see it.
std::vector<Event> readPads(DummyDesktop& desk)
{
    // SDL turns changes in the pad's state into queued events only when it is updated, so this has
    // to come before the queue is translated.
    SDL_GameControllerUpdate();
    return desk.translated();
}

// The parts of an event that are compared. A case giving only a kind also requires Key::Other and
// an empty text.
struct Sent {
    Kind kind;
    Key key = Key::Other;
    std::string text = {};
};

// act runs on a pad that has already been opened. An empty sent means the move must produce
// nothing but repaints.
struct PadCase {
    const char* what;
    std::function<void(VirtualPad&)> act;
    std::vector<Sent> sent;
};

class PadSends : public ::testing::TestWithParam<PadCase> {};

using B = SDL_GameControllerButton;

// The button is captured by value because the lambda runs long after this call has returned. The
// case keeps only the pointer to what, which is fine for the string literals passed here.
PadCase button(const char* what, B b, Sent s) { return {what, [b](VirtualPad& p) { p.press(b); }, {s}}; }

}

// Whatever act leaves in SDL's queue is collected by the read after it, so a case may update the
// pad several times and expect several events.
TEST_P(PadSends, WhatTheKeyboardSendsForTheSameMove)
{
    DummyDesktop desk;
    letPadsPlayUnfocused();
    VirtualPad pad;
    readPads(desk);  // the pad is found and opened
    GetParam().act(pad);
    std::vector<Event> events;
    for (const Event& e : readPads(desk))
        if (e.kind != Kind::Expose)
            events.push_back(e);
    // The loop below indexes both lists by the same i, so a difference in length has to end the
    // test first.
    ASSERT_EQ(events.size(), GetParam().sent.size());
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, GetParam().sent[i].kind) << i;
        EXPECT_EQ(events[i].key, GetParam().sent[i].key) << i;
        EXPECT_EQ(events[i].text, GetParam().sent[i].text) << i;
        EXPECT_EQ(events[i].form, desk.form) << "the pad plays the first window";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pad, PadSends,
    ::testing::Values(
        button("south button shoots", SDL_CONTROLLER_BUTTON_A, {Kind::Text, Key::Other, "e"}),
        button("west button switches", SDL_CONTROLLER_BUTTON_X, {Kind::Text, Key::Other, "f"}),
        button("dpad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, {Kind::KeyDown, Key::Left}),
        button("dpad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {Kind::KeyDown, Key::Right}),
        button("dpad up", SDL_CONTROLLER_BUTTON_DPAD_UP, {Kind::KeyDown, Key::Up}),
        button("dpad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, {Kind::KeyDown, Key::Down}),
        button("start", SDL_CONTROLLER_BUTTON_START, {Kind::KeyDown, Key::Start}),
        PadCase{"east button does nothing", [](VirtualPad& p) { p.press(SDL_CONTROLLER_BUTTON_B); }, {}},
        PadCase{"a release does nothing",
                [](VirtualPad& p) {
                    // The press is read and its events are thrown away, so only the release is
                    // left to translate.
                    p.press(SDL_CONTROLLER_BUTTON_A);
                    SDL_GameControllerUpdate();
                    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
                    p.release(SDL_CONTROLLER_BUTTON_A);
                },
                {}},
        PadCase{"stick left", [](VirtualPad& p) { p.stick(-20000, 3000); }, {{Kind::KeyDown, Key::Left}}},
        PadCase{"stick down then a little right stays down",
                [](VirtualPad& p) {
                    // The update between the two moves makes SDL report each by itself. Down at
                    // 25000 stays stronger than right at 15000, so the direction does not change
                    // and no second key is sent.
                    p.axis(SDL_CONTROLLER_AXIS_LEFTY, 25000);
                    SDL_GameControllerUpdate();
                    p.axis(SDL_CONTROLLER_AXIS_LEFTX, 15000);
                },
                {{Kind::KeyDown, Key::Down}}},
        PadCase{"stick right then further down turns down",
                [](VirtualPad& p) {
                    // The same two values in the other order: 15000 to the right is already past
                    // the dead zone and sends Right, then 25000 downwards outweighs it and sends
                    // Down.
                    p.axis(SDL_CONTROLLER_AXIS_LEFTX, 15000);
                    SDL_GameControllerUpdate();
                    p.axis(SDL_CONTROLLER_AXIS_LEFTY, 25000);
                },
                {{Kind::KeyDown, Key::Right}, {Kind::KeyDown, Key::Down}}},
        PadCase{"stick up", [](VirtualPad& p) { p.stick(0, -32768); }, {{Kind::KeyDown, Key::Up}}},
        PadCase{"stick within the dead zone", [](VirtualPad& p) { p.stick(9000, -9000); }, {}},
        PadCase{"stick pushed further the same way is one press",
                [](VirtualPad& p) {
                    p.stick(20000, 0);
                    SDL_GameControllerUpdate();
                    p.stick(32767, 0);
                },
                {{Kind::KeyDown, Key::Right}}},
        PadCase{"stick back to the middle and out again is two presses",
                [](VirtualPad& p) {
                    // Passing through the middle ends the first press. Without the update at the
                    // centre SDL would see no change between the two equal positions.
                    p.stick(20000, 0);
                    SDL_GameControllerUpdate();
                    p.stick(0, 0);
                    SDL_GameControllerUpdate();
                    p.stick(20000, 0);
                },
                {{Kind::KeyDown, Key::Right}, {Kind::KeyDown, Key::Right}}},
        PadCase{"unplugged", [](VirtualPad& p) { p.unplug(); }, {{Kind::Deactivate}}}),
    NamedByWhat{});

// The loop reads the pads by itself: a pad plugged in while the program waits is found within a
// second, and its press arrives within the same wait.
TEST(PadReading, APadPluggedInWhileTheLoopWaitsIsFoundAndHeard)
{
    DummyDesktop desk;
    letPadsPlayUnfocused();
    VirtualPad pad;
    // Pressed before the loop has found the pad, and the test never updates the controllers
    // itself, so the wait must do both the finding and the reading.
    pad.press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    plat::Event e;
    bool heard = false;
    // Far more than the second that finding a pad may take, so a slow machine does not fail the
    // test.
    const int64_t deadline = desk.backend().monotonicMs() + 5000;
    // Other events, such as the first repaint, are read and passed over until the key arrives or
    // the wait gives up.
    while (!heard && desk.backend().waitEvent(e, deadline))
        heard = e.kind == Kind::KeyDown && e.key == Key::Up;
    EXPECT_TRUE(heard);
}

// The whole game in the window backend, played with the pad alone.
TEST(PadPlays, StartsSteersShootsSwitchesPausesAndAnUnplugPauses)
{
    ScratchFolder scratch{"lovec-pad"};
    scratch.enter();
    // SDL chooses its video driver when it is initialised, so this must be set before the backend
    // is made.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    plat::Application app(std::make_unique<plat::SdlBackend>());
    letPadsPlayUnfocused();
    TForm1& f = *createWindows(app).Form1;
    f.Show();
    // Held by pointer so that it can be replaced by a second pad after the unplugging. The lambdas
    // capture the pointer by reference and then act on the new pad.
    auto pad = std::make_unique<VirtualPad>();
    auto handle = [&] {
        SDL_GameControllerUpdate();
        app.processPending();
    };
    // The press and the release are handled separately: if both happened before one update, SDL
    // would see an unchanged button and report nothing.
    auto tap = [&](B b) {
        pad->press(b);
        handle();
        pad->release(b);
        handle();
    };
    handle();

    tap(SDL_CONTROLLER_BUTTON_START);
    // Everything after this needs a running level, so the test ends here if there is none.
    ASSERT_TRUE(f.CasT->Enabled) << "Start started the level";
    tap(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    EXPECT_EQ(f.heading, 'A');
    pad->stick(0, 30000);
    handle();
    EXPECT_EQ(f.heading, 'S');
    // The stick is centred again so that no direction is still held during the steps that follow.
    pad->stick(0, 0);
    handle();
    tap(SDL_CONTROLLER_BUTTON_X);
    EXPECT_EQ(f.weapon, 'L');
    // With exactly one arrow to begin with, the 0 expected after the shot means that one was
    // spent.
    ASSERT_EQ(f.quiver, 1);
    tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(f.quiver, 0) << "an arrow was loosed";
    EXPECT_TRUE(f.SipT1->Enabled);

    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(f.paused);
    tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(f.heading, 'S') << "a paused level steers nothing";
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(f.paused);

    // Unplugging reaches the toolkit as Deactivate, the event a window losing the focus also
    // gives.
    pad->unplug();
    handle();
    EXPECT_TRUE(f.paused) << "a pad unplugged mid-level pauses it";
    pad = std::make_unique<VirtualPad>();
    handle();
    EXPECT_TRUE(f.paused) << "plugging one in again does not resume";
    // The replacement pad has to work as well: its Start button is what ends the pause.
    tap(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(f.paused);
}
