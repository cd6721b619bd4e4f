/*
 * Gives a form something to paint on without a display, and hands the painted pixels to the caller
 * as packed RGB. Size, scale and drawing mode are only recorded when set; canvas() compares or
 * finds them at the next frame and builds surface, renderer and canvas anew if needed. render()
 * then has the form paint its damage there and converts the result.
 */
#include "HeadlessWindow.h"

#include <SDL.h>

#include <algorithm>

#include "../Application.h"
#include "../Canvas.h"
#include "../Errors.h"
#include "../Form.h"
#include "../sdl/CanvasTargets.h"
#include "../sdl/Owned.h"

namespace plat {

struct HeadlessWindow::Drawing {
    SurfaceHandle surface;
    RendererHandle renderer;   // only where it draws through the software renderer
    std::unique_ptr<Canvas> canvas;  // last member: it goes before what it draws on
};

HeadlessWindow::HeadlessWindow(Form& form, std::function<void()> onDestroy)
    : form_(form), onDestroy_(std::move(onDestroy)), width_(form.ClientWidth), height_(form.ClientHeight)
{
}

void HeadlessWindow::setClientSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

void HeadlessWindow::resizeByUser(int width, int height)
{
    form_.ClientWidth = width;
    form_.ClientHeight = height;
    setClientSize(width, height);
}

HeadlessWindow::~HeadlessWindow()
{
    release();
    if (onDestroy_)
        onDestroy_();
}

void HeadlessWindow::release() { drawing_.reset(); }

// Releases by hand because canvas() compares only pixel sizes and would keep a drawing made the
// other way.
void HeadlessWindow::drawThroughRenderer(bool through)
{
    throughRenderer_ = through;
    release();
}

// The release matters even where the pixel size stays equal: 200 x 100 at scale 1 and 100 x 50 at
// scale 2 both need a 200 x 100 surface, but the canvas was made for one scale.
void HeadlessWindow::setDeviceScale(int scale)
{
    deviceScale_ = std::max(1, scale);
    release();
}

Canvas& HeadlessWindow::canvas()
{
    const int width = std::max(1, width_) * deviceScale_;
    const int height = std::max(1, height_) * deviceScale_;
    if (!drawing_ || drawing_->surface->w != width || drawing_->surface->h != height) {
        release();
        auto d = std::make_unique<Drawing>();
        d->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888));
        if (!d->surface)
            throw Exception(std::string("No surface to render on: ") + SDL_GetError());
        TextService& texts = form_.application().texts();
        if (throughRenderer_) {
            d->renderer.reset(SDL_CreateSoftwareRenderer(d->surface.get()));
            if (!d->renderer)
                throw Exception(std::string("No software renderer: ") + SDL_GetError());
            d->canvas = canvasThrough(d->renderer.get(), texts, deviceScale_);
        } else {
            d->canvas = canvasOn(d->surface.get(), texts, deviceScale_);
        }
        // Stored only once complete: a throw above leaves drawing_ empty, so the next call starts
        // afresh.
        drawing_ = std::move(d);
        form_.invalidate();  // a new surface holds nothing yet
    }
    return *drawing_->canvas;
}

RgbImage HeadlessWindow::render()
{
    // Must come before drawing_ is read, since it may create or replace it.
    Canvas& c = canvas();
    SDL_Renderer* renderer = drawing_->renderer.get();
    // Commands left over from the previous frame go first: a frame that starts mid-batch can lose
    // its first clip in the software renderer.
    if (renderer)
        SDL_RenderFlush(renderer);
    form_.paintDamage(c);
    if (renderer)
        SDL_RenderFlush(renderer);
    const SDL_Surface& surface = *drawing_->surface;
    RgbImage image;
    image.width = surface.w;
    image.height = surface.h;
    // Rows are packed at 3 bytes a pixel, so 100 x 50 takes 15000 bytes; the surface's own rows
    // are stepped by its pitch.
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    SDL_ConvertPixels(image.width, image.height, surface.format->format, surface.pixels, surface.pitch,
                      SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3);
    return image;
}

}
