#pragma once
#include "platform/Types.h"

// The game's start screen as the headless backend draws it in a fresh program, its window at this
// device scale: what a real window at that factor must show pixel for pixel.
plat::RgbImage headlessStartScreen(int scale = 1);
