#include "HeadlessWindow.h"

#include <SDL.h>

#include <algorithm>

#include "../Canvas.h"
#include "../Errors.h"
#include "../Form.h"

namespace plat {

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

void HeadlessWindow::release()
{
    canvas_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (surface_)
        SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
}

void HeadlessWindow::drawThroughRenderer(bool through)
{
    throughRenderer_ = through;
    release();
}

Canvas& HeadlessWindow::canvas()
{
    const int width = std::max(1, width_);
    const int height = std::max(1, height_);
    if (!surface_ || surface_->w != width || surface_->h != height) {
        release();
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
        if (!surface_)
            throw Exception(std::string("No surface to render on: ") + SDL_GetError());
        if (throughRenderer_) {
            renderer_ = SDL_CreateSoftwareRenderer(surface_);
            if (!renderer_)
                throw Exception(std::string("No software renderer: ") + SDL_GetError());
            canvas_ = std::make_unique<Canvas>(renderer_);
        } else {
            canvas_ = std::make_unique<Canvas>(surface_);
        }
        form_.invalidate();  // a new surface holds nothing yet
    }
    return *canvas_;
}

RgbImage HeadlessWindow::render()
{
    Canvas& c = canvas();
    // Commands left over from the previous frame go first: a frame that starts mid-batch can lose
    // its first clip in the software renderer.
    if (renderer_)
        SDL_RenderFlush(renderer_);
    form_.paintDamage(c);
    if (renderer_)
        SDL_RenderFlush(renderer_);
    RgbImage image;
    image.width = surface_->w;
    image.height = surface_->h;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    SDL_ConvertPixels(image.width, image.height, surface_->format->format, surface_->pixels, surface_->pitch,
                      SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3);
    return image;
}

}
