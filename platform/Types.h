#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace plat {

struct Color {
    uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color clBlack{0, 0, 0};
inline constexpr Color clWhite{255, 255, 255};
inline constexpr Color clMaroon{128, 0, 0};
inline constexpr Color clOlive{128, 128, 0};
inline constexpr Color clSilver{192, 192, 192};
inline constexpr Color clBtnFace{240, 240, 240};
inline constexpr Color clWindowText{0, 0, 0};
inline constexpr Color clGrayText{160, 160, 160};
// The four shades of a raised or sunken frame.
inline constexpr Color clBtnHighlight{255, 255, 255};
inline constexpr Color cl3DLight{227, 227, 227};
inline constexpr Color clBtnShadow{160, 160, 160};
inline constexpr Color cl3DDkShadow{64, 64, 64};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
    bool contains(int x, int y) const { return x >= left && x < right() && y >= top && y < bottom(); }
    constexpr bool operator==(const Rect&) const = default;
};

// The part two rectangles share (of zero width or height when none).
inline Rect intersect(const Rect& a, const Rect& b)
{
    const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// Keys that are not typed characters; typed characters arrive as text. Start is a pad's button
// that no keyboard has.
enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape, Tab, Up, Down, Pause, Start, Other };

// An RGB picture of a rendered form, row by row, 3 bytes a pixel.
struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    Color pixel(int x, int y) const
    {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

}
