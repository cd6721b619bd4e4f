#pragma once
#include <cstdint>
#include <vector>

#include "../Backend.h"

struct _SDL_GameController;
union SDL_Event;

namespace plat {

// The game pads, through SDL's game-controller mappings, so that the common pads play unconfigured;
// a pad plugged in before or while the program runs plays the first window. A pad sends what the
// keyboard sends for the same move: the D-pad and the left stick (past a dead zone) the arrow keys,
// the south button a typed "e", the west button a typed "f", and Start the key Start. A pad that
// goes away deactivates the window.
class SdlGamepad {
public:
    // Starts SDL's game-controller subsystem; where it cannot start, no pad plays.
    SdlGamepad();
    ~SdlGamepad();
    SdlGamepad(const SdlGamepad&) = delete;

    // SDL reads the pads only when asked (reading them by itself would poll all the time): the
    // loop wakes to read them at this moment of the high-resolution counter, -1: never.
    int64_t nextReadNs() const;
    // Reads the pads now; what they did comes as SDL events.
    void read(int64_t nowNs);

    // Fills out and returns true when e is a pad's event that means something to the game window.
    bool translate(const SDL_Event& e, Form* target, Event& out);

    // A stick pushed less than this far from its centre (of 32767) steers nothing.
    static constexpr int kDeadZone = 10000;

private:
    struct Pad {
        _SDL_GameController* controller;
        int32_t id;            // SDL's instance id
        Key stick = Key::Other;  // where the left stick points now
        int stickX = 0, stickY = 0;
    };
    bool stickMoved(Pad& pad, Key& out) const;

    bool live_ = false;
    std::vector<Pad> pads_;
    int64_t lastReadNs_ = 0;
    // A pad in use is read a little faster than a frame; without one, only a new pad is looked for.
    static constexpr int64_t kPadReadNs = 8000000;
    static constexpr int64_t kPlugLookNs = 1000000000;
};

}
