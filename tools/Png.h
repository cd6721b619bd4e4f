#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes an 8-bit RGB or RGBA PNG. Returns false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels);
