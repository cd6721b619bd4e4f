#pragma once
#include <memory>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace plat {

// A window's pixels in memory of the program's own, at the window's size in screen pixels, and
// the way to show areas of them. On X11 the memory is shared with a local server; on other drivers
// it is uploaded into a texture that a renderer shows.
class WindowPixels {
public:
    virtual ~WindowPixels() = default;
    // The pixels at the window's present size, made anew when the size has changed; null where
    // this way is not to be had (a remote X server, no renderer), and from then on.
    virtual SDL_Surface* surface() = 0;
    // Shows these areas (within the surface) in the window.
    virtual void send(const SDL_Rect* rects, int count) = 0;

    // The way that suits the window's driver; none where SDL's own window surface is the way.
    static std::unique_ptr<WindowPixels> of(SDL_Window* window);
};

}
