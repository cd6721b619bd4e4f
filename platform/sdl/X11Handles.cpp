/*
 * Reaches past SDL to Xlib for window properties and events. of() takes the connection and window
 * out of SDL, and its result owns neither, so it must not be used after the SDL window is gone. A
 * null display turns the members that talk to the server into no-ops.
 */
#include "X11Handles.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <cmath>

namespace plat {

X11Handles X11Handles::of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

bool X11Handles::windowManagerRuns() const
{
    if (!display)
        return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property also counts as Success, with type None and no items, so the type and the
    // count decide.
    const bool runs = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                         &items, &after, &data) == Success &&
                      type == XA_WINDOW && items == 1;
    if (data)
        XFree(data);
    return runs;
}

void X11Handles::markModal() const
{
    if (!display)
        return;
    const Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    const Atom modal = XInternAtom(display, "_NET_WM_STATE_MODAL", False);
    // Appending keeps the states that the property already holds.
    XChangeProperty(display, window, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char*>(&modal), 1);
}

void X11Handles::setIcons(const std::vector<std::vector<uint32_t>>& squares) const
{
    if (!display)
        return;
    // Width, height, then the pixels of each, one CARDINAL (a long to Xlib) each.
    std::vector<long> data;
    for (const auto& pixels : squares) {
        // The side comes from the pixel count, so each icon must be square: 1024 pixels give 32,
        // and 1026 entries with the two sizes.
        const long side = std::lround(std::sqrt(static_cast<double>(pixels.size())));
        data.push_back(side);
        data.push_back(side);
        data.insert(data.end(), pixels.begin(), pixels.end());
    }
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, window, icon, XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()),
                    static_cast<int>(data.size()));
}

void X11Handles::queueUnmapped() const
{
    if (!display)
        return;
    XEvent e{};
    e.xunmap.type = UnmapNotify;
    e.xunmap.display = display;
    e.xunmap.event = window;
    e.xunmap.window = window;
    // The event goes to the head of the local queue and is the next one read; the server sees
    // nothing of it.
    XPutBackEvent(display, &e);
}

unsigned long X11Handles::destroyedWindow(const SDL_SysWMmsg& message)
{
    // The type is read only once the subsystem is known, as the message holds a union.
    if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify)
        return 0;
    return message.msg.x11.event.xdestroywindow.window;
}

}
