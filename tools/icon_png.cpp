// Writes the desktop icon: the embedded squirrel picture as a PNG whose key-coloured background is
// transparent.
#include <cstdio>

#include "Png.h"
#include "assets/Assets.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_png OUTPUT.png\n");
        return 2;
    }
    auto pic = assets::picture("ikona.bmp");
    const plat::Color key = pic->keyColor();
    std::vector<uint8_t> rgba;
    for (int y = 0; y < pic->height(); ++y)
        for (int x = 0; x < pic->width(); ++x) {
            plat::Color c = pic->pixel(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, static_cast<uint8_t>(c == key ? 0 : 255)});
        }
    if (!writePng(argv[1], pic->width(), pic->height(), 4, rgba)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
