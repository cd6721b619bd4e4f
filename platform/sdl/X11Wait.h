#pragma once
#include <cstdint>

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace plat {

// The connection SDL's X11 driver reads its events from, so that the loop can wait on it without
// calling into SDL: SDL reads and dispatches only when there is something to read.
class X11Wait {
public:
    // The connection behind this window; one that cannot wait when the window is not on X11.
    static X11Wait of(SDL_Window* window);

    bool canWait() const { return display_ != nullptr; }
    // Whether Xlib holds events already read from the connection (no system call).
    bool queued() const;
    // Sends what Xlib has buffered, then waits until there are events to take or timeoutNs has
    // passed (-1: no limit). Returns whether there may be (a signal counts).
    bool wait(int64_t timeoutNs) const;

private:
    _XDisplay* display_ = nullptr;
    int fd_ = -1;
};

}
