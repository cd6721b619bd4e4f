// Functions posted to the event loop, and the abort that ends every loop at once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Abort.h"
#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/Timer.h"
#include "platform/headless/Headless.h"

using plat::Form;
using plat::Headless;
using plat::Timer;

namespace {

struct LoopFixture : ::testing::Test {
    Headless drive;
    Form* main = drive.app().CreateForm<Form>();
    Form* dialog = drive.app().CreateForm<Form>();
    std::vector<std::string> log;

    void note(const std::string& what) { log.push_back(what + "@" + std::to_string(drive.now())); }

    Timer* timer(Form& owner, int interval, std::function<void()> tick)
    {
        Timer* t = owner.add<Timer>("t" + std::to_string(owner.timers().size()));
        t->Interval = interval;
        t->OnTimer = std::move(tick);
        t->Enabled = true;
        return t;
    }
};

using Log = std::vector<std::string>;

}

TEST_F(LoopFixture, PostedCallsRunInOrderBeforeTheLoopWaitsAgain)
{
    timer(*main, 50, [&] { note("tick"); });
    drive.app().post([&] { note("first"); });
    drive.app().post([&] { note("second"); });
    drive.advance(50);
    EXPECT_EQ(log, (Log{"first@0", "second@0", "tick@50"}));
}

TEST_F(LoopFixture, ACallPostedBeforeAModalShowingRunsInsideItsLoop)
{
    // Nothing else could end this showing: without the posted call the headless loop would stall.
    timer(*main, 100, [&] {
        drive.app().post([&] {
            note(drive.app().modalForm() == dialog ? "inside the showing" : "outside");
            dialog->Close();
        });
        dialog->ShowModal();
        note("returned");
    });
    drive.advance(100);
    EXPECT_EQ(log, (Log{"inside the showing@100", "returned@100"}));
}

// Input handled at once (a typed key) returns only once nothing it left is due: a call it posted,
// a key queued behind it, a test action due now. What falls due later waits for a later run.
TEST_F(LoopFixture, InputHandledAtOnceRunsWhatItLeftDueBeforeItReturns)
{
    main->Show();
    main->OnKeyPress = [&](char32_t& k) {
        note(std::string("key ") + static_cast<char>(k));
        if (k == 'p')
            drive.app().post([&] { note("posted"); });
        if (k == 's') {
            drive.at(0, [&] { note("action now"); });
            drive.at(5, [&] { note("action later"); });
        }
    };
    const struct {
        const char* typed;
        Log adds;
    } cases[] = {
        {"p", {"key p@0", "posted@0"}},
        {"s", {"key s@0", "action now@0"}},
        {"ab", {"key a@0", "key b@0"}},
    };
    for (const auto& c : cases) {
        log.clear();
        drive.typeText(*main, c.typed);
        EXPECT_EQ(log, c.adds) << c.typed;
    }
    log.clear();
    drive.advance(5);
    EXPECT_EQ(log, (Log{"action later@5"}));
}

TEST_F(LoopFixture, AnErrorInAPostedCallIsShownAndTheLoopGoesOn)
{
    drive.app().post([] { throw plat::Exception("Posted call failed"); });
    drive.app().post([&] { note("next"); });
    drive.advance(0);
    EXPECT_EQ(drive.errorTexts(), (Log{"Posted call failed."}));
    EXPECT_EQ(log, (Log{"next@0"}));
}

TEST_F(LoopFixture, AnAbortLeavesEveryLoopWithoutAnErrorBox)
{
    Timer* failing = timer(*dialog, 30, [] { throw plat::Abort("stop"); });
    failing->Enabled = false;
    timer(*main, 100, [&] {
        failing->Enabled = true;
        dialog->ShowModal();
    });
    EXPECT_THROW(drive.advance(500), plat::Abort);
    EXPECT_EQ(drive.now(), 130);
    EXPECT_TRUE(drive.errorTexts().empty());
    EXPECT_EQ(drive.app().modalForm(), nullptr);
    EXPECT_FALSE(dialog->Visible());
    // The loop runs again afterwards.
    drive.app().post([&] { note("later"); });
    failing->Enabled = false;
    main->timers().front()->Enabled = false;
    drive.advance(10);
    EXPECT_EQ(log, (Log{"later@130"}));
}
