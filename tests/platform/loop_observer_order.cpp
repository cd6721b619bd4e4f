// What a loop observer is told: every event and every tick in the order the program handles them,
// refused input included, and the loops as they nest.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/Form.h"
#include "platform/LoopObserver.h"
#include "platform/Timer.h"
#include "platform/headless/Headless.h"

using plat::Event;
using plat::Form;
using plat::Headless;

namespace {

// Writes each notification as one line of text, so a test can compare the whole course of a run
// with a list. The entries carry the headless time, which is why the recorder keeps a reference to
// the driver; it must not outlive that driver. By default it watches everything, and a narrower
// mask passed to the base class limits what it is told.
struct Recorder : plat::LoopObserver {
    explicit Recorder(Headless& driver, unsigned watches = Everything) : LoopObserver(watches), drive(driver) {}
    void loopEntered(bool bounded) override { log.push_back(bounded ? "enter bounded" : "enter"); }
    void loopLeft() override { log.push_back("leave"); }
    void eventTaken(const Event& e) override
    {
        const char* kind = e.kind == Event::Kind::Call ? "call" : e.kind == Event::Kind::KeyDown ? "key" : "other";
        // An event need not belong to a form: the actions scheduled with at() arrive as calls
        // without one and are logged as "call -@120". The null check must stay ahead of the
        // caption read.
        log.push_back(std::string(kind) + " " + (e.form ? e.form->Caption.get() : "-") + "@" + std::to_string(drive.now()));
    }
    void timerTicks(const plat::Timer& t, int64_t dueMs) override
    {
        // The first number is when the tick is handled, the second when it was due. They are equal
        // in this test, as in "tick t@100/100", because nothing delays the timer.
        log.push_back("tick " + t.Name + "@" + std::to_string(drive.now()) + "/" + std::to_string(dueMs));
    }
    Headless& drive;
    std::vector<std::string> log;
};

}

TEST(LoopObserverOrder, SeesEventsTicksAndNestedLoopsAsTheProgramDoes)
{
    Headless drive;
    Form* main = drive.app().CreateForm<Form>();
    Form* dialog = drive.app().CreateForm<Form>();
    main->Caption = "main";
    dialog->Caption = "dialog";
    main->Show();
    int mainKeys = 0;
    main->OnKeyPress = [&](char32_t&) { ++mainKeys; };
    auto* t = main->add<plat::Timer>("t");
    t->Interval = 100;
    bool opened = false;
    t->OnTimer = [&] {
        // The timer ticks again at 200, after the dialog has closed. The flag lets that second
        // tick pass without opening another showing.
        if (!opened) {
            opened = true;
            dialog->ShowModal();
        }
    };
    t->Enabled = true;
    // By 120 the tick of 100 is still inside ShowModal, so this action runs in the dialog's loop.
    // pressKey runs a bounded loop of its own, which puts "enter bounded", "key main@120", "leave"
    // inside the dialog's "enter" and "leave".
    drive.at(120, [&] {
        drive.pressKey(*main, plat::Key::Enter);  // refused: the dialog is modal
        dialog->Close();
    });
    drive.at(230, [&] { drive.pressKey(*main, plat::Key::Enter); });

    Recorder rec(drive);
    Recorder ticksOnly(drive, plat::LoopObserver::Ticks);
    Recorder loopsAndEvents(drive, plat::LoopObserver::Loops | plat::LoopObserver::Events);
    for (Recorder* r : {&rec, &ticksOnly, &loopsAndEvents})
        drive.app().loop().addObserver(*r);
    drive.advance(250);
    for (Recorder* r : {&rec, &ticksOnly, &loopsAndEvents})
        drive.app().loop().removeObserver(*r);
    // The timer is still enabled and is due again at 300. The expected log ends with the advance
    // to 250, so a removed observer that was still told anything would fail here.
    drive.advance(100);

    EXPECT_EQ(rec.log, (std::vector<std::string>{
                           "enter bounded",
                           "tick t@100/100",
                           "enter",
                           "call -@120",
                           "enter bounded",
                           "key main@120",
                           "leave",
                           "leave",
                           "tick t@200/200",
                           "call -@230",
                           "enter bounded",
                           "key main@230",
                           "leave",
                           "leave",
                       }));
    EXPECT_EQ(mainKeys, 1) << "the observer sees refused input, the window does not";

    // An observer of some kinds is told exactly those, at the same places.
    const auto firstWord = [](const std::string& line) { return line.substr(0, line.find(' ')); };
    // The full log is the yardstick: dropping the lines of other kinds must give exactly the
    // narrower recorder's log, order included. Only the first word counts, so "enter bounded" and
    // "enter" both pass as "enter".
    for (const auto& [r, kinds] : {std::pair{&ticksOnly, std::set<std::string>{"tick"}},
                                   std::pair{&loopsAndEvents, std::set<std::string>{"enter", "leave", "call", "key"}}}) {
        std::vector<std::string> expected;
        std::copy_if(rec.log.begin(), rec.log.end(), std::back_inserter(expected),
                     [&](const std::string& line) { return kinds.count(firstWord(line)) > 0; });
        EXPECT_EQ(r->log, expected);
    }
}
