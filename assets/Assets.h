#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Picture.h"

namespace assets {

// A file of assets/, embedded into the executable at build time. A picture is also embedded as
// the build decoded it, so that the game starts without decoding anything.
struct Asset {
    const char* name;
    const unsigned char* data;
    size_t size;
    const uint32_t* pixels = nullptr;  // 0xFFRRGGBB words, row by row
    int width = 0, height = 0;
    plat::Picture::Format format = plat::Picture::Format::Raw;
};

const std::vector<Asset>& all();
// The embedded file of that name, or nullptr.
const Asset* find(const std::string& name);
// The picture of that name as the build decoded it, shared; EPictureError when it is missing or
// has no pixels.
std::shared_ptr<const plat::Picture> picture(const std::string& name);

}
