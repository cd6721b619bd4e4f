#pragma once
#include <cstdint>
#include <vector>

struct SDL_Window;
struct _XDisplay;  // Xlib's Display
struct SDL_SysWMmsg;

namespace plat {

// The X connection and window behind an SDL window: the display is null when the window is not
// on X11. What the window backend needs of X11 that SDL does not give.
struct X11Handles {
    _XDisplay* display = nullptr;
    unsigned long window = 0;  // Xlib's Window

    static X11Handles of(SDL_Window* window);

    // Whether a window manager runs on the screen (it announces itself on the root window).
    bool windowManagerRuns() const;
    // Marks the window, before it is mapped, as modal for the window it is transient for.
    void markModal() const;
    // The window's icons, each square and given as 0xAARRGGBB pixels, for the window manager.
    void setIcons(const std::vector<std::vector<uint32_t>>& squares) const;
    // Puts word of the window's unmapping into Xlib's queue: SDL waits for it when it lets a shown
    // window go, and a window that another client destroyed under a window manager never sends it.
    void queueUnmapped() const;
    // The X window that this message says is destroyed, or 0.
    static unsigned long destroyedWindow(const SDL_SysWMmsg& message);
};

}
