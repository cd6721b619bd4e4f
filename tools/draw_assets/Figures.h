#pragma once
#include "Raster.h"

namespace art {

// Directions as the game numbers them: 1 right, 2 down, 3 left, 4 up.
enum class Weapon { Sword, Bow };

Image hunter(Weapon weapon, int direction);  // 40 × 40 on white
Image squirrel(int direction);               // 40 × 40 on white
Image spruce(int frame);                     // 1 plain, 2 squirrel peeking, 3 squirrel throwing; 40 × 40
Image cone(int frame);                       // 1..4, each a quarter turn clockwise from the last; 10 × 10
Image arrow(int direction);                  // 15 × 3 or 3 × 15; black key for right and up, under a near-black head
Image icon(int size);                        // the squirrel for the desktop, on white

}
