#pragma once
#include <cstdint>
#include <map>

#include "../Backend.h"

union SDL_Event;

namespace plat {

class SdlWindow;

// Turns SDL's events into the toolkit's, for the windows registered here; events of other windows,
// and those the toolkit has no use for, are dropped.
class SdlEvents {
public:
    void add(SdlWindow& window);
    void remove(SdlWindow& window);
    SdlWindow* window(uint32_t windowId) const;
    bool empty() const { return windows_.empty(); }

    // Fills out and returns true when e means something to the toolkit.
    bool translate(const SDL_Event& e, Event& out) const;

private:
    std::map<uint32_t, SdlWindow*> windows_;
};

}
