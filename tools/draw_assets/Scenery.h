#pragma once
#include <vector>

#include "Raster.h"

namespace art {

inline constexpr Rgb meadowGreen{205, 223, 164};

Image meadow();  // 600 × 500

struct WoodStyle {
    Rgb light, dark;         // the two ends of the grain's colour range
    std::vector<int> seams;  // tops of the planks, which run left to right; the first is 0
    uint32_t seed;
};

Image wood(int w, int h, const WoodStyle& style);

}
