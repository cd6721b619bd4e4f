#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Random.h"

namespace plat {

class Form;
class Timer;

// The application object: creates forms, runs the one event loop on the one thread, schedules all
// timers, and shows the error box for exceptions that escape a handler.
class Application {
public:
    // Becomes the current application (Now, Random and Randomize use it), running on the backend.
    explicit Application(std::unique_ptr<Backend> backend);
    ~Application();
    Application(const Application&) = delete;

    static Application& current();

    void Initialize();
    // Constructs a form, then runs its OnCreate (guarded like any handler). The first form created
    // is the main window.
    template <class T, class... Args>
    T* CreateForm(Args&&... args)
    {
        auto f = std::make_unique<T>(*this, std::forward<Args>(args)...);
        T* raw = f.get();
        addForm(std::move(f));
        return raw;
    }
    Form* MainForm() const { return forms_.empty() ? nullptr : forms_.front().get(); }
    const std::vector<std::unique_ptr<Form>>& forms() const { return forms_; }

    // Shows the main window and dispatches events until it has been closed.
    void Run();
    void Terminate();
    bool terminated() const { return terminated_; }

    // Runs fn as an event handler: an exception that escapes it ends it and is shown in the error
    // box (text with a full stop added when it has none), and the loop goes on. Returns whether fn
    // ran to its end.
    bool guard(const std::function<void()>& fn);
    void ShowException(const std::exception& e);
    // The error box on top, while one is open.
    Form* errorBox() const { return errorBoxes_.empty() ? nullptr : errorBoxes_.back(); }

    Backend& backend() const { return *backend_; }
    RandomSource& random() { return random_; }

    // Runs fn as an event of whatever loop runs next, after the events already waiting in this
    // queue and before the loop waits again; guarded like any handler.
    void post(std::function<void()> fn);

    // The loop, as Run and ShowModal use it: handles events and due timers until done() holds.
    void runLoop(const std::function<bool()>& done);
    // Handles what is pending and every timer due up to the present moment, then returns.
    void processPending();
    // Handles events and timers until the clock has reached untilMs and nothing more is due by
    // then. It never waits past untilMs (the headless clock jumps to each due time).
    void runUntil(int64_t untilMs);

    // Timer scheduling, used by Timer.
    void timerChanged(Timer& timer);
    void timerDestroyed(Timer& timer);
    uint64_t nextCreationOrder() { return ++creationCounter_; }
    // When the first ticking timer falls due (-1: none ticks).
    int64_t nextTimerDue() const { return nextDeadline(); }

    // The form that a modal showing runs now (input to others is refused), or none.
    Form* modalForm() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }
    void pushModal(Form& f) { modalStack_.push_back(&f); }

private:
    friend class Form;
    void addForm(std::unique_ptr<Form> form);
    bool pass(int64_t limitMs);
    void dispatch(const Event& e);
    void fireDueTimers();
    void fire(Timer& timer);
    void repaint();
    int64_t nextDeadline() const;
    bool timerDue() const;
    Form* inputTarget(Form* form) const;

    std::unique_ptr<Backend> backend_;
    bool paintsOnDemand_ = false;   // the backend's answers, asked once
    bool groupsNearTicks_ = false;
    std::vector<std::unique_ptr<Form>> forms_;
    // The ticking timers, by due time and, for ticks due together, creation order.
    std::vector<Timer*> byDue_;
    // The ticks of each pass under way, outermost first: a handler of one may run a nested loop.
    // Lists stay allocated between passes; only the first firingDepth_ are in use.
    std::vector<std::vector<Timer*>> firing_;
    size_t firingDepth_ = 0;
    std::deque<std::function<void()>> posted_;
    std::vector<Form*> liveForms_;  // every form, those of CreateForm and the error boxes
    std::vector<Form*> errorBoxes_;
    std::vector<Form*> modalStack_;
    RandomSource random_;
    uint64_t creationCounter_ = 0;
    bool terminated_ = false;
    Application* previous_ = nullptr;
};

}
