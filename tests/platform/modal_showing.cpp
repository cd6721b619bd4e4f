// Modal showing, closing and the close query, driven through the headless loop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"
#include "platform/headless/Headless.h"

using plat::Form;
using plat::Headless;
using plat::SpeedButton;
using plat::Timer;

namespace {

// Two forms and one log shared by their key handlers, so the order of entries also shows which
// window got the input. Only the main form is shown at the start; the tests show the dialog
// modally themselves.
struct ModalFixture : ::testing::Test {
    Headless drive;
    Form* main = drive.app().CreateForm<Form>();
    Form* dialog = drive.app().CreateForm<Form>();
    std::vector<std::string> log;

    ModalFixture()
    {
        main->OnKeyPress = [this](char32_t& k) { log.push_back(std::string("main key ") + static_cast<char>(k)); };
        dialog->OnKeyPress = [this](char32_t& k) { log.push_back(std::string("dialog key ") + static_cast<char>(k)); };
        main->Show();
    }

    // Enables the timer last, when its interval and handler are already in place.
    Timer* timer(Form& f, const std::string& name, int interval, std::function<void()> tick)
    {
        Timer* t = f.add<Timer>(name);
        t->Interval = interval;
        t->OnTimer = std::move(tick);
        t->Enabled = true;
        return t;
    }
};

}

TEST_F(ModalFixture, ShowingStartedInATickRunsTimersAndRefusesInputToOtherWindows)
{
    int blinks = 0;
    Timer* opener = nullptr;
    // The handler captures the variable opener by reference, and so can be written before the
    // timer exists; it reads the pointer only when the tick comes. Disabling the timer first makes
    // this the only opening.
    opener = timer(*main, "opener", 100, [&] {
        opener->Enabled = false;
        log.push_back("open at " + std::to_string(drive.now()));
        dialog->ShowModal();
        log.push_back("returned at " + std::to_string(drive.now()));
    });
    timer(*main, "blink", 75, [&] { ++blinks; });
    // With the dialog modal, the key for the main form leaves no "main key a" in the log, while
    // the one for the dialog is handled as usual.
    drive.at(300, [&] {
        drive.typeText(*main, "a");
        drive.typeText(*dialog, "b");
        drive.clickAt(*main, 5, 5);
    });
    drive.at(1000, [&] { dialog->Close(); });

    drive.advance(150);
    // The showing runs inside the tick, past the advance, until the action closes it at 1000.
    EXPECT_EQ(log, (std::vector<std::string>{"open at 100", "dialog key b", "returned at 1000"}));
    // Whole division gives 13: the last tick falls at 975, and the next would be at 1050, after
    // the showing has ended.
    EXPECT_EQ(blinks, 1000 / 75) << "the other timer ticked all through the showing";
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->modal());
    EXPECT_EQ(drive.app().modalForm(), nullptr);

    log.clear();
    drive.typeText(*main, "c");
    EXPECT_EQ(log, (std::vector<std::string>{"main key c"})) << "input reaches the main window again";
}

TEST_F(ModalFixture, CloseEndsTheShowingOnlyWhenTheRunningHandlerReturns)
{
    SpeedButton* close = dialog->add<SpeedButton>("close");
    close->Left = 10;
    close->Top = 10;
    close->Width = 50;
    close->Height = 20;
    close->OnClick = [&] {
        dialog->Close();
        log.push_back("after Close, still in the handler");
    };
    // The click has to be scheduled beforehand, because ShowModal does not return until the dialog
    // is closed.
    drive.at(50, [&] { drive.click(*close); });
    dialog->ShowModal();
    log.push_back("ShowModal returned");
    EXPECT_EQ(log, (std::vector<std::string>{"after Close, still in the handler", "ShowModal returned"}));
}

TEST_F(ModalFixture, CloseQueryDecides)
{
    struct Case {
        const char* what;
        bool allow;
        bool throws;
        bool closed;
    } const cases[] = {
        {"allowed", true, false, true},
        {"refused", false, false, false},
        {"failing query", true, true, false},
    };
    for (const Case& c : cases) {
        // Each case gets a program of its own, since an allowed close ends the program and would
        // spoil the next case.
        Headless local;
        Form* f = local.app().CreateForm<Form>();
        f->Show();
        int queries = 0;
        f->OnCloseQuery = [&](bool& canClose) {
            ++queries;
            EXPECT_TRUE(canClose) << "CanClose comes in true";
            if (c.throws)
                throw std::runtime_error("no");
            // The failing query throws before this line, so canClose still holds the true it came
            // in with. The window must stay open all the same: the exception alone counts as a
            // refusal.
            canClose = c.allow;
        };
        local.closeViaFrame(*f);
        EXPECT_EQ(queries, 1) << c.what;
        EXPECT_EQ(!f->Visible(), c.closed) << c.what;
        EXPECT_EQ(local.app().terminated(), c.closed) << c.what << ": closing the main window ends the program";
    }
}

TEST_F(ModalFixture, FrameCloseOfAnotherWindowIsRefusedWhileAShowingRuns)
{
    bool mainQueried = false;
    main->OnCloseQuery = [&](bool&) { mainQueried = true; };
    // The main form's frame close is turned down before its close query is even asked. The
    // dialog's own frame close at 20 is what lets ShowModal return.
    drive.at(10, [&] { drive.closeViaFrame(*main); });
    drive.at(20, [&] { drive.closeViaFrame(*dialog); });
    dialog->ShowModal();
    EXPECT_FALSE(mainQueried);
    EXPECT_TRUE(main->Visible());
    EXPECT_FALSE(drive.app().terminated());
}

TEST_F(ModalFixture, ClosingTheMainWindowEndsTheProgramAndTheShowing)
{
    // As the results window's own close button does: close itself, then the main window.
    drive.at(10, [&] { main->Close(); });
    // Nothing here closes the dialog itself. That the call returns, with the dialog hidden, shows
    // that the end of the program also ends a running showing.
    dialog->ShowModal();
    EXPECT_TRUE(drive.app().terminated());
    EXPECT_FALSE(dialog->Visible());
}

TEST_F(ModalFixture, NestedShowingsEndInnermostFirst)
{
    Form* inner = drive.app().CreateForm<Form>();
    // This action starts in the dialog's loop and is still waiting in inner->ShowModal() when the
    // action of 20 runs. Closing inner lets it go on and log the time 20; the dialog's loop then
    // continues until 30.
    drive.at(10, [&] {
        inner->ShowModal();
        log.push_back("inner returned at " + std::to_string(drive.now()));
    });
    drive.at(20, [&] {
        EXPECT_EQ(drive.app().modalForm(), inner);
        drive.typeText(*dialog, "x");  // refused: the inner one is on top
        inner->Close();
    });
    drive.at(30, [&] { dialog->Close(); });
    dialog->ShowModal();
    EXPECT_EQ(log, (std::vector<std::string>{"inner returned at 20"}));
    EXPECT_EQ(drive.now(), 30);
}

TEST_F(ModalFixture, AShowingThatNothingCanEndFailsInsteadOfHanging)
{
    SpeedButton* open = main->add<SpeedButton>("open");
    open->Width = 40;
    open->Height = 20;
    open->OnClick = [&] { dialog->ShowModal(); };
    // The stall is thrown out of ShowModal, through the click handler and out of click(). On its
    // way it has to take down the showing, so that no form stays modal or visible.
    EXPECT_THROW(drive.click(*open), plat::HeadlessStall) << "no action, no timer";
    EXPECT_EQ(drive.app().modalForm(), nullptr);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_TRUE(drive.errorTexts().empty()) << "a stall is not an error of the program";

    timer(*main, "ticking", 75, [] {});
    const int64_t start = drive.now();
    EXPECT_THROW(drive.click(*open), plat::HeadlessStall) << "a timer alone ends nothing";
    // With a timer there is always something left to wait for, so the stall comes only after a
    // long wait: at least 3,600,000 ms, one hour of the headless clock.
    EXPECT_GE(drive.now() - start, 3600 * 1000);
}

// A run of the test's own inside a showing (advancing the clock by hours) is bounded, so no stall;
// once it ends, the showing's own wait counts from the showing's start again.
TEST_F(ModalFixture, ATestsOwnRunInsideAShowingIsNoStallButTheShowingsWaitAfterIt)
{
    timer(*main, "ticking", 75, [] {});
    drive.at(10, [&] {
        // Two hours are more than the one hour after which a showing with only a timer may stall,
        // so the run would fail if its time counted against the showing.
        drive.advance(2 * 3600 * 1000);
        log.push_back("ran two hours");
        dialog->Close();
    });
    dialog->ShowModal();
    EXPECT_EQ(log, (std::vector<std::string>{"ran two hours"}));

    log.clear();
    // The same run, but without the Close. The log entry proves that the stall came after the run
    // had finished and not in the middle of it.
    drive.at(10, [&] {
        drive.advance(2 * 3600 * 1000);
        log.push_back("ran two hours");
    });
    EXPECT_THROW(dialog->ShowModal(), plat::HeadlessStall) << "its own wait after the run";
    EXPECT_EQ(log, (std::vector<std::string>{"ran two hours"}));
    EXPECT_FALSE(dialog->Visible());
}
