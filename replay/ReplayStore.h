#pragma once
#include <string>

#include "replay/ReplayFile.h"

// Replay files on disk. Every failure is a ReplayError whose text names the file and the cause.
namespace replay {

// Reads a replay: a regular file of at most kMaxFileBytes.
Recording readReplay(const std::string& path);

// Writes the recording to path whole or not at all: a new file beside it, made exclusively,
// written and synced, then renamed over the old one (a link there is replaced, never followed).
void writeReplay(const std::string& path, const Recording& recording);

// The folder of the last finished game: $XDG_STATE_HOME/lovec, by default ~/.local/state/lovec.
// It is made with mode 700; one that exists must be a folder, not a link, and this user's.
std::string lastReplayFolder();
// Writes last.replay into that folder, as writeReplay does; returns its path.
std::string writeLastReplay(const Recording& recording);

}
