// The pause: a running level stands still under a caption and goes on as if the time paused had
// not passed. Arrow keys and the pad's Start reach the same rules as the letters and the button.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Program.h"
#include "clock_level_support.h"
#include "support/CaseNames.h"
#include "support/GameFixture.h"
#include "support/ScratchFolder.h"

using plat::Key;

namespace {

// Everything of the game window the rules read or write, as text.
std::string stateOf(const TForm1& f)
{
    std::ostringstream s;
    for (const plat::Control* c : f.controls()) {
        if (c == f.PauzaL)
            continue;
        s << c->Name << ' ' << c->Left << ',' << c->Top << ' ' << c->Visible << c->Enabled;
        if (const auto* l = dynamic_cast<const plat::Label*>(c))
            s << " \"" << l->Caption.get() << '"';
        s << '\n';
    }
    for (const plat::Timer* t : f.timers())
        s << t->Name << ' ' << t->Enabled << ' ' << t->Interval << '\n';
    s << f.level << ' ' << f.lives << ' ' << f.gold << ' ' << f.prestige << ' ' << f.quiver << ' ' << f.heading
      << f.weapon << ' ' << std::bit_cast<uint64_t>(f.levelEnd) << '\n';
    return s.str();
}

// One way to pause a running level and one to resume it, as a player does.
struct Toggle {
    const char* what;
    std::function<void(plat::Headless&, TForm1&)> pause, resume;
};

const auto typeP = [](plat::Headless& d, TForm1& f) { d.typeText(f, "p"); };
const auto pauseKey = [](plat::Headless& d, TForm1& f) { d.pressKey(f, Key::Pause); };
const auto startKey = [](plat::Headless& d, TForm1& f) { d.pressKey(f, Key::Start); };
const auto deactivate = [](plat::Headless& d, TForm1& f) { d.deactivate(f); };
const auto clickMeadow = [](plat::Headless& d, TForm1& f) { d.clickAt(f, 300, 250); };

const Toggle kToggles[] = {
    {"P", typeP, typeP},
    {"Pause key", pauseKey, pauseKey},
    {"pad Start", startKey, startKey},
    {"window left then meadow clicked", deactivate, clickMeadow},
};

// What a player does at a moment of level time (ms since the program started, pauses left out).
struct Input {
    int64_t at;
    std::function<void(plat::Headless&, TForm1&)> act;
};

struct Played {
    std::vector<std::string> ticks;  // "<timer>@<level time>", in the order they came
    std::string endState;
    std::vector<int64_t> levelEndsAt;  // wall-clock moments
};

// Two levels with the given input; a pause of pauseMs[i] at level time pauseAt[i], each through a
// toggle drawn at random. Level time is the wall clock less the pauses so far.
Played play(const std::vector<Input>& inputs, const std::vector<std::pair<int64_t, int64_t>>& pauses, std::mt19937& pick)
{
    ScratchFolder scratch{"lovec-pause"};
    scratch.enter();
    plat::Headless drive;
    TForm1& f = *createWindows(drive.app()).Form1;
    f.Show();
    Played out;
    int64_t pausedMs = 0;
    for (plat::Timer* t : f.timers()) {
        t->OnTimer = [&, t, tick = t->OnTimer] {
            out.ticks.push_back(t->Name + "@" + std::to_string(drive.now() - pausedMs));
            tick();
            if (t == f.CasT && !f.CasT->Enabled)
                out.levelEndsAt.push_back(drive.now());
        };
    }
    std::vector<Input> all = inputs;
    for (const auto& [at, length] : pauses) {
        all.push_back({at, [&, length](plat::Headless& d, TForm1& form) {
                           const Toggle& t = kToggles[pick() % std::size(kToggles)];
                           SCOPED_TRACE(t.what);
                           const std::string clock = form.CasL->Caption;
                           t.pause(d, form);
                           ASSERT_TRUE(form.paused);
                           d.advance(length);
                           EXPECT_EQ(form.CasL->Caption.get(), clock) << "the clock stands";
                           t.resume(d, form);
                           ASSERT_FALSE(form.paused);
                           pausedMs += length;
                       }});
    }
    std::stable_sort(all.begin(), all.end(), [](const Input& a, const Input& b) { return a.at < b.at; });
    for (const Input& i : all) {
        drive.advance(i.at + pausedMs - drive.now());
        i.act(drive, f);
    }
    out.endState = stateOf(f);
    return out;
}

}

TEST(PauseAtRandomMoments, TheLevelGoesOnAsIfThePausedTimeHadNotPassed)
{
    auto type = [](const char* keys) { return [keys](plat::Headless& d, TForm1& f) { d.typeText(f, keys); }; };
    auto press = [](Key k) { return [k](plat::Headless& d, TForm1& f) { d.pressKey(f, k); }; };
    auto clickStart = [](plat::Headless& d, TForm1& f) { d.click(*f.SpeedButton1); };
    const std::vector<Input> inputs = {
        {10, clickStart},
        // Lives to spare: the whole two levels are played, whatever touches him.
        {11, [](plat::Headless&, TForm1& f) { f.lives = 1000; }},
        {1000, type("f")},   {1500, type("e")},      {3000, press(Key::Left)},
        {4500, type("w")},    {7000, press(Key::Down)}, {9000, type("fs")}, {20000, press(Key::Right)},
        {30000, type("fe")},  {45000, press(Key::Up)},  {61000, clickStart}, {70000, type("a")},
        {90000, type("e")},   {100000, press(Key::Down)}, {122000, [](plat::Headless&, TForm1&) {}},
    };
    std::mt19937 pick(20240601);
    const Played plain = play(inputs, {}, pick);
    ASSERT_EQ(plain.levelEndsAt.size(), 2u);

    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Pauses at random moments of both levels, from a few ms to half a minute; one before the
        // first tick of the level and one in the last ms before the tick that ends it.
        std::vector<std::pair<int64_t, int64_t>> pauses = {{11, 700}, {60009, 5000}};
        int64_t inFirstLevel = 5700;
        bool levelTwo = false;
        for (int i = 0; i < 8; ++i) {
            const int64_t at = std::uniform_int_distribution<int64_t>(12, 120999)(pick);
            if (at >= 60010 && at <= 61000)
                continue;  // between the levels nothing pauses; that is tested on its own
            const int64_t length = std::uniform_int_distribution<int64_t>(1, 30000)(pick);
            pauses.push_back({at, length});
            if (at < 60010)
                inFirstLevel += length;
            else
                levelTwo = true;
        }
        if (!levelTwo)
            pauses.push_back({100000, 1234});
        const Played paused = play(inputs, pauses, pick);
        EXPECT_EQ(paused.ticks, plain.ticks);
        EXPECT_EQ(paused.endState, plain.endState);
        ASSERT_EQ(paused.levelEndsAt.size(), 2u);
        EXPECT_EQ(paused.levelEndsAt[0], plain.levelEndsAt[0] + inFirstLevel) << "the deadline moves by the pauses";
    }
}

class Pausing : public GameFixture {
protected:
    void pause() { type("p"); }
};

TEST_F(Pausing, NothingMovesNothingSteersAndTheCaptionShows)
{
    startLevel();
    advance(2000);
    type("f");  // the bow: a squirrel that touches him would hurt
    advance(300);
    pause();
    ASSERT_NE(Form1->PauzaL, nullptr);
    EXPECT_TRUE(Form1->PauzaL->Visible);
    EXPECT_EQ(Form1->PauzaL->Caption.get(), "Pauza");
    EXPECT_TRUE(plat::Rect({0, 0, 600, 500}).contains(Form1->PauzaL->Left, Form1->PauzaL->Top));
    const std::string before = stateOf(*Form1);
    place(Form1->V11, Form1->LV1->Left, Form1->LV1->Top);
    const std::string onHim = stateOf(*Form1);

    type("fedsawFEDSAW");
    for (Key k : {Key::Left, Key::Right, Key::Up, Key::Down})
        drive.pressKey(*Form1, k);
    drive.click(*Form1->SpeedButton2);
    advance(10000);
    EXPECT_EQ(stateOf(*Form1), onHim) << "nothing moved, nothing was hurt, no key steered";
    EXPECT_NE(before, onHim);

    pause();
    EXPECT_FALSE(Form1->PauzaL->Visible);
    EXPECT_EQ(Form1->weapon, 'L');
    advance(150);
    EXPECT_EQ(Form1->lives, 2) << "resumed, the squirrel on him hurts at his next step";
}

// Start is left out: where no level runs, it starts one (see StartStartsALevel...).
const Toggle kOutsideToggles[] = {kToggles[0], kToggles[1], kToggles[3]};

class PausingOutsideALevel : public Pausing, public ::testing::WithParamInterface<std::tuple<bool, Toggle>> {};

TEST_P(PausingOutsideALevel, DoesNothing)
{
    const auto& [betweenLevels, toggle] = GetParam();
    if (betweenLevels) {
        startLevel();
        advance(60200);
        ASSERT_FALSE(Form1->CasT->Enabled);
    }
    const std::string before = stateOf(*Form1);
    toggle.pause(drive, *Form1);
    EXPECT_FALSE(Form1->paused);
    EXPECT_FALSE(drive.app().timersHeld());
    EXPECT_EQ(Form1->PauzaL, nullptr);
    EXPECT_EQ(stateOf(*Form1), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PausingOutsideALevel, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kOutsideToggles)),
                         [](const auto& test) {
                             std::string name = std::get<0>(test.param) ? "BetweenLevels" : "BeforeTheFirstLevel";
                             for (const char* c = std::get<1>(test.param).what; *c; ++c)
                                 if (std::isalnum(static_cast<unsigned char>(*c)))
                                     name += *c;
                             return name;
                         });

TEST_F(Pausing, ALeftWindowStaysPausedAndOnlyTheMeadowResumesByClick)
{
    startLevel();
    advance(1000);
    drive.deactivate(*Form1);
    ASSERT_TRUE(Form1->paused);
    drive.deactivate(*Form1);
    advance(20000);
    EXPECT_TRUE(Form1->paused) << "coming back does not resume by itself";
    drive.clickAt(*Form1, 750, 300);  // the right-hand panel
    drive.click(*Form1->SpeedButton1);
    EXPECT_TRUE(Form1->paused);
    drive.clickAt(*Form1, Form1->LV1->Left + 20, Form1->LV1->Top + 20);  // the hunter stands on the meadow
    EXPECT_FALSE(Form1->paused);
    EXPECT_FALSE(drive.app().timersHeld());
}

struct ArrowCase {
    const char* what;
    Key key;
    char heading;
};

class ArrowKeys : public GameFixture, public ::testing::WithParamInterface<ArrowCase> {};

TEST_P(ArrowKeys, SteerAsTheirLetters)
{
    const ArrowCase& c = GetParam();
    type("a");
    drive.pressKey(*Form1, c.key);
    EXPECT_EQ(Form1->heading, c.heading) << "before the first level";
    startLevel();
    type(c.heading == 'W' ? "s" : "w");
    const int left = Form1->LV1->Left, top = Form1->LV1->Top;
    drive.pressKey(*Form1, c.key);
    advance(150);
    EXPECT_EQ(Form1->heading, c.heading);
    const int step = 10;
    const int dx = c.heading == 'D' ? step : c.heading == 'A' ? -step : 0;
    const int dy = c.heading == 'S' ? step : c.heading == 'W' ? -step : 0;
    if (left > 30 && left < 550 && top > 30 && top < 450) {  // no wrap in this step
        EXPECT_EQ(Form1->LV1->Left, left + dx);
        EXPECT_EQ(Form1->LV1->Top, top + dy);
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, ArrowKeys,
                         ::testing::Values(ArrowCase{"left", Key::Left, 'A'}, ArrowCase{"right", Key::Right, 'D'},
                                           ArrowCase{"up", Key::Up, 'W'}, ArrowCase{"down", Key::Down, 'S'}),
                         NamedByWhat{});

TEST_F(Pausing, StartStartsALevelWhereTheButtonMayAndPausesOtherwise)
{
    drive.pressKey(*Form1, Key::Start);
    EXPECT_TRUE(Form1->CasT->Enabled) << "level 1 started";
    EXPECT_FALSE(Form1->SpeedButton1->Enabled);
    advance(1000);
    drive.pressKey(*Form1, Key::Start);
    EXPECT_TRUE(Form1->paused);
    drive.pressKey(*Form1, Key::Start);
    EXPECT_FALSE(Form1->paused);
    advance(60000);
    ASSERT_FALSE(Form1->CasT->Enabled);
    ASSERT_EQ(Form1->level, 2);
    drive.pressKey(*Form1, Key::Start);
    EXPECT_TRUE(Form1->CasT->Enabled) << "level 2 started";
    EXPECT_EQ(Form1->LevelL->Caption.get(), "2");
}

class PausedGameOver : public LevelFlow {};

TEST_F(PausedGameOver, ClosingThePausedWindowShowsTheResultsWithTheBlinkGoingOn)
{
    startLevelNow();
    advance(1000);
    Form1->hurt();  // a blink runs
    type("p");
    ASSERT_TRUE(Form1->paused);
    bool blinkTicking = false;
    onResultsOpen = [&] {
        blinkTicking = Form1->blikT->Enabled && !drive.app().timersHeld();
        drive.closeViaFrame(*Form2);
    };
    drive.closeViaFrame(*Form1);
    ASSERT_EQ(showings.size(), 1u);
    EXPECT_TRUE(showings[0].everythingStopped);
    EXPECT_FALSE(Form1->paused);
    EXPECT_TRUE(blinkTicking);
}
