#pragma once
#include <span>

#include "game/Unit1.h"
#include "platform/WindowDescription.h"

// The stored design layout of the game window: every component in creation order with the
// properties it is created with. TForm1's constructor builds the form from it; FormCreate then
// corrects sizes and places.
namespace window_description {

using Entry = plat::ComponentEntry<TForm1>;

struct WindowEntry {
    const char* caption;
    int left, top;
    int clientWidth, clientHeight;  // design client size; FormCreate sets the final one
};

const WindowEntry& window();
std::span<const Entry> components();

}
