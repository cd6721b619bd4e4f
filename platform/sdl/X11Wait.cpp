#include "X11Wait.h"

#include <X11/Xlib.h>
#include <poll.h>
#include <time.h>

#include "X11Handles.h"

namespace plat {

X11Wait X11Wait::of(SDL_Window* window)
{
    X11Wait w;
    const X11Handles x = X11Handles::of(window);
    if (!x.display)
        return w;
    w.display_ = x.display;
    w.fd_ = ConnectionNumber(x.display);
    return w;
}

bool X11Wait::queued() const { return XEventsQueued(display_, QueuedAlready) > 0; }

bool X11Wait::wait(int64_t timeoutNs) const
{
    // Flushing also takes into Xlib's queue the events read along with a reply: the connection
    // has nothing more to read then, yet they are there.
    XFlush(display_);
    if (queued())
        return true;
    pollfd p{fd_, POLLIN, 0};
    timespec ts{};
    if (timeoutNs >= 0) {
        ts.tv_sec = static_cast<time_t>(timeoutNs / 1000000000);
        ts.tv_nsec = static_cast<long>(timeoutNs % 1000000000);
    }
    return ppoll(&p, 1, timeoutNs >= 0 ? &ts : nullptr, nullptr) != 0;
}

}
