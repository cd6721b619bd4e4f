#include "GameReplay.h"

#include <bit>

#include "game/Unit1.h"
#include "platform/Application.h"
#include "platform/Errors.h"
#include "platform/Label.h"
#include "platform/LoopObserver.h"
#include "platform/Random.h"
#include "platform/Text.h"
#include "platform/headless/HeadlessBackend.h"
#include "results/Unit2.h"

namespace replay {

namespace {

// A multiply-and-shift mix of the values, in a fixed order.
class Digest {
public:
    void add(uint64_t v)
    {
        h_ = (h_ ^ v) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 32;
    }
    void add(int32_t a, int32_t b) { add(static_cast<uint64_t>(static_cast<uint32_t>(a)) | static_cast<uint64_t>(static_cast<uint32_t>(b)) << 32); }
    void add(const std::string& s)
    {
        add(s.size());
        uint64_t word = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            word = word << 8 | static_cast<unsigned char>(s[i]);
            if (i % 8 == 7 || i + 1 == s.size())
                add(word);
        }
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xCBF29CE484222325ull;
};

}

// Every tick the game's loop handed over, which timer and which point of its grid, folded into one
// number: with it, a digest holds when each timer ticked, not only what the ticks did.
class TickTrail : public plat::LoopObserver {
public:
    void timerTicks(const plat::Timer& timer, int64_t dueMs) override
    {
        d_.add(timer.Name);
        d_.add(static_cast<uint64_t>(dueMs));
    }
    uint64_t value() const { return d_.value(); }

private:
    Digest d_;
};

namespace {

// The game's state and the random source. Whole: every control of the game window (the outcome);
// otherwise, as at each input, only the places of the actors, whose pictures follow them. Sizes are
// left out: they are fixed at creation, and a label's follows the fonts of the machine.
uint64_t stateDigest(const TForm1& f, plat::Application& app, uint64_t ticks, bool whole)
{
    Digest d;
    d.add(ticks);
    if (whole) {
        for (const plat::Control* c : f.controls()) {
            d.add(c->Left, c->Top);
            d.add(c->Visible.get(), c->Enabled.get());
        }
    } else {
        d.add(f.LV1->Left, f.LV1->Top);
        for (int k = 1; k <= 5; ++k) {
            for (const plat::Image* p : {f.squirrel(k).pictures[0], f.tree(k).pictures[0], f.tree(k).cone[0]})
                d.add(p->Left, p->Top);
            for (const plat::Image* p : f.arrowSlot(k).pictures)
                d.add(p->Left, p->Top);
        }
    }
    // The clock's text follows the user's time format, which is not the game's; the clock's moments
    // are in the timers.
    for (const plat::Label* label : {f.LevelL, f.SipyL, f.Label1, f.Label2, f.Label8, f.Label10})
        d.add(label->Caption.get());
    for (const plat::Timer* t : f.timers())
        d.add(t->Enabled.get(), t->Interval);
    d.add(f.level, f.arrowsOwned);
    d.add(f.maxLives, f.gold);
    d.add(f.prestige, f.lives);
    d.add(f.quiver, f.blinkTicks);
    d.add(f.weapon, f.heading);
    for (int k = 1; k <= 5; ++k) {
        const TForm1::ArrowSlot& a = f.arrowSlot(k);
        const TForm1::Tree& t = f.tree(k);
        d.add(a.heading, a.ticks);
        d.add(f.squirrel(k).direction, t.step);
        d.add(t.frame, t.ticks);
        d.add(t.stepX, t.stepY);
    }
    d.add(std::bit_cast<uint64_t>(f.levelEnd));
    // Only a game that has paused has the pause's caption; one that never did digests as it always
    // has.
    if (f.PauzaL) {
        d.add(f.paused, app.timersHeld());
        d.add(static_cast<uint64_t>(app.clock().behindNs()));
    }
    d.add(app.random().fingerprint());
    return d.value();
}

}

GameWatch::GameWatch(plat::Application& app, const Windows& windows)
    : app_(app), windows_(windows), ticks_(std::make_unique<TickTrail>())
{
    app.loop().addObserver(*ticks_);
}

GameWatch::~GameWatch() = default;

std::vector<plat::Form*> GameWatch::gameWindows() const { return {windows_.Form1, windows_.Form2}; }

Checkpoint GameWatch::checkpoint() const
{
    const TForm1& f = *windows_.Form1;
    Checkpoint c;
    // While the results window is open, a save changes the finished game's prestige and level as
    // the table allows, which a replay does not have; the game over's reset then makes them the
    // same again.
    if (windows_.Form2->Visible())
        return c;
    c.fields = {f.level, f.lives, f.gold, f.prestige, plat::StrToInt(f.Label1->Caption), f.LV1->Left, f.LV1->Top};
    const uint64_t d = stateDigest(f, app_, ticks_->value(), false);
    c.digest = static_cast<uint16_t>(d ^ d >> 16 ^ d >> 32 ^ d >> 48);
    return c;
}

Outcome GameWatch::outcome() const
{
    const TForm1& f = *windows_.Form1;
    Outcome o;
    o.level = f.level;
    o.prestige = f.prestige;
    o.gold = f.gold;
    o.lives = f.lives;
    o.deadSquirrels = plat::StrToInt(f.Label1->Caption);
    o.arrowsOwned = f.arrowsOwned;
    o.name = plat::utf8Left(windows_.Form2->Edit1->Text, 25);
    o.digest = stateDigest(f, app_, ticks_->value(), true);
    return o;
}

void recordGame(plat::Application& app, RecordingBackend& backend, const Windows& w, std::function<void(const Recording&)> save)
{
    // The watch lives as long as the backend holds the probe: longer than the loop it watches.
    auto watch = std::make_shared<GameWatch>(app, w);
    backend.attach(app, watch->gameWindows(), [watch] { return watch->checkpoint(); });
    auto shown = w.Form2->OnShow;
    w.Form2->OnShow = [&backend, watch, w, shown, save = std::move(save)] {
        save(backend.upToNow(watch->outcome()));
        if (shown)
            shown();
    };
}

std::string refusal(const Recording& rec)
{
#ifdef LOVEC_VERSION
    if (rec.gameVersion != LOVEC_VERSION)
        return "the replay was recorded by lovec " + rec.gameVersion + ", whose rules may differ from this lovec " LOVEC_VERSION;
#else
    (void)rec;
#endif
    return {};
}

namespace {

// The recording's end: the replay has reached the results window.
class ReplayEnded : public plat::Abort {
public:
    ReplayEnded() : plat::Abort("the replay has ended") {}
};

// Runs the recording in an application on backend; at the results window, the outcome is taken
// and then atEnd runs.
Verdict run(std::unique_ptr<ReplayBackend> owned,
            const std::function<void(plat::Application&, const Windows&, const std::shared_ptr<GameWatch>&)>& prepare,
            const std::function<void(plat::Application&, const Windows&)>& atEnd)
{
    Verdict verdict;
    ReplayBackend& backend = *owned;
    plat::Application app(std::move(owned));
    app.Initialize();
    const Windows w = createWindows(app);
    auto watch = std::make_shared<GameWatch>(app, w);
    prepare(app, w, watch);
    auto shown = w.Form2->OnShow;
    // An earlier game's results window shows nothing of the table and saves nothing: the game
    // after it starts from the same state whatever the table holds.
    w.Form2->SpeedButton1->OnClick = [] {};
    w.Form2->OnShow = [&, w, shown] {
        if (!backend.atEnd())
            return;
        verdict.replayed = watch->outcome();
        verdict.replayed.endMs = static_cast<uint64_t>(backend.monotonicMs());
        backend.finish();
        verdict.difference = firstDifference(backend.recording().outcome, verdict.replayed);
        verdict.matches = verdict.difference.empty();
        atEnd(app, w);
        if (shown)
            shown();
    };
    try {
        app.Run();
    } catch (const ReplayEnded&) {
    } catch (const ReplayDiverged& e) {
        verdict.matches = false;
        verdict.difference = e.what();
        verdict.replayed = watch->outcome();
    }
    if (backend.stopped() && verdict.difference.empty())
        verdict.difference = "the replay was stopped";
    return verdict;
}

}

Verdict verify(Recording rec, const std::function<void(plat::Application&, const Windows&)>& atEnd)
{
    auto backend = std::make_unique<ReplayBackend>(std::make_unique<plat::HeadlessBackend>(), std::move(rec), ReplayBackend::Pace::Instant);
    ReplayBackend& b = *backend;
    return run(
        std::move(backend),
        [&b](plat::Application& app, const Windows&, const std::shared_ptr<GameWatch>& watch) {
            // No error box: a box would run a loop of its own, which the recording does not have.
            app.setErrorHook([](const std::string&) { return false; });
            b.attach(app, watch->gameWindows(), [watch] { return watch->checkpoint(); });
        },
        [&atEnd](plat::Application& app, const Windows& w) {
            if (atEnd)
                atEnd(app, w);
            throw ReplayEnded();
        });
}

Verdict play(const Recording& rec, std::unique_ptr<plat::Backend> window)
{
    auto backend = std::make_unique<ReplayBackend>(std::move(window), rec, ReplayBackend::Pace::RealTime);
    ReplayBackend& b = *backend;
    return run(
        std::move(backend),
        [&b](plat::Application& app, const Windows& w, const std::shared_ptr<GameWatch>& watch) {
            b.attach(
                app, watch->gameWindows(), [watch] { return watch->checkpoint(); },
                // Stopped: the game window closes without a results window.
                [w] { w.Form2->closing = true; },
                // Once the results window has been closed, so does the game window.
                [w] { return !w.Form2->Visible(); });
        },
        [&rec](plat::Application& app, const Windows& w) {
            w.Form2->closing = true;  // what follows the results window ends the program
            w.Form2->Edit1->Text = rec.outcome.name;
            w.Form2->SpeedButton1->OnClick = [&app] {
                app.ShowException(plat::Exception("Přehraná hra se do výsledků neukládá"));
            };
        });
}

}
