#pragma once
#include <memory>

#include "WindowPixels.h"

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;

namespace plat {

// A window's pixels in memory it shares with a local X server, sent to the screen without a round
// trip: SDL's own window surface waits for the server after every update. The server reads the
// memory when it takes the request, in the moments after it is sent; a frame painted before it
// has done so can at worst show for one update before its own areas arrive.
class X11Pixels : public WindowPixels {
public:
    explicit X11Pixels(SDL_Window* window);
    ~X11Pixels() override;
    X11Pixels(const X11Pixels&) = delete;
    X11Pixels& operator=(const X11Pixels&) = delete;

    // The window's pixels at its present size, made anew when the size has changed; null where
    // shared memory is not to be had (another video driver, a remote server), and from then on.
    SDL_Surface* surface() override;
    // Sends these areas (within the surface) to the window, with Xlib's next flush: the loop
    // flushes before it waits.
    void send(const SDL_Rect* rects, int count) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}
