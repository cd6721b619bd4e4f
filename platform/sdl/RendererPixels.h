#pragma once
#include "SdlHandles.h"
#include "WindowPixels.h"

namespace plat {

// The window's pixels in a surface of ours, uploaded area by area into a streaming texture of the
// renderer's output size and shown whole: a compositor takes whole frames. The output size is the
// window's in the desktop's pixels, so a window on a scaled output is drawn with all of them.
class RendererPixels : public WindowPixels {
public:
    explicit RendererPixels(SDL_Window* window);
    SDL_Surface* surface() override;
    void send(const SDL_Rect* rects, int count) override;

private:
    SdlHandle<SDL_Renderer> renderer_;
    SdlHandle<SDL_Texture> texture_;
    SdlHandle<SDL_Surface> surface_;
    bool failed_ = false;
};

}
