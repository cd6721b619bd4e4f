#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Types.h"

namespace plat {

// A decoded picture at natural size, each pixel a 32-bit 0xFFRRGGBB: the form a window's memory
// takes, so that drawing needs no conversion. Drawn transparent, its key colour is the colour of
// its bottom-left pixel.
class Picture : public std::enable_shared_from_this<Picture> {
public:
    enum class Format { Bmp24, Jpeg, Raw };

    // Decodes a 24-bit BMP (through SDL) or a JPEG (through libjpeg's decompression interface),
    // told apart by their first bytes. A damaged, truncated or unknown picture raises EPictureError
    // whose text names the picture.
    static std::shared_ptr<const Picture> decode(const std::string& name, const uint8_t* data, size_t size);
    static std::shared_ptr<const Picture> fromRgb(const std::string& name, int width, int height, std::vector<uint8_t> rgb);
    // A picture whose 0xFFRRGGBB words are kept elsewhere for the whole program (the pictures the
    // build decoded into the executable): nothing is decoded or copied.
    static std::shared_ptr<const Picture> borrow(const std::string& name, int width, int height, Format format,
                                                 const uint32_t* pixels);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const uint32_t* argb() const { return argb_; }
    size_t pixelCount() const { return static_cast<size_t>(width_) * height_; }
    // The pixels as RGB, 3 bytes each, row by row.
    std::vector<uint8_t> rgb() const;
    Color pixel(int x, int y) const { return colorOf(argb_[static_cast<size_t>(y) * width_ + x]); }
    static Color colorOf(uint32_t argb)
    {
        return {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
    }
    Color keyColor() const { return pixel(0, height_ - 1); }
    // The pixels as RGBA, 4 bytes each, where the key colour is fully transparent (0, 0, 0, 0) and
    // every other pixel opaque: the picture as an icon shows it.
    std::vector<uint8_t> rgbaKeyTransparent() const;
    Format format() const { return format_; }
    // Unique for the life of the program; caches of drawn pictures are keyed by it.
    uint64_t id() const { return id_; }

private:
    static std::shared_ptr<Picture> shell(const std::string& name, int width, int height, Format format);
    static std::shared_ptr<Picture> make(const std::string& name, int width, int height, Format format,
                                         std::unique_ptr<uint32_t[]> pixels = nullptr);
    uint64_t id_ = 0;
    std::string name_;
    int width_ = 0, height_ = 0;
    const uint32_t* argb_ = nullptr;
    std::unique_ptr<uint32_t[]> owned_;  // the pixels, unless they are borrowed
    Format format_ = Format::Raw;
};

}
