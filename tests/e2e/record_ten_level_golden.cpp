// Not a test of its own: with LOVEC_RECORD_GOLDENS set to a folder, plays whole games in the real
// window on a private X server, with the game's own recorder and its real, late timers, until one
// lasts ten levels with shopping, and writes it there as ten-levels.replay. The game runs in this
// process so that the player can read its state; the player's keys and clicks go through the X
// server (XTest), so they reach the game as a player's do, at whatever moment they arrive. A game
// lasts ten minutes and more; without the variable, it says skipped.
//
//   LOVEC_RECORD_GOLDENS=folder build/tests/test_e2e --gtest_filter='TenLevelGolden.*'
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "Program.h"
#include "Waiting.h"
#include "X11Session.h"
#include "XTestHands.h"
#include "game/Meadow.h"
#include "game/Unit1.h"
#include "platform/Abort.h"
#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"
#include "replay/GameReplay.h"
#include "replay/ReplayStore.h"
#include "results/Unit2.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// The heading whose next steps meet no tree and no cone in flight, nearest to a squirrel.
char carefulHeading(const TForm1& f)
{
    char best = f.heading;
    long bestScore = LONG_MAX;
    for (char h : {'D', 'S', 'A', 'W'}) {
        int left = f.LV1->Left, top = f.LV1->Top;
        long danger = 0;
        for (int step = 1; step <= 6; ++step) {
            const meadow::Place p = meadow::wrap({left, top});
            left = p.left + (h == 'D' ? 10 : h == 'A' ? -10 : 0);
            top = p.top + (h == 'S' ? 10 : h == 'W' ? -10 : 0);
            for (int k = 1; k <= 5; ++k) {
                const TForm1::Tree& t = f.tree(k);
                if (t.pictures[0]->Left < 600 && std::abs(t.pictures[0]->Left - left) < 34 && std::abs(t.pictures[0]->Top - top) < 34)
                    danger += 10 - step;
                if (t.flight->Enabled) {
                    // A cone flies 30 pixels a tick, the hunter 10: it is checked at each of his steps.
                    for (int sub = 0; sub < 2; ++sub) {
                        const int cl = t.cone[0]->Left + t.stepX * (step + sub), ct = t.cone[0]->Top + t.stepY * (step + sub);
                        if (cl - left > -14 && cl - left < 44 && ct - top > -14 && ct - top < 44)
                            danger += 10 - step;
                    }
                }
            }
        }
        long distance = LONG_MAX / 4;
        for (int k = 1; k <= 5; ++k) {
            const plat::Image* s = f.squirrel(k).pictures[0];
            if (s->Left < 600)
                distance = std::min<long>(distance, std::abs(s->Left - left) + std::abs(s->Top - top));
        }
        const long score = danger * 100000 + distance + (h == f.heading ? 0 : 3);
        if (score < bestScore) {
            bestScore = score;
            best = h;
        }
    }
    return best;
}

// The recorded game has reached its results window.
class GameOver : public plat::Abort {
public:
    GameOver() : plat::Abort("the game is over") {}
};

// Reads the game after each of its timers' ticks and answers with keys: the sword in hand, and the
// careful heading. Between levels it buys what it can and starts the next.
class CarefulPlayer {
public:
    CarefulPlayer(TForm1& game, plat::Application& app, XTestHands& hands, int windowLeft, int windowTop)
        : f_(game), app_(app), hands_(hands), left_(windowLeft), top_(windowTop)
    {
        for (plat::Timer* t : f_.timers()) {
            auto tick = t->OnTimer;
            t->OnTimer = [this, tick] {
                const int before = deadSquirrels();
                tick();
                doubleKills += deadSquirrels() - before >= 2 ? 1 : 0;
                look();
            };
        }
    }

    // The start screen, or a level's end: the shop, then the start button.
    void shop()
    {
        unsigned long delay = 400;
        for (plat::SpeedButton* b : {f_.SpeedButton3, f_.SpeedButton3, f_.SpeedButton2, f_.SpeedButton4})
            if (b->Enabled) {
                press(*b, delay);
                ++purchases;
                delay = 300;
            }
        press(*f_.SpeedButton1, delay);
        shopping_ = true;
    }

    int purchases = 0, doubleKills = 0;

private:
    int deadSquirrels() const { return std::atoi(f_.Label1->Caption.get().c_str()); }

    void press(const plat::Control& c, unsigned long delayMs)
    {
        hands_.click(left_ + c.Left + c.Width / 2, top_ + c.Top + c.Height / 2, delayMs);
    }

    void look()
    {
        if (!f_.CasT->Enabled) {
            if (!shopping_ && f_.SpeedButton1->Enabled && f_.SpeedButton1->Visible)
                shop();
            return;
        }
        shopping_ = false;
        // A key sent counts as on its way for a while: the next ticks need not send it again.
        const int64_t now = app_.backend().monotonicMs();
        if (f_.weapon != 'M' && now - sentWeaponAt_ > 200) {
            hands_.key('f');
            sentWeaponAt_ = now;
        }
        const char h = carefulHeading(f_);
        const char expected = now - sentHeadingAt_ <= 200 ? sentHeading_ : f_.heading;
        if (h != expected) {
            hands_.key(char(h - 'A' + 'a'));
            sentHeading_ = h;
            sentHeadingAt_ = now;
        }
    }

    TForm1& f_;
    plat::Application& app_;
    XTestHands& hands_;
    int left_, top_;
    bool shopping_ = false;
    char sentHeading_ = 0;
    int64_t sentHeadingAt_ = INT64_MIN / 2, sentWeaponAt_ = INT64_MIN / 2;
};

struct Played {
    replay::Recording recording;
    int purchases = 0, doubleKills = 0;
};

// One whole game in the window, recorded as the program records it.
std::optional<Played> playOnce(X11Session& x)
{
    ScratchFolder scratch{"lovec-golden-window"};
    scratch.enter();
    auto recorder = std::make_unique<replay::RecordingBackend>(std::make_unique<plat::SdlBackend>(), 4);
    replay::RecordingBackend& backend = *recorder;
    plat::Application app(std::move(recorder));
    app.Initialize();
    const Windows w = createWindows(app);
    std::optional<Played> played;
    replay::recordGame(app, backend, w, [&](const replay::Recording& r) {
        played = Played{r};
        throw GameOver();
    });
    w.Form1->Show();
    const unsigned long form1 = x.waitWindow("Form1");
    if (!form1 || !waitFor([&] { return x.focus(form1); }))
        return std::nullopt;
    int left = 0, top = 0;
    x.position(form1, left, top);
    XTestHands hands(x.displayName());
    if (!hands.ok())
        return std::nullopt;
    CarefulPlayer player(*w.Form1, app, hands, left, top);
    player.shop();
    try {
        app.Run();
    } catch (const GameOver&) {
    }
    if (played) {
        played->purchases = player.purchases;
        played->doubleKills = player.doubleKills;
    }
    return played;
}

TEST(TenLevelGolden, RecordedInTheWindow)
{
    const char* out = std::getenv("LOVEC_RECORD_GOLDENS");
    if (!out || !*out)
        GTEST_SKIP() << "LOVEC_RECORD_GOLDENS names no folder to record the golden replays into";
    X11Session x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ::setenv("DISPLAY", x.displayName().c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    const fs::path folder = fs::absolute(out);
    for (int attempt = 1; attempt <= 20; ++attempt) {
        const std::optional<Played> p = playOnce(x);
        ASSERT_TRUE(p) << "the game window did not come up";
        const replay::Outcome& o = p->recording.outcome;
        std::cout << "game " << attempt << ": level " << o.level << ", lives " << o.lives << ", " << p->purchases << " purchases, "
                  << p->doubleKills << " double kills" << std::endl;
        if (o.level != 10 || o.lives <= 0 || p->purchases == 0)
            continue;
        const replay::Verdict v = replay::verify(p->recording);
        ASSERT_TRUE(v.matches) << v.difference;
        replay::writeReplay((folder / "ten-levels.replay").string(), p->recording);
        std::cout << replay::describe(o);
        return;
    }
    FAIL() << "no game of 20 lasted ten levels";
}

}
