#pragma once

struct SDL_Window;
struct _XDisplay;  // Xlib's Display

namespace plat {

// The X connection and window behind an SDL window: the display is null when the window is not
// on X11.
struct X11Handles {
    _XDisplay* display = nullptr;
    unsigned long window = 0;  // Xlib's Window

    static X11Handles of(SDL_Window* window);
};

}
