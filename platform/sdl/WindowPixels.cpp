#include "WindowPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "RendererPixels.h"
#include "WaylandPixels.h"
#include "X11Pixels.h"

namespace plat {

std::unique_ptr<WindowPixels> WindowPixels::of(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info))
        return nullptr;
    if (info.subsystem == SDL_SYSWM_X11)
        return std::make_unique<X11Pixels>(window);
    if (info.subsystem == SDL_SYSWM_WAYLAND) {
        // Memory shared with the compositor where it takes it; else through a renderer.
        auto shared = std::make_unique<WaylandPixels>(window);
        if (shared->surface())
            return shared;
        return std::make_unique<RendererPixels>(window);
    }
    return nullptr;  // SDL's own window surface does
}

}
