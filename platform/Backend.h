#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "BackendWindow.h"
#include "Clock.h"
#include "Types.h"

namespace plat {

class Form;
class Canvas;

// An input event in the toolkit's own terms.
struct Event {
    enum class Kind { None, MouseDown, MouseUp, MouseMove, Text, KeyDown, CloseRequest, Expose, Quit, Action };
    Kind kind = Kind::None;
    Form* form = nullptr;
    int x = 0, y = 0;  // client coordinates
    std::string text;   // Text: UTF-8
    Key key = Key::Other;
    uint64_t action = 0;  // Action: a scheduled test action, run by the loop
};

// What differs between a real window and the headless test runs: the windows, the input source and
// the clock. All drawing and all toolkit logic are shared.
class Backend : public Clock {
public:
    ~Backend() override = default;

    // The form's window, made hidden at the form's position and client size.
    virtual std::unique_ptr<BackendWindow> createWindow(Form& form) = 0;
    // Waits until an event arrives or the monotonic clock reaches deadlineMs (-1: no deadline),
    // whichever comes first; returns false on the deadline. May return early.
    virtual bool waitEvent(Event& event, int64_t deadlineMs) = 0;
    // Whether the backend is the headless one (the error box then also records its texts).
    virtual bool headless() const = 0;
    // Whether an error box is shown as a window (the headless one records it and closes it at
    // once unless a test keeps it open).
    virtual bool showsErrorBoxes() const { return true; }
    // A loop starts (bounded: it never waits past a given time) and ends; nested loops nest.
    virtual void loopEntered(bool /*bounded*/) {}
    virtual void loopLeft() {}
};

std::unique_ptr<Backend> makeSdlBackend();
std::unique_ptr<Backend> makeHeadlessBackend();

}
