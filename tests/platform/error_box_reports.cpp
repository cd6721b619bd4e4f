// Errors that escape a handler: the text the error box shows, the loop going on, and the box
// itself as a modal window.
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Errors.h"
#include "platform/Form.h"
#include "platform/Label.h"
#include "platform/SpeedButton.h"
#include "platform/Timer.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessBackend.h"

using plat::EInOutError;
using plat::Form;
using plat::Headless;
using plat::Timer;

namespace {

struct ErrorFixture : ::testing::Test {
    Headless drive;
    // Initialised from drive, so it has to stay declared after it: members are built in the order
    // of their declaration.
    Form* form = drive.app().CreateForm<Form>();
    ErrorFixture()
    {
        // Differs from the application's title, which lets the modal box test tell which of the
        // two the box shows.
        form->Caption = "Form1";
        form->Show();
    }

    Timer* timer(int interval, std::function<void()> tick)
    {
        // The number of timers already on the form makes each name different: "t0", then "t1".
        Timer* t = form->add<Timer>("t" + std::to_string(form->timers().size()));
        t->Interval = interval;
        t->OnTimer = std::move(tick);
        // Enabled comes last, when the interval and the handler are already in place.
        t->Enabled = true;
        return t;
    }
};

}

TEST_F(ErrorFixture, ATickThatThrowsEndsThereAndTheLoopGoesOn)
{
    // The shown text gets a full stop unless it already ends with one, as "Disk full." does.
    struct Case {
        std::string thrown, shown;
    } const cases[] = {
        {"File not found", "File not found."},
        {"Disk full.", "Disk full."},
        {"'x' is not a valid integer value", "'x' is not a valid integer value."},
        {"Soubor nenalezen: žluťoučký", "Soubor nenalezen: žluťoučký."},
    };
    size_t next = 0;
    int before = 0, after = 0;
    timer(100, [&] {
        ++before;
        // The first four ticks throw one case each. Advancing next inside the throw expression
        // matters, since nothing after it in the handler runs.
        if (next < std::size(cases))
            throw std::runtime_error(cases[next++].thrown);
        ++after;
    });
    // 600 ms at an interval of 100 gives six ticks: four that throw and two that reach the end of
    // the handler.
    drive.advance(600);
    std::vector<std::string> expected;
    for (const Case& c : cases)
        expected.push_back(c.shown);
    EXPECT_EQ(drive.errorTexts(), expected);
    EXPECT_EQ(before, 6) << "the timer keeps ticking after each error";
    EXPECT_EQ(after, 2) << "the rest of a failing handler is skipped";
}

// Each handler throws a different text, so the list of errors shows which handlers were guarded
// and in what order they ran. The five calls below must stay in the order of the expected list.
TEST_F(ErrorFixture, EveryKindOfHandlerIsGuarded)
{
    auto* button = form->add<plat::SpeedButton>("b");
    button->Width = 20;
    button->Height = 20;
    button->OnClick = [] { throw plat::Exception("click"); };
    form->OnKeyPress = [](char32_t&) { throw plat::Exception("key"); };
    form->OnCloseQuery = [](bool&) { throw plat::Exception("close query"); };
    Form* second = drive.app().CreateForm<Form>();
    // Code 5 stands for "File access denied", and the box adds the full stop.
    second->OnShow = [] { throw EInOutError(5); };

    drive.click(*button);
    drive.typeText(*form, "k");
    drive.closeViaFrame(*form);
    second->Show();
    drive.at(0, [] { throw std::logic_error("action"); });
    // Advancing by zero runs the action that is already due without moving the clock.
    drive.advance(0);
    EXPECT_EQ(drive.errorTexts(),
              (std::vector<std::string>{"click.", "key.", "close query.", "File access denied.", "action."}));
    EXPECT_TRUE(form->Visible()) << "a failing close query keeps the window open";
    EXPECT_TRUE(second->Visible()) << "a failing show event still shows the window";
}

TEST_F(ErrorFixture, AKeptErrorBoxIsModalTimersTickAndEnterOrOkClosesIt)
{
    // Keeps the error box open until something closes it, so that an action can inspect it while
    // the failing tick is still waiting.
    drive.keepErrorBoxes(true);
    int typed = 0, ticks = 0, boxes = 0;
    form->OnKeyPress = [&](char32_t&) { ++typed; };
    Timer* failing = timer(100, [&] {
        ++boxes;
        throw EInOutError(101);
    });
    // Ticks at 75 and at 150. The second falls while the box is open from 100 on, so a count of 2
    // shows that timers run on behind a modal box.
    timer(75, [&] { ++ticks; });

    plat::Form* seen = nullptr;
    // Runs at 150, between the failing tick at 100 and its next one at 200. An ASSERT in here
    // leaves only this lambda, not the whole test, so the checks after advance() still run.
    drive.at(150, [&] {
        seen = drive.openErrorBox();
        ASSERT_NE(seen, nullptr);
        EXPECT_TRUE(seen->modal());
        EXPECT_EQ(seen->Caption.get(), "lovec") << "the application's title, not the main window's";
        // Halving whole numbers may lose a pixel, hence the tolerance of 1.
        EXPECT_NEAR(seen->Left + seen->ClientWidth / 2, form->Left + form->ClientWidth / 2, 1) << "centred over the window";
        EXPECT_NEAR(seen->Top + seen->ClientHeight / 2, form->Top + form->ClientHeight / 2, 1);
        auto* message = dynamic_cast<plat::Label*>(seen->find("Message"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->Caption.get(), "Disk full.");
        // The error icon: a red disc, drawn left of the text.
        const plat::RgbImage shot = drive.render(*seen);
        const plat::Color c = shot.pixel(20, 32);
        EXPECT_GT(c.r, 150);
        EXPECT_LT(c.g, 80);
        // The key goes to the main window on purpose: typed must still be 0 at the end.
        drive.typeText(*form, "a");  // the main window takes no input meanwhile
        drive.pressKey(*seen, plat::Key::Enter);
    });
    drive.advance(160);
    EXPECT_EQ(drive.openErrorBox(), nullptr);
    EXPECT_EQ(drive.now(), 160);
    EXPECT_EQ(typed, 0);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(boxes, 1) << "the failing timer's next tick falls after the box closed";

    // With the failing timer off, the one error left to raise is "second".
    failing->Enabled = false;
    drive.at(0, [&] { throw std::runtime_error("second"); });
    // Has to be scheduled as well, because the error box holds up the action that raised it. This
    // one finds the box open and closes it with its button instead of Enter.
    drive.at(10, [&] {
        auto* ok = dynamic_cast<plat::SpeedButton*>(drive.openErrorBox()->find("OK"));
        ASSERT_NE(ok, nullptr);
        drive.click(*ok);
    });
    drive.advance(20);
    EXPECT_EQ(drive.openErrorBox(), nullptr);
    EXPECT_EQ(drive.errorTexts().back(), "second.");
}

TEST(InOutErrorTexts, CodesAndErrnoValuesGiveTheClassicTexts)
{
    // A code without a text of its own gives "I/O error" and the number, as 103 and 0 do.
    struct {
        int code;
        const char* text;
    } const codes[] = {
        {2, "File not found"}, {3, "Invalid filename"}, {4, "Too many open files"},
        {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
        {103, "I/O error 103"}, {0, "I/O error 0"},
    };
    for (const auto& c : codes) {
        EInOutError e(c.code);
        EXPECT_STREQ(e.what(), c.text);
        EXPECT_EQ(e.ErrorCode, c.code);
    }
    // Several errno values share one code, for example EACCES, EPERM and EROFS all give 5. One
    // without a counterpart, such as EIO, passes through as its own number.
    struct {
        int err, code;
    } const errnos[] = {
        {ENOENT, 2}, {EACCES, 5}, {EPERM, 5}, {EROFS, 5}, {EMFILE, 4}, {ENFILE, 4},
        {ENOSPC, 101}, {EDQUOT, 101}, {ENAMETOOLONG, 3}, {EINVAL, 3}, {EIO, EIO},
    };
    for (const auto& c : errnos)
        EXPECT_EQ(EInOutError::codeFromErrno(c.err), c.code) << "errno " << c.err;
    EXPECT_STREQ(EInOutError::fromErrno(ENOSPC).what(), "Disk full");
}

TEST(InOutErrorTexts, EveryErrnoIsMappedByItselfNeverTakenForAClassicCode)
{
    // On Linux EIO is 5, the same number as the code for "File access denied". The number alone
    // therefore cannot decide the text: fromErrno(EIO) must say "I/O error 5" while EInOutError(5)
    // says "File access denied". The numbers in the expected texts are Linux's errno values.
    const struct {
        int err;
        const char* text;
    } cases[] = {
        {ENOENT, "File not found"},
        {ENAMETOOLONG, "Invalid filename"}, {EINVAL, "Invalid filename"}, {ENOTDIR, "Invalid filename"},
        {EMFILE, "Too many open files"}, {ENFILE, "Too many open files"},
        {EACCES, "File access denied"}, {EPERM, "File access denied"}, {EROFS, "File access denied"},
        {ENOSPC, "Disk full"}, {EDQUOT, "Disk full"},
        // errno values that equal a classic code keep their own meaning.
        {EIO, "I/O error 5"}, {ESRCH, "I/O error 3"}, {EINTR, "I/O error 4"},
        {ENETDOWN, "I/O error 100"}, {ENETUNREACH, "I/O error 101"},
        {EISDIR, "I/O error 21"}, {ELOOP, "I/O error 40"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(EInOutError::fromErrno(c.err).what(), c.text) << "errno " << c.err;
    EXPECT_STREQ(EInOutError(EInOutError::ReadBeyondEnd).what(), "Read beyond end of file");
    EXPECT_STREQ(EInOutError(EInOutError::InUse).what(), "File is in use");
}

// Only a driver installs an error hook: an application without one shows every error in its box.
TEST(ErrorHook, WithoutOneEveryErrorShowsItsBoxAndTheHookDecides)
{
    // Each round builds its own application and backend, so the clock starts at 0 both times.
    for (bool hooked : {false, true}) {
        auto owned = std::make_unique<plat::HeadlessBackend>();
        // The reference is taken before the pointer is moved away. Moving a unique_ptr does not
        // move the object, so the reference stays good while the application holds the backend.
        plat::HeadlessBackend& backend = *owned;
        plat::Application app(std::move(owned));
        std::vector<std::string> told;
        if (hooked)
            app.setErrorHook([&](const std::string& text) {
                told.push_back(text);
                // Returning false keeps the box from being shown, so this round has no caption to
                // record and nothing to wait for.
                return false;
            });
        Form* form = app.CreateForm<Form>();
        form->Show();
        std::string shown;
        // The closing action has to be scheduled before the error is raised, because
        // processPending() does not return while the box is open.
        backend.schedule(10, [&] {
            if (Form* box = app.errorBox()) {
                shown = box->Caption.get();
                box->Close();
            }
        });
        app.post([] { throw plat::Exception("Boom"); });
        app.processPending();
        const char* what = hooked ? "hooked" : "no hook";
        EXPECT_EQ(shown, hooked ? "" : "lovec") << what;
        // The box's modal showing waits for the action that closes it; without a box nothing waits.
        EXPECT_EQ(backend.monotonicMs(), hooked ? 0 : 10) << what;
        EXPECT_EQ(told, hooked ? std::vector<std::string>{"Boom."} : std::vector<std::string>{});
    }
}
