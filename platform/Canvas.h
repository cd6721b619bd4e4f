#pragma once
#include <memory>
#include <string>

#include "Font.h"
#include "Picture.h"
#include "Types.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace plat {

// Drawing onto a form's client area. Where the pixels live in memory (the headless surface, a
// window drawn in software) the canvas writes them itself: pictures are kept in the surface's pixel
// format and copied row by row, texts are blended on as SDL blends them (a clock's digits made
// from their slots, TabularTexts). Where a GPU renderer draws, it goes
// through that renderer; both ways give the same pixels. It caches pictures and texts of its target,
// so it must be destroyed before the surface or renderer.
class Canvas {
public:
    // A surface drawn on directly; it must be one that drawsDirectlyOn accepts.
    explicit Canvas(SDL_Surface* surface);
    explicit Canvas(SDL_Renderer* renderer);
    ~Canvas();
    Canvas(const Canvas&) = delete;

    // Whether the canvas can write a surface's pixels itself: 8-bit channels in 4 bytes a pixel.
    static bool drawsDirectlyOn(const SDL_Surface& surface);

    // Everything drawn is clipped to this rectangle (client pixels), intersected with the client area.
    void setClip(const Rect& clip);
    // The clip in force (already within the client area); a control narrows it, never widens it.
    Rect clip() const;
    void setClientSize(int width, int height);

    void fillRect(const Rect& r, Color c);
    void frameRect(const Rect& r, Color c);
    void line(int x1, int y1, int x2, int y2, Color c);
    // A two-pixel frame just inside r: the outer ring in (topLeft, bottomRight), the inner ring in
    // (innerTopLeft, innerBottomRight). Raised or sunken by the shades given.
    void bevel(const Rect& r, Color topLeft, Color bottomRight, Color innerTopLeft, Color innerBottomRight);
    // Draws a picture at natural size from (x, y); transparent pictures skip their key colour.
    void drawPicture(const Picture& picture, int x, int y, bool transparent);
    // Same, but with every pixel greyed (a disabled button's glyph).
    void drawPictureGreyed(const Picture& picture, int x, int y, bool transparent);
    // Text with its top-left at (x, y); the rendering is cached per (text, font).
    void drawText(const std::string& utf8, const Font& font, int x, int y);
    void drawText(const std::string& utf8, const Font& font, int x, int y, Color colorOverride);
    // Size of text in a font, in pixels.
    static void measureText(const std::string& utf8, const Font& font, int& width, int& height);
    // The same for a text about to be drawn in the font's colour: it is rendered now, and the next
    // drawText of it takes that rendering, so that a text that changes all the time (a clock) is
    // laid out once, not once to be measured and again to be drawn.
    static void measureTextToDraw(const std::string& utf8, const Font& font, int& width, int& height);
    // Renders now a text that is to be measured to be drawn soon, unless its rendering waits
    // already: the font renderer costs many times as much when it starts cold. Returns whether
    // it was waiting.
    static bool renderAhead(const std::string& utf8, const Font& font);
    // Where the drawing of now can differ from that of was, in the same font at the same place:
    // the columns [left, right) from the texts' left edge (empty where nothing differs). False
    // where it is not known to be less than the whole of both.
    static bool changedColumns(const std::string& was, const std::string& now, const Font& font, int& left, int& right);
    // How many text renderings this canvas holds for its next draws.
    size_t textsHeld() const;

private:
    void drawPictureAs(const Picture& picture, int x, int y, bool transparent, bool grey);

    struct Impl;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<Impl> impl_;
};

}
