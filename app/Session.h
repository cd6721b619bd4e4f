#pragma once
#include "CommandLine.h"

// Runs the program as the options ask: a game in the window (recorded), a recorded game played in
// the window, or one verified headless. Returns the exit status.
int runSession(const CommandLine& options);
