#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "BackendWindow.h"
#include "Clock.h"
#include "Types.h"

namespace plat {

class Form;
class Canvas;
class Picture;

// An input event in the toolkit's own terms.
struct Event {
    // Deactivate: the window lost its player (the keyboard focus left it, it was minimised, or
    // the pad that played it went away).
    enum class Kind { None, MouseDown, MouseUp, MouseMove, Text, KeyDown, CloseRequest, Expose, Quit, Call, Deactivate };
    Kind kind = Kind::None;
    Form* form = nullptr;
    int x = 0, y = 0;  // client coordinates
    std::string text;   // Text: UTF-8
    Key key = Key::Other;
    std::function<void()> call;  // Call: run by the loop as a handler
};

// What differs between a real window and the headless test runs: the windows, the input source and
// the clock. All drawing and all toolkit logic are shared.
class Backend : public Clock {
public:
    ~Backend() override = default;

    // The form's window, made hidden at the form's position and client size.
    virtual std::unique_ptr<BackendWindow> createWindow(Form& form) = 0;
    // Waits until an event arrives or the monotonic clock reaches deadlineMs (-1: no deadline),
    // whichever comes first; returns false on the deadline. May return early. An event that comes
    // is set whole, every field of it.
    virtual bool waitEvent(Event& event, int64_t deadlineMs) = 0;
    // Whether a wait with this deadline may give an event: false only where none can come, when
    // the loop need not ask. A backend that cannot tell says it may.
    virtual bool mayHaveEvent(int64_t /*deadlineMs*/) const { return true; }
    // Whether forms are painted only when asked (then the loop never repaints them itself).
    virtual bool paintsOnDemand() const { return false; }
    // Whether ticks due a moment apart may be handled in one pass, before one repaint. Only where
    // the clock runs by itself: on a clock that stands still between events each tick must see
    // its own due time.
    virtual bool groupsNearTicks() const { return false; }
    // Every window of the application shows this icon (its key colour transparent), where windows
    // have icons.
    virtual void setWindowIcon(const Picture& /*picture*/) {}
    // The desktop's clipboard as text (UTF-8), for the edit box.
    virtual std::string clipboardText() const { return {}; }
    virtual void setClipboardText(const std::string& /*utf8*/) {}
    // The high-resolution counter as re-seeding reads it (a recorder notes each reading).
    virtual int64_t reseedCounter() { return counterNs(); }
};

}
