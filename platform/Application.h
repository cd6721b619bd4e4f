#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Abort.h"
#include "Backend.h"
#include "EventLoop.h"
#include "Random.h"
#include "TextService.h"

namespace plat {

class Form;
class Timer;

// The application object: creates the forms and keeps them, the modal showings under way and the
// error boxes; its one event loop hands it the events and the ticks on the one thread, and it
// shows the error box for exceptions that escape a handler.
class Application : private LoopClient {
public:
    // Becomes the current application (Now, Random and Randomize use it), running on the backend.
    explicit Application(std::unique_ptr<Backend> backend);
    ~Application();
    Application(const Application&) = delete;

    // Asked at every read of the date-time and of a random number: inline.
    static Application& current()
    {
        if (!current_)
            noneRunning();
        return *current_;
    }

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

    // Shows the main window and dispatches events until it has been closed.
    void Run();
    void Terminate();
    bool terminated() const { return terminated_; }

    // Runs fn as an event handler: an exception that escapes it ends it and is shown in the error
    // box (text with a full stop added when it has none), and the loop goes on. Returns whether fn
    // ran to its end.
    template <class F>
    bool guard(const F& fn)
    {
        try {
            fn();
            return true;
        } catch (const Abort&) {
            throw;
        } catch (const std::exception& e) {
            ShowException(e);
            return false;
        }
    }
    void ShowException(const std::exception& e);
    // The error box on top, while one is open.
    Form* errorBox() const { return errorBoxes_.empty() ? nullptr : errorBoxes_.back(); }
    // Told the text of each error before a box shows it; answers whether the box shows. Without a
    // hook every error shows its box.
    using ErrorHook = std::function<bool(const std::string& text)>;
    void setErrorHook(ErrorHook hook) { errorHook_ = std::move(hook); }

    Backend& backend() const { return *backend_; }
    RandomSource& random() { return random_; }
    // The texts of every window: fonts, measuring, renderings.
    TextService& texts() const { return *texts_; }

    EventLoop& loop() { return loop_; }
    // The clock of the timers and of Now(): the backend's, less every hold of the timers.
    const HeldClock& clock() const { return loop_.clock(); }
    // Every timer stops where it is and Now() stands still; released, each timer goes on with the
    // time it had left, and Now() from where it stood. Input is still handled meanwhile.
    void holdTimers() { loop_.holdTimers(); }
    void releaseTimers() { loop_.releaseTimers(); }
    bool timersHeld() const { return loop_.clock().held(); }
    // The loop's own, guarded like any handler: see EventLoop.
    void post(std::function<void()> fn) { loop_.post(std::move(fn)); }
    void runLoop(const std::function<bool()>& done) { loop_.run(done); }
    void runUntil(int64_t untilMs) { loop_.runUntil(untilMs); }
    // Handles what is pending and every timer due up to the present moment, then returns.
    void processPending();

    // What forms tell the application: a form is made and goes, a modal showing starts and ends.
    void formMade(Form& form);
    void formGone(Form& form);
    void pushModal(Form& form);
    void popModal(Form& form);
    // The form that a modal showing runs now (input to others is refused), or none.
    Form* modalForm() const { return modalStack_.empty() ? nullptr : modalStack_.back(); }

private:
    static inline Application* current_ = nullptr;
    [[noreturn]] static void noneRunning();
    void addForm(std::unique_ptr<Form> form);
    void handle(const Event& e) override;
    void tick(Timer& timer) override;
    void repaint() override;
    Form* inputTarget(Form* form) const;

    std::unique_ptr<TextService> texts_;  // outlives the backend and every window's canvas
    std::unique_ptr<Backend> backend_;
    EventLoop loop_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<Form*> liveForms_;  // every form, those of CreateForm and the error boxes
    std::vector<Form*> errorBoxes_;
    std::vector<Form*> modalStack_;
    ErrorHook errorHook_;
    RandomSource random_;
    bool terminated_ = false;
    Application* previous_ = nullptr;
};

}
