// Draws the desktop icons from the embedded squirrel picture, whose key-coloured background
// becomes transparent: PNGs at the given sizes, scaled nearest-neighbour, and a scalable SVG of
// the picture's pixels, each into the folder of its size (48x48/apps/lovec.png, scalable/apps/lovec.svg).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ImageFile.h"
#include "assets/Assets.h"

namespace {

// The generated comparison includes alpha, so svg() does not join a transparent pixel to an opaque
// one of the same colour.
struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

std::vector<Rgba> transparentOnKey(const plat::Picture& pic)
{
    const std::vector<uint8_t> bytes = pic.rgbaKeyTransparent();
    std::vector<Rgba> out;
    for (size_t i = 0; i + 3 < bytes.size(); i += 4)
        out.push_back({bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]});
    return out;
}

// Enlarges or shrinks. px must hold at least from rows of from pixels, and to must be above zero,
// which main() checks first.
std::vector<uint8_t> scaled(const std::vector<Rgba>& px, int from, int to)
{
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(to) * to * 4);
    for (int y = 0; y < to; ++y)
        for (int x = 0; x < to; ++x) {
            // The row number is worked out in whole pixels before it is multiplied by from, so the
            // offset lands on the start of a row. From 48 to 32, y = 5 reads row 5 * 48 / 32 = 7
            // and the last, y = 31, reads row 46.
            const Rgba c = px[static_cast<size_t>(y * from / to) * from + x * from / to];
            out.insert(out.end(), {c.r, c.g, c.b, c.a});
        }
    return out;
}

// One rectangle for each run of equal pixels in a row.
std::string svg(const std::vector<Rgba>& px, int size)
{
    // The viewBox counts in picture pixels, so the rectangles can use pixel coordinates at
    // whatever size the icon is shown.
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) + "\" height=\"" +
                      std::to_string(size) + "\" viewBox=\"0 0 " + std::to_string(size) + " " + std::to_string(size) +
                      "\" shape-rendering=\"crispEdges\">\n";
    char colour[8];
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size;) {
            const Rgba c = px[static_cast<size_t>(y) * size + x];
            // Three equal pixels from x = 10 leave end at 13 and give a width of 3. end is at
            // least x + 1, so the outer loop moves on even for a single pixel.
            int end = x + 1;
            while (end < size && px[static_cast<size_t>(y) * size + end] == c)
                ++end;
            if (c.a != 0) {
                std::snprintf(colour, sizeof colour, "#%02x%02x%02x", c.r, c.g, c.b);
                out += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                       std::to_string(end - x) + "\" height=\"1\" fill=\"" + colour + "\"/>\n";
            }
            x = end;
        }
    return out + "</svg>\n";
}

// Reports through errno, so it has to run right after the failed call. Its constant false lets it
// stand behind || in main().
bool fail(const std::string& path)
{
    std::perror(path.c_str());
    return false;
}

bool make(const std::filesystem::path& dir, std::error_code& ec)
{
    // create_directories also returns false when the folder is already there, so success is judged
    // by ec.
    std::filesystem::create_directories(dir, ec);
    return !ec;
}

}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: icons OUTPUT_DIR SIZE... (SIZE \"scalable\" for the SVG)\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    auto pic = assets::picture("ikona.bmp");
    const int from = pic->width();
    const std::vector<Rgba> px = transparentOnKey(*pic);
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        const std::string size = argv[i];
        const bool scalable = size == "scalable";
        // atoi gives 0 for text that does not start with a number, and the check below turns that
        // away.
        const int to = scalable ? from : std::atoi(argv[i]);
        if (to <= 0) {
            std::fprintf(stderr, "icons: bad size %s\n", argv[i]);
            return 2;
        }
        const std::filesystem::path dir = root / (scalable ? size : size + "x" + size) / "apps";
        std::error_code ec;
        // A folder that cannot be made costs this size alone: the loop goes on, and the exit code
        // becomes 1.
        if (!make(dir, ec)) {
            std::fprintf(stderr, "%s: %s\n", dir.c_str(), ec.message().c_str());
            ok = false;
            continue;
        }
        if (scalable) {
            const std::string text = svg(px, from);
            const std::string path = (dir / "lovec.svg").string();
            ok = (imagefile::writeFile(path, {text.begin(), text.end()}) || fail(path)) && ok;
        } else {
            const std::vector<uint8_t> rgba = scaled(px, from, to);
            const std::string path = (dir / "lovec.png").string();
            // The pixel description holds a bare pointer, so rgba must live until writePng
            // returns.
            ok = (imagefile::writePng(path, {to, to, 4, rgba.data(), rgba.size()}) || fail(path)) && ok;
        }
    }
    return ok ? 0 : 1;
}
