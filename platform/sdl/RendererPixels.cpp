/*
 * Keeps a surface for drawing beside a texture of equal size, and shows the surface through the
 * renderer. surface() comes first in each frame, as it follows the output size; send() then
 * uploads the changed areas and presents.
 */
#include "RendererPixels.h"

#include <SDL.h>

namespace plat {

RendererPixels::RendererPixels(SDL_Window* window) : renderer_(SDL_CreateRenderer(window, -1, 0))
{
    failed_ = !renderer_;
}

SDL_Surface* RendererPixels::surface()
{
    if (failed_)
        return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_.get(), &w, &h) != 0 || w <= 0 || h <= 0)
        return nullptr;
    if (surface_ && surface_->w == w && surface_->h == h)
        return surface_.get();
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h));
    surface_.reset(texture_ ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888) : nullptr);
    // Failing here is final: later calls return null at once, whereas an unreadable or empty
    // output size is tried again.
    if (!surface_) {
        failed_ = true;
        texture_.reset();
        return nullptr;
    }
    return surface_.get();
}

void RendererPixels::send(const SDL_Rect* rects, int count)
{
    if (!surface_)
        return;
    const auto* pixels = static_cast<const uint8_t*>(surface_->pixels);
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& r = rects[i];
        // At 4 bytes a pixel and a pitch of 400, an area at x 10, y 2 starts at byte 840.
        SDL_UpdateTexture(texture_.get(), &r, pixels + static_cast<size_t>(r.y) * surface_->pitch + static_cast<size_t>(r.x) * 4,
                          surface_->pitch);
    }
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, nullptr);
    SDL_RenderPresent(renderer_.get());
}

}
