#pragma once
#include <cstdint>
#include <vector>

#include "../Backend.h"

union SDL_Event;

namespace plat {

class SdlWindow;

// Turns SDL's events into the toolkit's, for the windows registered here; events of other windows,
// and those the toolkit has no use for, are dropped. Mouse positions come in window pixels and go
// out in client coordinates. F11 toggles the window's fullscreen here and never reaches the form.
class SdlEvents {
public:
    void add(SdlWindow& window);
    void remove(SdlWindow& window);
    SdlWindow* window(uint32_t windowId) const;
    const std::vector<SdlWindow*>& windows() const { return windows_; }

    // Fills out and returns true when e means something to the toolkit. Not const: a window event
    // moves, resizes or repaints its window, and F11 toggles fullscreen.
    bool translate(const SDL_Event& e, Event& out);

private:
    std::vector<SdlWindow*> windows_;
};

}
