/*
 * Builds pictures around 32-bit pixel words and turns them back into byte arrays. Construction
 * starts in shell, which sets the name, size and id; make then attaches a buffer the picture owns,
 * while borrow points at the caller's words. Reading goes through argb_ in both cases, so it does
 * not depend on who owns the pixels.
 */
#include "Picture.h"

#include "Errors.h"

namespace plat {

namespace {

uint64_t nextPictureId()
{
    // Counting starts at 1, so no picture from shell carries the default id 0.
    static uint64_t counter = 0;
    return ++counter;
}

uint32_t argbOf(uint8_t r, uint8_t g, uint8_t b) { return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b; }

}

// A picture without its pixels yet.
std::shared_ptr<Picture> Picture::shell(const std::string& name, int width, int height, Format format)
{
    auto pic = std::make_shared<Picture>();
    pic->name_ = name;
    pic->width_ = width;
    pic->height_ = height;
    pic->format_ = format;
    pic->id_ = nextPictureId();
    return pic;
}

std::shared_ptr<Picture> Picture::make(const std::string& name, int width, int height, Format format,
                                       std::unique_ptr<uint32_t[]> pixels)
{
    auto pic = shell(name, width, height, format);
    // A fresh buffer is left uninitialised, so the caller must write every pixel before handing
    // the picture out.
    pic->owned_ = pixels ? std::move(pixels) : std::make_unique_for_overwrite<uint32_t[]>(static_cast<size_t>(width) * height);
    pic->argb_ = pic->owned_.get();
    return pic;
}

std::shared_ptr<const Picture> Picture::fromRgb(const std::string& name, int width, int height, std::vector<uint8_t> rgb)
{
    // The size is widened to size_t before multiplying; a 2 x 2 picture needs exactly 12 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
        throw EPictureError("Picture " + name + " has " + std::to_string(rgb.size()) + " bytes for " +
                            std::to_string(width) + " x " + std::to_string(height) + " pixels");
    auto pic = make(name, width, height, Format::Raw);
    for (size_t i = 0, n = pic->pixelCount(); i < n; ++i)
        pic->owned_[i] = argbOf(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
    return pic;
}

std::shared_ptr<const Picture> Picture::borrow(const std::string& name, int width, int height, Format format,
                                               const uint32_t* pixels)
{
    if (width <= 0 || height <= 0 || !pixels)
        throw EPictureError("Picture " + name + " has no pixels");
    auto pic = shell(name, width, height, format);
    // owned_ stays null, so destroying the picture does not free these words; they must outlive
    // it.
    pic->argb_ = pixels;
    return pic;
}

std::vector<uint8_t> Picture::rgb() const
{
    std::vector<uint8_t> out;
    out.reserve(pixelCount() * 3);
    for (size_t i = 0, n = pixelCount(); i < n; ++i) {
        const Color c = colorOf(argb_[i]);
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    return out;
}

std::vector<uint8_t> Picture::rgbaKeyTransparent() const
{
    const Color key = keyColor();
    std::vector<uint8_t> out;
    out.reserve(pixelCount() * 4);
    for (size_t i = 0, n = pixelCount(); i < n; ++i) {
        const Color c = colorOf(argb_[i]);
        // Every pixel of the key colour turns transparent, even one enclosed by the drawing.
        if (c == key)
            out.insert(out.end(), {0, 0, 0, 0});
        else
            out.insert(out.end(), {c.r, c.g, c.b, 255});
    }
    return out;
}

}
