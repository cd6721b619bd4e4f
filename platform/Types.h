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
    bool empty() const { return width <= 0 || height <= 0; }
    constexpr bool operator==(const Rect&) const = default;
};

// The part two rectangles share (of zero width or height when none).
// The rectangle at a whole factor: each of its pixels factor x factor pixels.
inline Rect scaled(const Rect& r, int factor) { return {r.left * factor, r.top * factor, r.width * factor, r.height * factor}; }

inline Rect intersect(const Rect& a, const Rect& b)
{
    const int left = std::max(a.left, b.left), top = std::max(a.top, b.top);
    const int right = std::min(a.right(), b.right()), bottom = std::min(a.bottom(), b.bottom());
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

// The smallest rectangle holding both.
inline Rect unite(const Rect& a, const Rect& b)
{
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    return {left, top, std::max(a.right(), b.right()) - left, std::max(a.bottom(), b.bottom()) - top};
}

// Appends the parts of r outside hole to out: up to four rectangles, above, below, left and right
// of it; r itself when they do not meet.
inline void subtract(const Rect& r, const Rect& hole, std::vector<Rect>& out)
{
    const Rect h = intersect(r, hole);
    if (h.empty()) {
        out.push_back(r);
        return;
    }
    const Rect parts[] = {
        {r.left, r.top, r.width, h.top - r.top},
        {r.left, h.bottom(), r.width, r.bottom() - h.bottom()},
        {r.left, h.top, h.left - r.left, h.height},
        {h.right(), h.top, r.right() - h.right(), h.height},
    };
    for (const Rect& p : parts)
        if (!p.empty())
            out.push_back(p);
}

// Keys that are not typed characters; typed characters arrive as text.
// Copy, Cut, Paste, Undo and SelectAll are the edit box's chords (Ctrl+C, Ctrl+X, Ctrl+V or
// Shift+Insert, Ctrl+Z, Ctrl+A), as the backend reads them. Start is a pad's button that no
// keyboard has.
enum class Key { Backspace, Delete, Left, Right, Home, End, Enter, Escape, Tab, Copy, Cut, Paste, Undo, SelectAll, Up, Down, Pause, Start, Other };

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
