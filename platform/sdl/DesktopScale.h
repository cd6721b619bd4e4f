#pragma once

struct SDL_Window;

namespace plat {

// The desktop's own whole scale factor, read through this window's connection: on X11 the
// resource Xft.dpi divided by 96, rounded down; else GDK_SCALE. 0 when neither tells.
int desktopScale(SDL_Window* window);

}
