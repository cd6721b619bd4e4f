#pragma once
#include <string>

#include "Raster.h"

namespace art {

// Each writer returns false when the file cannot be written.
bool writeBmp(const std::string& path, const Image& img);  // as the game embeds it
// Baseline JPEG through libjpeg's compression interface.
bool writeJpeg(const std::string& path, const Image& img, int quality);
bool writePng(const std::string& path, const Image& img);  // only for looking at the pictures

}
