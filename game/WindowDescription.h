#pragma once
#include "game/Unit1.h"
#include "platform/WindowDescription.h"

// The stored design layout of the game window. TForm1's constructor builds the form from it;
// FormCreate then corrects sizes and places.
const plat::WindowDescription<TForm1>& form1Description();
