#pragma once
#include <memory>
#include <string>

#include "Font.h"
#include "Picture.h"
#include "Types.h"

struct SDL_Renderer;

namespace plat {

// Drawing onto a form's client area. The SDL window backend and the headless backend both draw
// through this one class on an SDL renderer (the headless one a software renderer on a surface),
// so rendered test pixels come from the same code as the window's. It caches textures of its
// renderer, so it must be destroyed before the renderer.
class Canvas {
public:
    explicit Canvas(SDL_Renderer* renderer);
    ~Canvas();
    Canvas(const Canvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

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

private:
    struct Impl;
    SDL_Renderer* renderer_;
    std::unique_ptr<Impl> impl_;
};

}
