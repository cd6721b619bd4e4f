// The window backend's translation of SDL's events into the toolkit's, on made-up events.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <ostream>
#include <string>

#include "DummyDesktop.h"
#include "platform/Canvas.h"
#include "platform/Control.h"
#include "platform/Timer.h"
#include "support/CaseNames.h"

using plat::Event;
using Kind = plat::Event::Kind;

namespace {

constexpr uint32_t kStranger = 4242;  // an id no window of ours has

// Any type other than SDL_MOUSEBUTTONDOWN gives the released state, so type and state cannot
// disagree. The position is in window pixels, before any scale is taken off.
SDL_Event button(uint32_t window, uint8_t which, uint32_t type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Makes presses only. The repeat count stays 0, which marks a first press; a case that wants a
// held key sets it on the returned event.
SDL_Event key(uint32_t window, SDL_Keycode sym, uint16_t mod = KMOD_NONE)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event text(uint32_t window, const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    // The event holds its text in a fixed array, so the copy is bounded by that array's size and
    // terminated; a longer text would be cut short.
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    return e;
}

// data1 and data2 carry the new position for a move and the new size for a size change. The other
// window events used here leave them at 0.
SDL_Event windowEvent(uint32_t window, uint8_t what, int data1 = 0, int data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = what;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// The mouse events among these (repaints that a change of the window causes may come with them).
std::vector<Event> mouse(const std::vector<Event>& events)
{
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.kind == Kind::MouseDown || e.kind == Kind::MouseUp)
            out.push_back(e);
    return out;
}

// The event is built by a function because the window's id is known only once the test body has
// opened its desktop, long after the table of cases is made.
struct TranslationCase {
    const char* what;
    std::function<SDL_Event(uint32_t ours)> make;
    Kind kind;  // None: nothing reaches the toolkit
    int x = 0, y = 0;
    // Compared for every case that expects an event, so the default also states that mouse, expose
    // and close events carry Key::Other.
    plat::Key key = plat::Key::Other;
};

// GoogleTest prints a failing parameter through this operator.
std::ostream& operator<<(std::ostream& os, const TranslationCase& c) { return os << c.what; }

class Translation : public ::testing::TestWithParam<TranslationCase> {};

TEST_P(Translation, GivesTheToolkitEventOrNothing)
{
    DummyDesktop desk;
    const TranslationCase& c = GetParam();
    // Each case opens its own desktop, so the fullscreen state the F11 case leaves behind cannot
    // reach another case.
    const auto events = desk.translate(c.make(desk.id()));
    if (c.kind == Kind::None) {
        EXPECT_TRUE(events.empty());
        return;
    }
    // Stops the test here on a wrong count, since front() of an empty vector is undefined.
    ASSERT_EQ(events.size(), 1u);
    const Event& e = events.front();
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.form, desk.form);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
    EXPECT_EQ(e.key, c.key);
}

// Besides plain translations, the table holds pairs that differ in one detail: Ctrl+C is Copy, but
// Ctrl with the right Alt and C gives nothing, as that combination types a character. The release
// at x = 299 is on the last column of a client 300 wide.
INSTANTIATE_TEST_SUITE_P(
    Sdl, Translation,
    ::testing::Values(
        TranslationCase{"left press", [](uint32_t w) { return button(w, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN, 10, 20); }, Kind::MouseDown, 10, 20},
        TranslationCase{"left release", [](uint32_t w) { return button(w, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP, 299, 0); }, Kind::MouseUp, 299, 0},
        TranslationCase{"right press ignored", [](uint32_t w) { return button(w, SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONDOWN, 10, 20); }, Kind::None},
        TranslationCase{"right release ignored", [](uint32_t w) { return button(w, SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONUP, 10, 20); }, Kind::None},
        TranslationCase{"middle press ignored", [](uint32_t w) { return button(w, SDL_BUTTON_MIDDLE, SDL_MOUSEBUTTONDOWN, 10, 20); }, Kind::None},
        TranslationCase{"backspace", [](uint32_t w) { return key(w, SDLK_BACKSPACE); }, Kind::KeyDown, 0, 0, plat::Key::Backspace},
        TranslationCase{"keypad enter", [](uint32_t w) { return key(w, SDLK_KP_ENTER); }, Kind::KeyDown, 0, 0, plat::Key::Enter},
        TranslationCase{"escape", [](uint32_t w) { return key(w, SDLK_ESCAPE); }, Kind::KeyDown, 0, 0, plat::Key::Escape},
        TranslationCase{"arrow up", [](uint32_t w) { return key(w, SDLK_UP); }, Kind::KeyDown, 0, 0, plat::Key::Up},
        TranslationCase{"arrow down", [](uint32_t w) { return key(w, SDLK_DOWN); }, Kind::KeyDown, 0, 0, plat::Key::Down},
        TranslationCase{"pause key", [](uint32_t w) { return key(w, SDLK_PAUSE); }, Kind::KeyDown, 0, 0, plat::Key::Pause},
        TranslationCase{"pause key held",
                        [](uint32_t w) {
                            // SDL marks the presses a held key generates with a non-zero repeat.
                            // Nothing may come of them, or holding the key would send Pause again
                            // and again.
                            SDL_Event e = key(w, SDLK_PAUSE);
                            e.key.repeat = 1;
                            return e;
                        },
                        Kind::None},
        TranslationCase{"letter key comes as text only", [](uint32_t w) { return key(w, SDLK_w); }, Kind::None},
        TranslationCase{"ctrl c copies", [](uint32_t w) { return key(w, SDLK_c, KMOD_LCTRL); }, Kind::KeyDown, 0, 0, plat::Key::Copy},
        TranslationCase{"ctrl x cuts", [](uint32_t w) { return key(w, SDLK_x, KMOD_RCTRL); }, Kind::KeyDown, 0, 0, plat::Key::Cut},
        TranslationCase{"ctrl v pastes", [](uint32_t w) { return key(w, SDLK_v, KMOD_LCTRL); }, Kind::KeyDown, 0, 0, plat::Key::Paste},
        TranslationCase{"shift insert pastes", [](uint32_t w) { return key(w, SDLK_INSERT, KMOD_LSHIFT); }, Kind::KeyDown, 0, 0, plat::Key::Paste},
        TranslationCase{"ctrl z undoes", [](uint32_t w) { return key(w, SDLK_z, KMOD_LCTRL); }, Kind::KeyDown, 0, 0, plat::Key::Undo},
        TranslationCase{"ctrl a selects all", [](uint32_t w) { return key(w, SDLK_a, KMOD_LCTRL); }, Kind::KeyDown, 0, 0, plat::Key::SelectAll},
        TranslationCase{"ctrl alt c is a typed character", [](uint32_t w) { return key(w, SDLK_c, KMOD_LCTRL | KMOD_RALT); }, Kind::None},
        TranslationCase{"shift delete cuts", [](uint32_t w) { return key(w, SDLK_DELETE, KMOD_LSHIFT); }, Kind::KeyDown, 0, 0, plat::Key::Cut},
        // Only the repaint of the window it made fullscreen.
        TranslationCase{"F11 never reaches the form", [](uint32_t w) { return key(w, SDLK_F11); }, Kind::Expose},
        TranslationCase{"close button", [](uint32_t w) { return windowEvent(w, SDL_WINDOWEVENT_CLOSE); }, Kind::CloseRequest},
        TranslationCase{"exposed", [](uint32_t w) { return windowEvent(w, SDL_WINDOWEVENT_EXPOSED); }, Kind::Expose},
        TranslationCase{"restored", [](uint32_t w) { return windowEvent(w, SDL_WINDOWEVENT_RESTORED); }, Kind::Expose},
        TranslationCase{"focus gained", [](uint32_t w) { return windowEvent(w, SDL_WINDOWEVENT_FOCUS_GAINED); }, Kind::None},
        TranslationCase{"focus lost", [](uint32_t w) { return windowEvent(w, SDL_WINDOWEVENT_FOCUS_LOST); }, Kind::Deactivate},
        TranslationCase{"minimised", [](uint32_t w) { return windowEvent(w, SDL_WINDOWEVENT_MINIMIZED); }, Kind::Deactivate},
        TranslationCase{"press in a stranger's window", [](uint32_t) { return button(kStranger, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN, 1, 1); }, Kind::None},
        TranslationCase{"key in a stranger's window", [](uint32_t) { return key(kStranger, SDLK_RETURN); }, Kind::None},
        TranslationCase{"text in a stranger's window", [](uint32_t) { return text(kStranger, "a"); }, Kind::None},
        TranslationCase{"close of a stranger's window", [](uint32_t) { return windowEvent(kStranger, SDL_WINDOWEVENT_CLOSE); }, Kind::None},
        TranslationCase{"resize of a stranger's window", [](uint32_t) { return windowEvent(kStranger, SDL_WINDOWEVENT_SIZE_CHANGED, 10, 10); }, Kind::None}),
    NamedByWhat{});

// Goes through SDL's queue and the application's own processing rather than translate(), so the
// whole way to the form's handler is covered. The text is 7 bytes of UTF-8 but 5 characters, since
// Č and ě take two bytes each.
TEST(SdlText, NonAsciiTextReachesTheKeyPressCharacterByCharacter)
{
    DummyDesktop desk;
    std::u32string typed;
    desk.form->OnKeyPress = [&](char32_t& k) { typed += k; };
    SDL_Event e = text(desk.id(), "Čeněk");
    // SDL copies the event into its queue, so the local one need not outlive this call.
    SDL_PushEvent(&e);
    desk.app->processPending();
    EXPECT_EQ(typed, U"Čeněk");
}

// A control that paints one pixel, to find it again in the window.
class Dot : public plat::Control {
public:
    using Control::Control;
    // The colour must stay the one expectDotBlock looks for. The control covers one pixel only
    // because addDot gives it a width and height of 1.
    void paint(plat::Canvas& canvas) override { canvas.fillRect(bounds(), {200, 0, 0}); }
};

// Checks both directions, window to form and form to window, and that the first does not set off
// the second.
TEST(SdlResize, TheFormFollowsTheWindowAndItsSizeRestoresTheWindow)
{
    for (const int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        DummyDesktop desk(scale);
        SDL_Window* w = desk.window().sdlWindow();
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        EXPECT_EQ(width, 300 * scale);
        EXPECT_EQ(height, 200 * scale);

        // As the window manager does it; what is left over beyond whole factors stays unused.
        SDL_SetWindowSize(w, 161 * scale + scale - 1, 97 * scale + scale - 1);
        // At scale 2 the window is now 161 * 2 + 1 = 323 by 97 * 2 + 1 = 195 pixels. Divided by 2
        // and rounded down, that is a client of 161 by 97 with one pixel over each way.
        const auto events = desk.translated();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().kind, Kind::Expose);
        EXPECT_EQ(desk.form->ClientWidth, 161) << "the window size over the factor";
        EXPECT_EQ(desk.form->ClientHeight, 97);
        SDL_GetWindowSize(w, &width, &height);
        // Were the form's new size sent back, the window would shrink to 322 at scale 2 and lose
        // the odd pixel. At scale 1 nothing is left over, so only scale 2 can show this.
        EXPECT_EQ(width, 161 * scale + scale - 1) << "the form's following does not resize the window again";

        desk.form->ClientWidth = 300;
        desk.form->ClientHeight = 200;
        desk.translated();
        SDL_GetWindowSize(w, &width, &height);
        EXPECT_EQ(width, 300 * scale);
        EXPECT_EQ(height, 200 * scale);
    }
}

// The move is only announced by a made-up event; the real window stays at (x0, y0). If the backend
// answered by moving the window to the form's new position, the position read at the end would
// have changed.
TEST(SdlResize, TheFormFollowsAMoveWithoutMovingTheWindowAgain)
{
    DummyDesktop desk;
    int x0 = 0, y0 = 0;
    SDL_GetWindowPosition(desk.window().sdlWindow(), &x0, &y0);
    EXPECT_TRUE(desk.translate(windowEvent(desk.id(), SDL_WINDOWEVENT_MOVED, x0 + 40, y0 + 50)).empty());
    EXPECT_EQ(desk.form->Left, x0 + 40) << "an error box is centred over where the window is";
    EXPECT_EQ(desk.form->Top, y0 + 50);
    int x1 = 0, y1 = 0;
    SDL_GetWindowPosition(desk.window().sdlWindow(), &x1, &y1);
    EXPECT_EQ(x1, x0) << "the move is not sent back to the window";
    EXPECT_EQ(y1, y0);
}

TEST(SdlRepaint, ExposeAndTargetResetRepaintEveryWindowConcerned)
{
    DummyDesktop desk;
    plat::Form* other = desk.addForm("Results");
    desk.translated();
    // Both forms must be painted first. A form still waiting for its first paint would make the
    // later needsPaint() checks pass for the wrong reason.
    desk.app->processPending();
    ASSERT_FALSE(desk.form->needsPaint());
    ASSERT_FALSE(other->needsPaint());

    // Translating only marks the form; the mark stays until processPending() paints it, which is
    // why it can be read here.
    desk.translate(windowEvent(desk.id(), SDL_WINDOWEVENT_EXPOSED));
    EXPECT_TRUE(desk.form->needsPaint());
    EXPECT_FALSE(other->needsPaint()) << "only the exposed window";
    // Clears the mark again, so that the second half shows what the reset alone does.
    desk.app->processPending();

    SDL_Event reset{};
    // SDL sends this when the contents of render targets are lost. The event names no window, so
    // both forms have to be marked, yet a single toolkit event is enough for them.
    reset.type = SDL_RENDER_TARGETS_RESET;
    const auto events = desk.translate(reset);
    EXPECT_EQ(events.size(), 1u) << "one pass repaints them all";
    EXPECT_TRUE(desk.form->needsPaint());
    EXPECT_TRUE(other->needsPaint());
}

namespace {

// One red client pixel at (5, 7).
void addDot(DummyDesktop& desk)
{
    // The dot must be added before processPending() paints the frame whose pixels are read.
    Dot* dot = desk.form->add<Dot>("Dot");
    dot->Left = 5;
    dot->Top = 7;
    dot->Width = 1;
    dot->Height = 1;
}

// The dot shows as one factor x factor block at window pixel (left, top), button face around it.
void expectDotBlock(const DummyDesktop& desk, int left, int top, int factor)
{
    // Walks the block and a ring one pixel wide around it. For factor 2 at (10, 14) that is x 9 to
    // 12 and y 13 to 16: 4 red pixels, 8 of button face beside them and 4 corners left out. The
    // ring shows that the block is no larger than it should be.
    const plat::Color red{200, 0, 0};
    for (int y = top - 1; y <= top + factor; ++y)
        for (int x = left - 1; x <= left + factor; ++x) {
            const bool inside = x >= left && x < left + factor && y >= top && y < top + factor;
            // A corner lies outside the block both across and down; the pixels beside the edges
            // are outside in one direction only.
            const bool corner = (x < left || x >= left + factor) && (y < top || y >= top + factor);
            if (corner)
                continue;
            EXPECT_EQ(desk.windowPixel(x, y), inside ? red : plat::clBtnFace) << x << ", " << y;
        }
}

// The client position a left press at window pixel (x, y) reaches the form at.
std::pair<int, int> clickAt(DummyDesktop& desk, int x, int y)
{
    const auto events = mouse(desk.translate(button(desk.id(), SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN, x, y)));
    // Anything but exactly one mouse event gives a position no test expects, so the caller's
    // comparison fails instead of reading an element that is not there.
    return events.size() == 1 ? std::pair{events[0].x, events[0].y} : std::pair{-999, -999};
}

}

// Client pixel (5, 7) at factor 2 fills the block from (10, 14) to (11, 15). Going back, a click
// on (11, 15) is halved and rounded down to (5, 7), and the window's last pixel (599, 399) to the
// client's last, (299, 199).
TEST(SdlScaling, TheFrameIsShownInWholeBlocksAndClicksMapBack)
{
    DummyDesktop desk(2);
    addDot(desk);
    desk.app->processPending();
    expectDotBlock(desk, 10, 14, 2);
    EXPECT_EQ(clickAt(desk, 0, 0), std::pair(0, 0));
    EXPECT_EQ(clickAt(desk, 11, 15), std::pair(5, 7));
    EXPECT_EQ(clickAt(desk, 599, 399), std::pair(299, 199));
}

// The frame stays 300 by 200 although ClientWidth reads 640. The largest whole factor is 2, as 640
// / 300 and 420 / 200 both round down to 2, which leaves borders of 20 pixels at the sides and 10
// above and below. The dot is therefore at (20 + 5 * 2, 10 + 7 * 2) = (30, 24).
TEST(SdlScaling, AWindowTheUserEnlargesShowsTheFrameAsLargeAsItFitsCentred)
{
    DummyDesktop desk(1);
    addDot(desk);
    // Twice the frame and some: 40 and 20 pixels left over, shared on both sides.
    SDL_SetWindowSize(desk.window().sdlWindow(), 640, 420);
    desk.translated();
    desk.app->processPending();
    EXPECT_EQ(desk.form->ClientWidth, 640) << "the form's size follows the window";
    expectDotBlock(desk, 30, 24, 2);
    // The window's two opposite corners, and the last border pixel before the frame begins at (20,
    // 10).
    for (auto [x, y] : {std::pair{0, 0}, {639, 419}, {19, 9}})
        EXPECT_EQ(desk.windowPixel(x, y), plat::clBtnFace) << x << ", " << y;
    // The border comes off before the division: (31 - 20) / 2 = 5 and (25 - 10) / 2 = 7, both
    // rounded down.
    EXPECT_EQ(clickAt(desk, 31, 25), std::pair(5, 7));

    // The program's own size gives the window back its size at the desktop's factor.
    desk.form->ClientWidth = 300;
    desk.form->ClientHeight = 200;
    desk.translated();
    int width = 0, height = 0;
    SDL_GetWindowSize(desk.window().sdlWindow(), &width, &height);
    EXPECT_EQ(std::pair(width, height), std::pair(300, 200));
}

// The window's position is noted first, because leaving fullscreen must restore it along with the
// size.
TEST(SdlFullscreen, F11CoversTheScreenWithTheFrameCentredAndBack)
{
    DummyDesktop desk(2);
    std::u32string typed;
    desk.form->OnKeyPress = [&](char32_t& k) { typed += k; };
    SDL_Window* w = desk.window().sdlWindow();
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    int x0 = 0, y0 = 0;
    SDL_GetWindowPosition(w, &x0, &y0);

    EXPECT_TRUE(desk.translate(key(desk.id(), SDLK_F11)).size() <= 1);  // at most the repaint it causes
    EXPECT_TRUE(desk.window().fullscreen());
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(width, screen.w);
    EXPECT_EQ(height, screen.h);
    EXPECT_EQ(desk.form->ClientWidth, 300) << "the frame keeps its size";
    EXPECT_EQ(desk.form->ClientHeight, 200);
    desk.app->processPending();

    // The largest whole factor up to the scale that fits, centred: the click maps back.
    const int factor = std::min({2, screen.w / 300, screen.h / 200});
    // On a screen of 1024 by 768, for example, the factor is min(2, 3, 3) = 2, left is (1024 -
    // 600) / 2 = 212 and top is (768 - 400) / 2 = 184.
    const int left = (screen.w - 300 * factor) / 2, top = (screen.h - 200 * factor) / 2;
    const auto press = mouse(desk.translate(button(desk.id(), SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN, left + 10 * factor, top)));
    ASSERT_EQ(press.size(), 1u);
    EXPECT_EQ(press[0].x, 10);
    EXPECT_EQ(press[0].y, 0);
    // One pixel outside the frame must come out as -1. Plain integer division would turn -1 / 2
    // into 0 and place the release on the form's first pixel, so the mapping has to round down.
    const auto outside = mouse(desk.translate(button(desk.id(), SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP, left - 1, top - 1)));
    ASSERT_EQ(outside.size(), 1u);
    EXPECT_EQ(outside[0].x, -1) << "left of the frame is outside the client area";
    EXPECT_EQ(outside[0].y, -1);
    // On a screen the frame fills from side to side there is no border pixel to read.
    if (left > 0) {
        EXPECT_EQ(desk.windowPixel(left - 1, top), plat::clBtnFace);
    }

    desk.translate(key(desk.id(), SDLK_F11));
    EXPECT_FALSE(desk.window().fullscreen());
    SDL_GetWindowSize(w, &width, &height);
    // The client's 300 by 200 at the desktop's scale of 2.
    EXPECT_EQ(width, 600);
    EXPECT_EQ(height, 400);
    int x1 = 0, y1 = 0;
    SDL_GetWindowPosition(w, &x1, &y1);
    EXPECT_EQ(x1, x0);
    EXPECT_EQ(y1, y0);
    EXPECT_EQ(typed, U"") << "F11 types nothing";
}

// One timer throws to bring up the error box; a second looks for the box every few milliseconds,
// notes its centre and closes it.
TEST(SdlErrorBox, IsCentredOnTheScreenOverTheScaledWindow)
{
    DummyDesktop desk(2);
    desk.form->Left = 100;
    desk.form->Top = 50;
    plat::Timer* failing = desk.form->add<plat::Timer>("Failing");
    failing->Interval = 1;
    failing->OnTimer = [&] {
        // Switched off before the throw, as no statement after it would run and the timer would
        // fail again a millisecond later.
        failing->Enabled = false;
        throw std::runtime_error("Disk full");
    };
    plat::Form* seen = nullptr;
    int centreX = 0, centreY = 0;
    plat::Timer* closer = desk.form->add<plat::Timer>("Closer");
    closer->Interval = 5;
    closer->OnTimer = [&] {
        // The box may not be up yet, or may have no window yet, and the scale is read from that
        // window. In either case the timer simply tries again at its next tick.
        if (plat::Form* box = desk.app->errorBox(); box && box->window()) {
            seen = box;
            // Left is in screen pixels but ClientWidth in client pixels, so the width is scaled
            // before it is halved and added. The centre is stored now because the box is closed
            // below; afterwards seen is only compared with null.
            centreX = box->Left + box->ClientWidth * box->window()->scale() / 2;
            centreY = box->Top + box->ClientHeight * box->window()->scale() / 2;
            closer->Enabled = false;
            box->Close();
        }
    };
    // The timers are switched on once both handlers are in place.
    failing->Enabled = true;
    closer->Enabled = true;
    desk.app->runUntil(desk.backend().monotonicMs() + 200);
    ASSERT_NE(seen, nullptr) << "the error box was shown";
    // The form's centre is 100 + 600 / 2 = 400 across and 50 + 400 / 2 = 250 down. One pixel of
    // tolerance allows for halving an odd size.
    EXPECT_NEAR(centreX, 100 + 300 * 2 / 2, 1);
    EXPECT_NEAR(centreY, 50 + 200 * 2 / 2, 1);
}

TEST(SdlDrivers, WithoutADisplayTheBackendRefusesToRunUnseen)
{
    // Removes one environment variable for the length of the test and puts it back on every way
    // out, including the return inside FAIL(). All three must go: a driver named in
    // SDL_VIDEODRIVER, such as dummy, could come up with no display at all.
    struct SavedEnv {
        std::string name;
        bool had;
        std::string value;
        // The members are initialised in the order declared, so had is ready when value needs it.
        // The value is copied into a string before unsetenv(), which may invalidate what getenv()
        // returned. had keeps a variable set to nothing apart from one not set.
        explicit SavedEnv(const char* n) : name(n), had(getenv(n) != nullptr), value(had ? getenv(n) : "") { unsetenv(n); }
        ~SavedEnv()
        {
            if (had)
                setenv(name.c_str(), value.c_str(), 1);
        }
    } driver("SDL_VIDEODRIVER"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    try {
        auto backend = std::make_unique<plat::SdlBackend>();
        FAIL() << "a backend without any window came up";
    } catch (const std::exception& e) {
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix. The rest of the message is left open.
        EXPECT_EQ(std::string(e.what()).rfind("cannot open a window: ", 0), 0u) << e.what();
    }
}

}
