// How timers tick on the event loop's virtual clock: the grid, restarts, coalescing and order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/LoopObserver.h"
#include "platform/Timer.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessWindow.h"

using plat::Form;
using plat::Headless;
using plat::Timer;

namespace {

struct TimerFixture : ::testing::Test {
    Headless drive;
    Form* form = drive.app().CreateForm<Form>();
    std::vector<std::string> log;

    // A timer that logs "<name>@<ms>" on each tick, then runs extra.
    Timer* timer(const std::string& name, int interval, std::function<void()> extra = {})
    {
        Timer* t = form->add<Timer>(name);
        t->Interval = interval;
        t->OnTimer = [this, name, extra] {
            log.push_back(name + "@" + std::to_string(drive.now()));
            if (extra)
                extra();
        };
        return t;
    }
};

using Log = std::vector<std::string>;

}

TEST_F(TimerFixture, TicksStayOnTheGridOfTheirStart)
{
    Timer* t = timer("t", 100);
    drive.advance(30);
    t->Enabled = true;  // the countdown starts at 30
    drive.advance(320);
    EXPECT_EQ(log, (Log{"t@130", "t@230", "t@330"}));
    EXPECT_EQ(drive.now(), 350);
}

// An assignment at 50 ms to a timer of 100 ms that was enabled at 0.
TEST_F(TimerFixture, AssigningADifferentValueRestartsTheSameValueDoesNot)
{
    struct Case {
        const char* what;
        std::function<void(Timer&)> assign;
        Log ticks;  // up to 400 ms
    } const cases[] = {
        {"same interval", [](Timer& t) { t.Interval = 100; }, {"t@100", "t@200", "t@300", "t@400"}},
        {"enabling an enabled timer", [](Timer& t) { t.Enabled = true; }, {"t@100", "t@200", "t@300", "t@400"}},
        {"other interval", [](Timer& t) { t.Interval = 120; }, {"t@170", "t@290"}},
        {"off and on again", [](Timer& t) { t.Enabled = false; t.Enabled = true; }, {"t@150", "t@250", "t@350"}},
        {"off", [](Timer& t) { t.Enabled = false; }, {}},
        {"interval 0", [](Timer& t) { t.Interval = 0; }, {}},
    };
    for (const Case& c : cases) {
        Headless local;
        Form* f = local.app().CreateForm<Form>();
        Timer* t = f->add<Timer>("t");
        Log ticks;
        t->Interval = 100;
        t->OnTimer = [&] { ticks.push_back("t@" + std::to_string(local.now())); };
        t->Enabled = true;
        local.advance(50);
        c.assign(*t);
        local.advance(350);
        EXPECT_EQ(ticks, c.ticks) << c.what;
    }
}

TEST_F(TimerFixture, LateTicksCoalesceIntoOneAndTheGridDoesNotDrift)
{
    bool busy = true;
    Timer* t = timer("t", 100, [&] {
        if (busy)
            drive.spend(350);  // the first tick's handler runs until 450
        busy = false;
    });
    t->Enabled = true;
    drive.advance(620);
    // 200, 300 and 400 passed during the handler: one waiting tick, then the grid goes on.
    EXPECT_EQ(log, (Log{"t@100", "t@450", "t@500", "t@600"}));
}

TEST_F(TimerFixture, AGridPointPassingDuringAnotherHandlerLeavesOneTickWaiting)
{
    bool busy = true;
    Timer* slow = timer("slow", 100, [&] {
        if (busy)
            drive.spend(250);
        busy = false;
    });
    Timer* fast = timer("fast", 40);
    fast->Enabled = true;
    slow->Enabled = true;
    drive.advance(100);
    // While slow ran from 100 to 350, fast's points 120..320 and slow's own 200 and 300 passed:
    // each of the two has one tick waiting, delivered in due order.
    EXPECT_EQ(log, (Log{"fast@40", "fast@80", "slow@100", "fast@350", "slow@350"}));
    log.clear();
    drive.advance(50);
    EXPECT_EQ(log, (Log{"fast@360", "slow@400", "fast@400"}));  // slow was created first
}

TEST_F(TimerFixture, ADifferentIntervalSetInItsOwnTickCountsFromThatTick)
{
    Timer* t = nullptr;
    // The first tick changes the interval; the later ones set the same value, which changes nothing.
    t = timer("t", 100, [&] { t->Interval = 250; });
    t->Enabled = true;
    drive.advance(900);
    EXPECT_EQ(log, (Log{"t@100", "t@350", "t@600", "t@850"}));
}

TEST_F(TimerFixture, TicksDueTogetherComeInCreationOrder)
{
    Timer* a = timer("a", 100);
    Timer* b = timer("b", 50);
    Timer* c = timer("c", 100);
    // Enabled in reverse order at the same moment.
    c->Enabled = true;
    b->Enabled = true;
    a->Enabled = true;
    drive.advance(200);
    EXPECT_EQ(log, (Log{"b@50", "a@100", "b@100", "c@100", "b@150", "a@200", "b@200", "c@200"}));
}

TEST_F(TimerFixture, ATimerStoppedOrRestartedByAnEarlierTickOfTheSameMomentWaits)
{
    Timer* b = nullptr;
    Timer* c = nullptr;
    Timer* a = timer("a", 100, [&] {
        b->Enabled = false;
        c->Interval = 30;
    });
    b = timer("b", 100);
    c = timer("c", 100);
    a->Enabled = true;
    b->Enabled = true;
    c->Enabled = true;
    a->Interval = 100;
    drive.advance(140);
    EXPECT_EQ(log, (Log{"a@100", "c@130"}));
}

TEST_F(TimerFixture, ScheduledActionsAndTicksRunInDueOrder)
{
    Timer* t = timer("t", 100);
    t->Enabled = true;
    drive.at(150, [&] { log.push_back("action@" + std::to_string(drive.now())); });
    drive.at(200, [&] { log.push_back("action@" + std::to_string(drive.now())); });
    drive.advance(250);
    // An action due together with a tick runs first.
    EXPECT_EQ(log, (Log{"t@100", "action@150", "action@200", "t@200"}));
}

TEST_F(TimerFixture, ADestroyedTimerNeverTicks)
{
    Form* other = drive.app().CreateForm<Form>();
    Timer* t = other->add<Timer>("t");
    int ticks = 0;
    t->Interval = 10;
    t->OnTimer = [&] { ++ticks; };
    t->Enabled = true;
    drive.advance(25);
    EXPECT_EQ(ticks, 2);
    // Destroying a form takes its timers out of the schedule.
    std::unique_ptr<Form> box = std::make_unique<Form>(drive.app());
    Timer* boxed = box->add<Timer>("b");
    boxed->Interval = 10;
    boxed->OnTimer = [&] { ++ticks; };
    boxed->Enabled = true;
    box.reset();
    drive.advance(5);
    EXPECT_EQ(ticks, 3);
}

// Ticks due at one moment are handed out from a list taken when the pass began; a timer destroyed
// meanwhile must leave every such list, those of the passes a nested loop interrupted included.
TEST_F(TimerFixture, ATimerDestroyedByAnEarlierTickOfTheSameMomentNeverTicks)
{
    auto doomedForm = std::make_unique<Form>(drive.app());
    Timer* killer = timer("killer", 100, [&] { doomedForm.reset(); });
    Timer* doomed = doomedForm->add<Timer>("doomed");
    doomed->Interval = 100;
    doomed->OnTimer = [&] { log.push_back("doomed@" + std::to_string(drive.now())); };
    Timer* after = timer("after", 100);
    killer->Enabled = true;
    doomed->Enabled = true;
    after->Enabled = true;
    drive.advance(200);
    EXPECT_EQ(log, (Log{"killer@100", "after@100", "killer@200", "after@200"}));
}

TEST_F(TimerFixture, ATimerDestroyedInAModalLoopInsideAnotherTickNeverTicksAgain)
{
    auto doomedForm = std::make_unique<Form>(drive.app());
    Form* dialog = drive.app().CreateForm<Form>();
    bool opened = false;
    Timer* opener = timer("opener", 100, [&] {
        if (!opened) {
            opened = true;
            dialog->ShowModal();
        }
    });
    Timer* doomed = doomedForm->add<Timer>("doomed");
    doomed->Interval = 100;
    doomed->OnTimer = [&] { log.push_back("doomed@" + std::to_string(drive.now())); };
    Timer* after = timer("after", 100);
    // A tick inside the modal loop destroys the timer that the interrupted pass still holds; a
    // second tick of the same moment makes that a pass with a list of its own.
    Timer* closer = dialog->add<Timer>("closer");
    Timer* companion = dialog->add<Timer>("companion");
    closer->Interval = 5;
    companion->Interval = 5;
    closer->OnTimer = [&] {
        log.push_back("closer@" + std::to_string(drive.now()));
        doomedForm.reset();
        closer->Enabled = false;
        dialog->Close();
    };
    companion->OnTimer = [&] {
        log.push_back("companion@" + std::to_string(drive.now()));
        companion->Enabled = false;
    };
    opener->Enabled = true;
    doomed->Enabled = true;
    after->Enabled = true;
    drive.advance(99);
    closer->Enabled = true;  // due at 104, inside the showing that starts at 100
    companion->Enabled = true;
    drive.advance(101);
    // The modal loop delivers the ticks still due at 100 itself, so the outer pass finds its
    // list's later entries already served or gone.
    EXPECT_EQ(log, (Log{"opener@100", "doomed@100", "after@100", "closer@104", "companion@104", "opener@200",
                        "after@200"}));
}

namespace {

// The headless clock, but with the capabilities of a real window: ticks may be grouped, and the
// loop repaints each pass; every present of a window is counted.
class RunningClockBackend : public plat::HeadlessBackend {
public:
    explicit RunningClockBackend(int& presents) : presents_(presents) {}
    bool paintsOnDemand() const override { return false; }
    bool groupsNearTicks() const override { return true; }
    std::unique_ptr<plat::BackendWindow> createWindow(Form& form) override
    {
        return std::make_unique<CountingWindow>(form, presents_);
    }

private:
    struct CountingWindow : plat::HeadlessWindow {
        CountingWindow(Form& form, int& presents) : HeadlessWindow(form, {}), count(presents) {}
        void present(const std::vector<plat::Rect>&) override { ++count; }
        int& count;
    };
    int& presents_;
};

// Each tick as the loop's observer sees it: "<name>@<moment of delivery>/<due time>".
struct TickLog : plat::LoopObserver {
    explicit TickLog(const plat::Clock& clock) : clock(clock) {}
    void timerTicks(const Timer& t, int64_t dueMs) override
    {
        ticks.push_back(t.Name + "@" + std::to_string(clock.monotonicMs()) + "/" + std::to_string(dueMs));
    }
    const plat::Clock& clock;
    Log ticks;
};

}

// Three timers created in this order, due at 102, 100 and 103.
TEST(TimerGrouping, TicksDueWithinTwoMsOfTheFirstShareItsPassOnlyWhereTheClockRunsByItself)
{
    struct Case {
        bool running;
        Log ticks;     // up to 103
        int presents;  // of the running clock's window, up to 103
        Log later;     // up to 204: a tick handled early keeps its timer's grid
    } const cases[] = {
        {true, {"early@100/100", "late@100/102", "apart@103/103"}, 2, {"early@200/200", "late@204/204", "apart@204/206"}},
        {false, {"early@100/100", "late@102/102", "apart@103/103"}, 0, {"early@200/200", "late@204/204"}},
    };
    for (const Case& c : cases) {
        int presents = 0;
        plat::Application app(c.running ? std::unique_ptr<plat::Backend>(std::make_unique<RunningClockBackend>(presents))
                                        : std::make_unique<plat::HeadlessBackend>());
        TickLog log(app.backend());
        app.loop().addObserver(log);
        Form* form = app.CreateForm<Form>();
        auto add = [&](const char* name, int interval) {
            Timer* t = form->add<Timer>(name);
            t->Interval = interval;
            t->OnTimer = [form] { form->invalidate(); };
            t->Enabled = true;
        };
        add("late", 102);
        add("early", 100);
        add("apart", 103);
        form->Show();
        app.processPending();
        presents = 0;
        app.runUntil(103);
        const char* what = c.running ? "running clock" : "headless clock";
        EXPECT_EQ(log.ticks, c.ticks) << what;
        EXPECT_EQ(presents, c.presents) << what;
        log.ticks.clear();
        app.runUntil(204);
        EXPECT_EQ(log.ticks, c.later) << what;
    }
}
