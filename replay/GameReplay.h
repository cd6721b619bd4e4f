#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Program.h"
#include "replay/ReplayBackends.h"
#include "replay/ReplayFile.h"

namespace plat {
class Application;
class Backend;
class Form;
}

// The game's side of a replay: what of the game a recording checks, and the three ways a
// recording is used (made while playing, verified headless, played in the window).
namespace replay {

class TickTrail;

// What a recording checks of a running game: its state as each input arrives, and its outcome. It
// watches the game's loop from the start for every tick, and must outlive that loop.
class GameWatch {
public:
    GameWatch(plat::Application& app, const Windows& windows);
    ~GameWatch();
    GameWatch(const GameWatch&) = delete;

    // The windows whose input is the game's, in the order a recording numbers them.
    std::vector<plat::Form*> gameWindows() const;
    Checkpoint checkpoint() const;
    // The outcome as the results window opens (its end time is the recorder's to give).
    Outcome outcome() const;

private:
    plat::Application& app_;
    Windows windows_;
    std::unique_ptr<TickTrail> ticks_;
};

// Records the games of a program whose windows exist, from its start: whenever the results window
// opens, the recording so far, with that game's outcome, is handed to save, before the window
// loads its table. A later game's recording holds the earlier games too, since the later starts
// from what the earlier left.
void recordGame(plat::Application& app, RecordingBackend& backend, const Windows& windows,
                std::function<void(const Recording&)> save);

// Why a recording cannot be played by this game (another game version), or empty.
std::string refusal(const Recording& recording);

struct Verdict {
    bool matches = false;
    std::string difference;  // the first difference, when it does not match
    Outcome replayed;        // as far as the replay got
};
// Plays the recording on the headless backend as fast as the machine goes; atEnd, when given, sees
// the program as the results window opens. The recording is the replay's own (move it in to spare
// a copy).
Verdict verify(Recording recording, const std::function<void(plat::Application&, const Windows&)>& atEnd = {});

// Plays the recording in the window backend at its own pace, from the start screen to the results
// window, which then shows the table and offers the recorded name but refuses to save. Returns
// the verdict; the program ends when the results window closes or the player stops the replay.
Verdict play(const Recording& recording, std::unique_ptr<plat::Backend> window);

}
