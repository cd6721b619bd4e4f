#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Abort.h"
#include "../Application.h"
#include "../Types.h"

namespace plat {

class Control;
class Form;
class HeadlessBackend;

// Raised when a modal showing on the headless backend would wait for ever: no scheduled action and
// no enabled timer is left to end it, or it has run for more than one virtual hour. The event loop
// never shows it in the error box, so the test fails instead of hanging.
class HeadlessStall : public Abort {
public:
    using Abort::Abort;
};

// Drives an application on the headless backend as a player would, with a manual clock that starts
// at 0 ms and moves only here. No display is needed.
class Headless {
public:
    // Creates the current application on the headless backend.
    Headless();
    // The same, on a backend that wraps the headless one (a recorder).
    explicit Headless(const std::function<std::unique_ptr<Backend>(std::unique_ptr<HeadlessBackend>)>& wrap);
    ~Headless();
    Headless(const Headless&) = delete;

    Application& app() { return *app_; }
    int64_t now() const;  // virtual ms since start

    // Moves the clock forward by ms, delivering every tick and scheduled action that falls due, in
    // due order (ticks due together in timer creation order). A modal showing that starts meanwhile
    // runs its nested loop on the same clock.
    void advance(int64_t ms);
    // Runs fn as an event of the loop after delayMs (0: at the next chance of whatever loop runs,
    // the nested loop of a modal showing included).
    void at(int64_t delayMs, std::function<void()> fn);
    // Moves the clock on by ms without handling anything, as a handler busy for that long would
    // (called from inside a handler, it makes the ticks due meanwhile late).
    void spend(int64_t ms);

    // Input; each call delivers its events and handles them before it returns.
    void typeText(Form& form, const std::string& utf8);  // one text event per character
    void pressKey(Form& form, Key key);
    void click(Control& control);  // press and release at the control's centre
    void clickAt(Form& form, int x, int y);
    void mouseDown(Form& form, int x, int y);
    void mouseUp(Form& form, int x, int y);
    void closeViaFrame(Form& form);  // the window manager's close button
    // The window loses its player: the focus leaves it, it is minimised, or its pad is unplugged.
    void deactivate(Form& form);
    // The user drags the window's frame to this client size: the window takes it and, as on the
    // window backend, the form's ClientWidth and ClientHeight follow.
    void resizeByUser(Form& form, int width, int height);

    // The form's client area as the window would show it now. As in the window, only what changed
    // since the previous render of the form is painted again.
    RgbImage render(Form& form);

    // The error box: its texts so far. By default each error box closes at once (its text is still
    // recorded); with keepErrorBoxes(true) it stays open as a modal window until the test closes it.
    const std::vector<std::string>& errorTexts() const;
    void keepErrorBoxes(bool keep);
    Form* openErrorBox() const;

private:
    HeadlessBackend* backend_ = nullptr;
    std::vector<std::string> errorTexts_;  // oldest first
    bool keepErrorBoxes_ = false;
    std::unique_ptr<Application> app_;
};

}
