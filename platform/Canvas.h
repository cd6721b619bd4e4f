#pragma once
#include <memory>
#include <string>

#include "Font.h"
#include "Picture.h"
#include "Types.h"

namespace plat {

class TextService;

// Drawing onto a form's client area. Where the pixels live in memory (the headless surface, a
// window drawn in software) the canvas writes them itself: pictures are kept in the surface's pixel
// format and copied row by row, texts are blended on as SDL blends them (a clock's digits made
// from their slots). Where a GPU renderer draws, it goes through that renderer; both ways give the
// same pixels. Its texts come from the application's text service.
//
// Everything is given in client pixels. A canvas may have a device scale (a whole number, set when
// it is made): then each client pixel is scale x scale pixels of its target, fills and pictures
// cover all of them (pictures nearest neighbour), and texts are rendered with their font at scale
// times its height, at their scaled place, cut to the scaled clip: sharp, in the same layout as at
// scale 1, where controls measured them.
//
// It caches pictures and texts of its target, so it must be destroyed before the surface or
// renderer. Canvases are made by the window library's side (sdl/CanvasTargets.h).
class Canvas {
public:
    struct Impl;
    explicit Canvas(std::unique_ptr<Impl> impl);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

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
    // Text with its top-left at (x, y); the rendering is cached per (text, font at its drawn size).
    void drawText(const std::string& utf8, const Font& font, int x, int y);
    void drawText(const std::string& utf8, const Font& font, int x, int y, Color colorOverride);
private:
    void drawPictureAs(const Picture& picture, int x, int y, bool transparent, bool grey);

    friend struct TextSeam;
    std::unique_ptr<Impl> impl_;
};

// What tests and benchmarks read of the text caches; nothing else asks.
struct TextSeam {
    // How many text renderings a canvas holds for its next draws.
    static size_t textsHeld(const Canvas& canvas);
    // How many renderings made ahead of their draws a text service holds.
    static size_t renderingsWaiting(const TextService& texts);
    // How much text the service's controls asked to measure: its bytes, and one more for each call.
    static size_t bytesMeasured(const TextService& texts);
};

}
