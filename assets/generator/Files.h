#pragma once
#include <string>

#include "Raster.h"

namespace art {

// Each writer returns false when the file cannot be written.
// 24-bit uncompressed BMP, rows bottom-up, each padded to 4 bytes.
bool writeBmp(const std::string& path, const Image& img);
// Baseline JPEG through libjpeg's compression interface.
bool writeJpeg(const std::string& path, const Image& img, int quality);
// Uncompressed PNG, only for looking at the pictures.
bool writePng(const std::string& path, const Image& img);

}
