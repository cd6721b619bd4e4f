/*
 * Searches and compares screenshots pixel by pixel. findSprite tries places on the meadow and lets
 * matchesAt judge each one, while findFrame looks for a whole picture, enlarged by a factor,
 * through crop and shrinkBlocks. A shot too small for the question gives no match, a zero count or
 * an empty image, so a caller can poll while a window comes or goes.
 */
#include "Screenshots.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ImageFile.h"

namespace {

constexpr int kMeadowWidth = 600, kMeadowHeight = 500;
constexpr int kNear = 60;  // a little more than the hunter walks between two looks

// For a figure of 400 pixels the 41st miss ends the try, and at least 200 pixels must fall on the
// meadow. The allowance comes from the whole figure, even when an edge cuts part of it off.
bool matchesAt(const plat::RgbImage& shot, const plat::Picture& sprite, const std::vector<std::pair<int, int>>& figure, int left, int top)
{
    size_t seen = 0, misses = 0;
    const size_t allowed = figure.size() / 10;
    for (auto [x, y] : figure) {
        const int sx = left + x, sy = top + y;
        if (sx < 0 || sy < 0 || sx >= kMeadowWidth || sy >= kMeadowHeight)
            continue;
        ++seen;
        if (!(shot.pixel(sx, sy) == sprite.pixel(x, y)) && ++misses > allowed)
            return false;
    }
    return seen * 2 >= figure.size();
}

}

std::optional<std::pair<int, int>> findSprite(const plat::RgbImage& shot, const plat::Picture& sprite, std::optional<std::pair<int, int>> near)
{
    if (shot.width < kMeadowWidth || shot.height < kMeadowHeight)
        return std::nullopt;  // the window is gone
    const plat::Color key = sprite.keyColor();
    std::vector<std::pair<int, int>> figure;
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            if (!(sprite.pixel(x, y) == key))
                figure.push_back({x, y});
    // The furthest places that keep one row or column on the meadow: a sprite 40 wide starts at
    // -39, so the result may be negative.
    const int minLeft = 1 - sprite.width(), minTop = 1 - sprite.height();
    // This takes the first match in row order within kNear, not the closest one. Without a match
    // the whole meadow is searched below.
    if (near) {
        for (int top = std::max(minTop, near->second - kNear); top <= std::min(kMeadowHeight - 1, near->second + kNear); ++top)
            for (int left = std::max(minLeft, near->first - kNear); left <= std::min(kMeadowWidth - 1, near->first + kNear); ++left)
                if (matchesAt(shot, sprite, figure, left, top))
                    return std::pair{left, top};
    }
    for (int top = minTop; top < kMeadowHeight; ++top)
        for (int left = minLeft; left < kMeadowWidth; ++left)
            if (matchesAt(shot, sprite, figure, left, top))
                return std::pair{left, top};
    return std::nullopt;
}

// The tolerance holds for each channel on its own; 0 asks for the exact colour.
size_t countNear(const plat::RgbImage& shot, plat::Rect r, plat::Color c, int tolerance)
{
    size_t n = 0;
    if (shot.width < r.right() || shot.height < r.bottom())
        return 0;
    for (int y = r.top; y < r.bottom(); ++y)
        for (int x = r.left; x < r.right(); ++x) {
            const plat::Color p = shot.pixel(x, y);
            if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance)
                ++n;
        }
    return n;
}

bool sameRegion(const plat::RgbImage& a, const plat::RgbImage& b, plat::Rect r)
{
    if (a.width < r.right() || a.height < r.bottom() || b.width < r.right() || b.height < r.bottom())
        return false;
    for (int y = r.top; y < r.bottom(); ++y)
        for (int x = r.left; x < r.right(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y)))
                return false;
    return true;
}

plat::RgbImage crop(const plat::RgbImage& shot, plat::Rect r)
{
    plat::RgbImage out;
    if (r.left < 0 || r.top < 0 || shot.width < r.right() || shot.height < r.bottom())
        return out;
    out.width = r.width;
    out.height = r.height;
    out.rgb.reserve(static_cast<size_t>(r.width) * r.height * 3);
    for (int y = r.top; y < r.bottom(); ++y) {
        // Rows lie end to end, three bytes a pixel: in a shot 600 wide, row 2 and left 5 start at
        // byte (1200 + 5) * 3 = 3615.
        const auto row = shot.rgb.begin() + (static_cast<size_t>(y) * shot.width + r.left) * 3;
        out.rgb.insert(out.rgb.end(), row, row + static_cast<size_t>(r.width) * 3);
    }
    return out;
}

plat::RgbImage blockCorners(const plat::RgbImage& shot, int factor)
{
    plat::RgbImage out;
    if (factor < 1)
        return out;
    // Rows and columns short of a full block are dropped: 601 pixels at factor 2 give 300.
    out.width = shot.width / factor;
    out.height = shot.height / factor;
    out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* s = &shot.rgb[(static_cast<size_t>(y) * factor * shot.width + static_cast<size_t>(x) * factor) * 3];
            std::copy(s, s + 3, &out.rgb[(static_cast<size_t>(y) * out.width + x) * 3]);
        }
    return out;
}

plat::RgbImage shrinkBlocks(const plat::RgbImage& shot, int factor)
{
    if (factor < 1 || shot.width % factor || shot.height % factor)
        return {};
    plat::RgbImage out = blockCorners(shot, factor);
    // Each pixel is held against the corner of its block: at factor 2, columns 6 and 7 both
    // against output column 3.
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (!(shot.pixel(x, y) == out.pixel(x / factor, y / factor)))
                return {};
    return out;
}

void saveShot(const plat::RgbImage& shot, const std::string& name)
{
    std::filesystem::create_directories(LOVEC_ARTEFACTS);
    imagefile::writeBmp((std::filesystem::path(LOVEC_ARTEFACTS) / name).string(),
                        {shot.width, shot.height, 3, shot.rgb.data(), shot.rgb.size()});
}

bool startScreenDrawn(const plat::RgbImage& shot)
{
    // Asks for over 150000 exact meadow pixels and over 200 near maroon. A shot under 890 by 340
    // counts no maroon, so it is not drawn yet.
    return countNear(shot, {0, 0, 600, 500}, kMeadow, 0) > 600u * 500 / 2 && countNear(shot, {640, 20, 250, 320}, kMaroon, 40) > 200u;
}

std::optional<std::pair<int, int>> findFrame(const plat::RgbImage& shot, const plat::RgbImage& frame, int factor, plat::Rect part)
{
    if (part.width == 0)
        part = {0, 0, frame.width, frame.height};
    if (frame.width == 0 || shot.width < part.width * factor || shot.height < part.height * factor)
        return std::nullopt;
    const plat::RgbImage wanted = crop(frame, part);
    // A few pixels spread over the part rule out almost every place at once; the rest is
    // compared where they all match.
    std::vector<std::pair<int, int>> probes;
    // The remainders keep each probe inside the part. In one of 600 by 500, probe 0 is its corner
    // and probe 1 lies 119 across and 229 down.
    for (int i = 0; i < 64; ++i)
        probes.push_back({part.left + (i * 7919) % part.width, part.top + (i * 104729) % part.height});
    // The part must lie within the shot, but the frame's corner need not: with part.top 20 and
    // factor 2 the search starts at -40, which puts the part at row 0.
    for (int top = -part.top * factor; top + (part.top + part.height) * factor <= shot.height; ++top)
        for (int left = -part.left * factor; left + (part.left + part.width) * factor <= shot.width; ++left) {
            bool all = true;
            for (auto [x, y] : probes)
                if (!(shot.pixel(left + x * factor, top + y * factor) == frame.pixel(x, y))) {
                    all = false;
                    break;
                }
            const plat::Rect shown{left + part.left * factor, top + part.top * factor, part.width * factor, part.height * factor};
            // The probes look at one pixel of a block; shrinkBlocks checks them all and comes back
            // empty for a mixed block, which then differs from wanted.
            if (all && shrinkBlocks(crop(shot, shown), factor).rgb == wanted.rgb)
                return std::pair{left, top};
        }
    return std::nullopt;
}
