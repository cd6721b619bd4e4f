// The canvas draws into a window's memory in whatever 32-bit layout the window has: pictures in
// the layout they are kept in are shown without a copy, any other layout gets them converted.
// Every layout must show the same colours.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Picture.h"
#include "platform/TextService.h"
#include "platform/sdl/CanvasTargets.h"

namespace {

using plat::Color;

constexpr Color kKey{255, 0, 255}, kWood{150, 90, 30}, kFur{200, 120, 40}, kBack{1, 2, 3};

// 6 x 4: the left half wood, the right half the key with one fur pixel in each row; the
// bottom-left pixel (the key's place) is made the key.
std::shared_ptr<const plat::Picture> sprite()
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const Color c = (x == 0 && y == 3) ? kKey : x < 3 ? kWood : x == 3 + y % 3 ? kFur : kKey;
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    return plat::Picture::fromRgb("sprite", 6, 4, std::move(rgb));
}

// What a surface of the format shows after the sprite is drawn opaque at (0, 0), keyed at
// (0, 5) and greyed and keyed at (0, 10), read back as colours.
std::vector<Color> drawnOn(Uint32 format)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 6, 14, 32, format);
    EXPECT_NE(s, nullptr) << SDL_GetError();
    if (!s)
        return {};
    std::vector<Color> out;
    {
        plat::TextService texts;
        const auto drawing = plat::canvasOn(s, texts);
        plat::Canvas& canvas = *drawing;
        canvas.fillRect({0, 0, 6, 14}, kBack);
        const auto pic = sprite();
        canvas.drawPicture(*pic, 0, 0, false);
        canvas.drawPicture(*pic, 0, 5, true);
        canvas.drawPictureGreyed(*pic, 0, 10, true);
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 6; ++x) {
                const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
                Color c;
                SDL_GetRGB(p, s->format, &c.r, &c.g, &c.b);
                out.push_back(c);
            }
    }
    SDL_FreeSurface(s);
    return out;
}

}

TEST(CanvasFormats, EveryThirtyTwoBitLayoutShowsTheSameColours)
{
    const std::vector<Color> reference = drawnOn(SDL_PIXELFORMAT_RGB888);
    ASSERT_EQ(reference.size(), 6u * 14);
    EXPECT_EQ(reference[0], kWood);
    EXPECT_EQ(reference[3 * 6 + 0], kKey) << "drawn opaque, the key colour shows";
    EXPECT_EQ(reference[5 * 6 + 3], kFur);
    EXPECT_EQ(reference[5 * 6 + 4], kBack) << "drawn keyed, the key colour is left out";
    EXPECT_EQ(reference[(5 + 3) * 6 + 0], kBack);
    EXPECT_NE(reference[10 * 6 + 0], kWood) << "greyed";
    EXPECT_EQ(reference[10 * 6 + 4], kBack) << "greyed, the key colour is still left out";
    for (Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ABGR8888, SDL_PIXELFORMAT_BGRA8888,
                          SDL_PIXELFORMAT_RGBA8888, SDL_PIXELFORMAT_BGR888})
        EXPECT_EQ(drawnOn(format), reference) << SDL_GetPixelFormatName(format);
}
