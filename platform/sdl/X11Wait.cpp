#include "X11Wait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

namespace plat {

X11Wait X11Wait::of(SDL_Window* window)
{
    X11Wait w;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return w;
    w.display_ = info.info.x11.display;
    w.fd_ = ConnectionNumber(info.info.x11.display);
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
