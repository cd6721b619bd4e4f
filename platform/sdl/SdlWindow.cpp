#include "SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../Canvas.h"
#include "../Errors.h"
#include "../Form.h"

namespace plat {

namespace {

// Whether an "accelerated" GL renderer is in fact a CPU rasteriser (as on a virtual display).
bool rasterisedOnCpu(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext())
        return false;
    const unsigned char* name = getString(0x1F01);  // GL_RENDERER
    if (!name)
        return false;
    const std::string rendererName(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (rendererName.find(cpu) != std::string::npos)
            return true;
    return false;
}

}

SdlWindow::SdlWindow(Form& form, std::function<void(SdlWindow&)> onDestroy) : form_(form), onDestroy_(std::move(onDestroy))
{
    // No high-DPI flag: a client pixel is a screen pixel.
    window_ = SDL_CreateWindow(form.Caption.get().c_str(), form.Left, form.Top, form.ClientWidth, form.ClientHeight,
                               SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window_)
        throw Exception(std::string("A window cannot be created: ") + SDL_GetError());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ && rasterisedOnCpu(renderer_)) {
        // GL rasterised on the CPU costs far more than drawing into the window's memory directly.
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (renderer_)
        canvas_ = std::make_unique<Canvas>(renderer_);
    else
        direct_ = true;  // the software renderer comes with the window's memory, at the first paint
}

SdlWindow::~SdlWindow()
{
    if (onDestroy_)
        onDestroy_(*this);
    canvas_.reset();
    if (target_)
        SDL_DestroyTexture(target_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

uint32_t SdlWindow::id() const { return SDL_GetWindowID(window_); }

void SdlWindow::show(bool shown)
{
    if (shown) {
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
    } else {
        SDL_HideWindow(window_);
    }
}

void SdlWindow::setCaption(const std::string& caption) { SDL_SetWindowTitle(window_, caption.c_str()); }

void SdlWindow::setPosition(int left, int top) { SDL_SetWindowPosition(window_, left, top); }

void SdlWindow::setClientSize(int width, int height)
{
    SDL_SetWindowSize(window_, width, height);
    surfaceStale_ = true;
}

Canvas& SdlWindow::canvas()
{
    if (direct_)
        return directCanvas();
    const int width = std::max(1, static_cast<int>(form_.ClientWidth));
    const int height = std::max(1, static_cast<int>(form_.ClientHeight));
    if (!target_ || targetWidth_ != width || targetHeight_ != height) {
        if (target_)
            SDL_DestroyTexture(target_);
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        targetWidth_ = width;
        targetHeight_ = height;
        form_.invalidate();  // a new texture holds nothing yet
    }
    SDL_RenderFlush(renderer_);  // a frame starts a fresh batch, as on the headless backend
    // Without target textures every frame is painted whole, straight onto the window.
    if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0)
        form_.invalidate();
    return *canvas_;
}

// The software renderer over the window's memory, made anew whenever that memory is replaced.
Canvas& SdlWindow::directCanvas()
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface)
        throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
    if (!canvas_ || surface != surface_ || surfaceStale_) {
        canvas_.reset();
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
        // The canvas writes the window's memory itself where it can, else the software renderer does.
        if (Canvas::drawsDirectlyOn(*surface)) {
            canvas_ = std::make_unique<Canvas>(surface);
        } else {
            renderer_ = SDL_CreateSoftwareRenderer(surface);
            if (!renderer_)
                throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
            canvas_ = std::make_unique<Canvas>(renderer_);
        }
        surface_ = surface;
        surfaceStale_ = false;
        // The part of a window made larger than the client area shows the background colour.
        const Color bg = form_.BackgroundColor;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, bg.r, bg.g, bg.b));
        form_.invalidate();
    }
    if (renderer_)
        SDL_RenderFlush(renderer_);
    return *canvas_;
}

void SdlWindow::present()
{
    if (direct_) {
        if (!canvas_)
            return;
        if (renderer_)
            SDL_RenderFlush(renderer_);
        std::vector<SDL_Rect> rects;
        for (const Rect& r : form_.paintedAreas())
            rects.push_back({r.left, r.top, r.width, r.height});
        if (!rects.empty())
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
        return;
    }
    if (!renderer_)
        return;
    if (target_ && SDL_GetRenderTarget(renderer_) == target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        // The part of a window made larger than the client area shows the background colour.
        const Color bg = form_.BackgroundColor;
        SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
        SDL_RenderClear(renderer_);
        SDL_Rect dst{0, 0, targetWidth_, targetHeight_};
        SDL_RenderCopy(renderer_, target_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

}
