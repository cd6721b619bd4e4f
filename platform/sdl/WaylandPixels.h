#pragma once
#include <memory>

#include "WindowPixels.h"

namespace plat {

// A Wayland window's pixels in memory shared with the compositor (one buffer of the window's size
// in the output's pixels), attached to the window's surface with the changed areas as damage. As
// with a local X server, the compositor reads the memory once told; a frame painted before it has
// done so can at worst show for one repaint before its own areas arrive. No GL is needed, so a
// machine without a GPU shows the window as well.
// Whether the window is on Wayland and its connection to the compositor is broken.
bool waylandConnectionLost(SDL_Window* window);

class WaylandPixels : public WindowPixels {
public:
    explicit WaylandPixels(SDL_Window* window);
    ~WaylandPixels() override;
    WaylandPixels(const WaylandPixels&) = delete;
    WaylandPixels& operator=(const WaylandPixels&) = delete;

    SDL_Surface* surface() override;
    void send(const SDL_Rect* rects, int count) override;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}
