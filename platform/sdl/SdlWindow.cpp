#include "SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

#include "../Canvas.h"
#include "../Errors.h"
#include "../Form.h"
#include "SdlBackend.h"

namespace plat {

namespace {

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Copies the frame's area r (within the frame) into the window's memory, each pixel as a
// factor × factor block.
void scaleArea(SDL_Surface* frame, const Rect& r, SDL_Surface* window, const SdlWindow::Placement& p)
{
    const int f = p.factor;
    const int bpp = frame->format->BytesPerPixel;
    const int x0 = std::max(0, p.left + r.left * f), x1 = std::min(window->w, p.left + r.right() * f);
    const int y0 = std::max(0, p.top + r.top * f), y1 = std::min(window->h, p.top + r.bottom() * f);
    if (x0 >= x1 || y0 >= y1)
        return;
    auto* src = static_cast<const uint8_t*>(frame->pixels);
    auto* dst = static_cast<uint8_t*>(window->pixels);
    const uint8_t* firstOfRow = nullptr;
    int lastSourceRow = -1;
    for (int y = y0; y < y1; ++y) {
        uint8_t* out = dst + static_cast<size_t>(y) * window->pitch + static_cast<size_t>(x0) * bpp;
        const int sy = (y - p.top) / f;
        if (sy == lastSourceRow) {
            std::memcpy(out, firstOfRow, static_cast<size_t>(x1 - x0) * bpp);  // the row above, again
            continue;
        }
        const uint8_t* in = src + static_cast<size_t>(sy) * frame->pitch;
        if (bpp == 4) {
            auto* o = reinterpret_cast<uint32_t*>(out);
            const auto* i = reinterpret_cast<const uint32_t*>(in);
            for (int x = x0; x < x1; ++x)
                *o++ = i[(x - p.left) / f];
        } else {
            for (int x = x0; x < x1; ++x, out += bpp)
                std::memcpy(out, in + static_cast<size_t>((x - p.left) / f) * bpp, bpp);
        }
        firstOfRow = dst + static_cast<size_t>(y) * window->pitch + static_cast<size_t>(x0) * bpp;
        lastSourceRow = sy;
    }
}

}

SdlWindow::SdlWindow(Form& form, SdlBackend& backend) : form_(form), backend_(backend) {}

SdlWindow::~SdlWindow()
{
    backend_.windowGone(*this);
    releaseDrawing();
    pixels_.reset();
    if (target_)
        SDL_DestroyTexture(target_);
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    if (window_)
        SDL_DestroyWindow(window_);
}

void SdlWindow::create()
{
    const int width = std::max(1, static_cast<int>(form_.ClientWidth));
    const int height = std::max(1, static_cast<int>(form_.ClientHeight));
    frameWidth_ = width;
    frameHeight_ = height;
    const auto make = [&] {
        scale_ = backend_.scaleFor(form_.Left, form_.Top, width, height);
        // No high-DPI flag: a window pixel is a screen pixel, and the scaling is ours.
        window_ = SDL_CreateWindow(form_.Caption.get().c_str(), form_.Left, form_.Top, width * scale_, height * scale_,
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (!window_)
            throw Exception(std::string("A window cannot be created: ") + SDL_GetError());
    };
    make();
    // The desktop's scale is read through the first window; on a scaled desktop that window,
    // never shown yet, is made again at its size.
    backend_.readDesktopScale(window_);
    if (backend_.scaleFor(form_.Left, form_.Top, width, height) != scale_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        make();
    }
    applyIcon();
    if (backend_.gpu()) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (renderer_) {
            gpu_ = true;
            canvas_ = std::make_unique<Canvas>(renderer_);
        }
    }
    if (!gpu_)
        pixels_ = std::make_unique<X11Pixels>(window_);
}

uint32_t SdlWindow::id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

void SdlWindow::show(bool shown)
{
    if (shown) {
        if (!window_)
            create();
        SDL_ShowWindow(window_);
        SDL_RaiseWindow(window_);
        backend_.windowShown(*this, true);
    } else if (window_) {
        SDL_HideWindow(window_);
        backend_.windowShown(*this, false);
    }
}

void SdlWindow::setCaption(const std::string& caption)
{
    if (window_)
        SDL_SetWindowTitle(window_, caption.c_str());
}

void SdlWindow::setPosition(int left, int top)
{
    if (!window_ || applyingWindowPlace_)
        return;
    if (fullscreen_) {
        windowed_.x = left;
        windowed_.y = top;
        return;
    }
    SDL_SetWindowPosition(window_, left, top);
}

void SdlWindow::setClientSize(int width, int height)
{
    if (!window_ || applyingWindowPlace_)
        return;
    frameWidth_ = std::max(1, width);
    frameHeight_ = std::max(1, height);
    const SDL_Rect size{0, 0, frameWidth_ * scale_, frameHeight_ * scale_};
    if (fullscreen_) {
        // The screen stays covered; the window takes the size when fullscreen ends.
        windowed_.w = size.w;
        windowed_.h = size.h;
        contentLost();
        return;
    }
    SDL_SetWindowSize(window_, size.w, size.h);
    stale_ = true;
}

void SdlWindow::resized(int width, int height)
{
    // In fullscreen the frame keeps its size and is shown centred on the screen.
    if (!fullscreen_) {
        applyingWindowPlace_ = true;
        form_.ClientWidth = std::max(1, width / scale_);
        form_.ClientHeight = std::max(1, height / scale_);
        applyingWindowPlace_ = false;
    }
    stale_ = true;
    contentLost();
}

void SdlWindow::moved(int left, int top)
{
    if (fullscreen_)
        return;
    applyingWindowPlace_ = true;
    form_.Left = left;
    form_.Top = top;
    applyingWindowPlace_ = false;
}

void SdlWindow::contentLost()
{
    sendAll_ = true;
    form_.invalidate();
}

void SdlWindow::texturesLost()
{
    if (target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
    contentLost();
}

void SdlWindow::toggleFullscreen()
{
    if (!window_)
        return;
    // A borderless window over the whole screen: it needs nothing of the window manager, so it
    // behaves the same with any of them or none.
    if (!fullscreen_) {
        SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
        SDL_Rect screen{};
        const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetDisplayBounds(display, &screen) != 0)
            return;
        fullscreen_ = true;
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, screen.x, screen.y);
        SDL_SetWindowSize(window_, screen.w, screen.h);
        SDL_RaiseWindow(window_);
    } else {
        fullscreen_ = false;
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
        SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
    stale_ = true;
    contentLost();
}

void SdlWindow::applyIcon()
{
    if (window_ && backend_.icon())
        SDL_SetWindowIcon(window_, backend_.icon());
}

void SdlWindow::takeFocus()
{
    if (!window_)
        return;
    SDL_RaiseWindow(window_);
    SDL_SetWindowInputFocus(window_);
}

SdlWindow::Placement SdlWindow::place(int windowWidth, int windowHeight, int clientWidth, int clientHeight, int scale)
{
    int f = scale;
    if (clientWidth > 0 && clientHeight > 0)
        f = std::min({f, windowWidth / clientWidth, windowHeight / clientHeight});
    f = std::max(1, f);
    return {f, std::max(0, (windowWidth - clientWidth * f) / 2), std::max(0, (windowHeight - clientHeight * f) / 2)};
}

SdlWindow::Placement SdlWindow::placement() const
{
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSize(window_, &w, &h);
    return place(w, h, frameWidth_, frameHeight_, factorCap());
}

int SdlWindow::factorCap() const
{
    // Fullscreen keeps the desktop's factor; a window the user made larger shows the frame as
    // large as it fits.
    return fullscreen_ ? scale_ : std::numeric_limits<int>::max();
}

void SdlWindow::toClient(int& x, int& y) const
{
    const Placement p = placement();
    x = floorDiv(x - p.left, p.factor);
    y = floorDiv(y - p.top, p.factor);
}

void SdlWindow::releaseDrawing()
{
    canvas_.reset();
    if (!gpu_ && renderer_) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (frame_)
        SDL_FreeSurface(frame_);
    frame_ = nullptr;
    surface_ = nullptr;
}

Canvas& SdlWindow::canvas()
{
    if (!window_)
        create();
    return gpu_ ? gpuCanvas() : softwareCanvas();
}

Canvas& SdlWindow::softwareCanvas()
{
    SDL_Surface* surface = pixels_ ? pixels_->surface() : nullptr;
    const bool own = surface != nullptr;
    if (!own)
        surface = SDL_GetWindowSurface(window_);
    if (!surface)
        throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
    const int width = frameWidth_, height = frameHeight_;
    const Placement p = place(surface->w, surface->h, width, height, factorCap());
    const bool direct = p.factor == 1 && surface->w == width && surface->h == height;
    const bool frameFits = direct || (frame_ && frame_->w == width && frame_->h == height);
    if (stale_ || surface != surface_ || own != ownPixels_ || direct != direct_ || !frameFits || !canvas_) {
        releaseDrawing();
        surface_ = surface;
        ownPixels_ = own;
        direct_ = direct;
        SDL_Surface* paintInto = surface;
        if (!direct) {
            frame_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, surface->format->BitsPerPixel, surface->format->format);
            if (!frame_)
                throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
            paintInto = frame_;
        }
        // The canvas writes the pixels itself where it can, else the software renderer does.
        if (Canvas::drawsDirectlyOn(*paintInto)) {
            canvas_ = std::make_unique<Canvas>(paintInto);
        } else {
            renderer_ = SDL_CreateSoftwareRenderer(paintInto);
            if (!renderer_)
                throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
            canvas_ = std::make_unique<Canvas>(renderer_);
        }
        // Around the frame the window shows the button face.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, clBtnFace.r, clBtnFace.g, clBtnFace.b));
        stale_ = false;
        sendAll_ = true;
        form_.invalidate();
    }
    if (renderer_)
        SDL_RenderFlush(renderer_);  // a frame starts a fresh batch, as on the headless backend
    return *canvas_;
}

Canvas& SdlWindow::gpuCanvas()
{
    const int width = frameWidth_, height = frameHeight_;
    if (!target_ || targetWidth_ != width || targetHeight_ != height) {
        if (target_)
            SDL_DestroyTexture(target_);
        // Nearest-neighbour: the frame is shown at whole factors and must stay crisp.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
        targetWidth_ = width;
        targetHeight_ = height;
        form_.invalidate();  // a new texture holds nothing yet
    }
    SDL_RenderFlush(renderer_);
    // Without target textures every frame is painted whole, straight onto the window.
    if (!target_ || SDL_SetRenderTarget(renderer_, target_) != 0)
        form_.invalidate();
    return *canvas_;
}

void SdlWindow::present(const std::vector<Rect>& areas)
{
    if (!canvas_)
        return;
    if (gpu_)
        presentGpu();
    else
        presentSoftware(areas);
}

void SdlWindow::presentSoftware(const std::vector<Rect>& areas)
{
    if (renderer_)
        SDL_RenderFlush(renderer_);
    std::vector<SDL_Rect>& rects = sent_;
    rects.clear();
    if (direct_) {
        for (const Rect& r : areas)
            rects.push_back({r.left, r.top, r.width, r.height});
    } else {
        const Placement p = place(surface_->w, surface_->h, frame_->w, frame_->h, factorCap());
        const bool lock = SDL_MUSTLOCK(surface_);
        if (lock && SDL_LockSurface(surface_) != 0)
            return;
        for (const Rect& painted : areas) {
            // The form's client area may reach past the frame (a window the user enlarged): only
            // the frame's part is shown.
            const Rect r = intersect(painted, {0, 0, frame_->w, frame_->h});
            if (r.width == 0 || r.height == 0)
                continue;
            scaleArea(frame_, r, surface_, p);
            rects.push_back({p.left + r.left * p.factor, p.top + r.top * p.factor, r.width * p.factor, r.height * p.factor});
        }
        if (lock)
            SDL_UnlockSurface(surface_);
    }
    if (sendAll_) {
        rects.assign(1, SDL_Rect{0, 0, surface_->w, surface_->h});
        sendAll_ = false;
    }
    // Areas reaching past the window are cut to it; the window takes them all in one update.
    const SDL_Rect all{0, 0, surface_->w, surface_->h};
    std::vector<SDL_Rect>& inside = cut_;
    inside.clear();
    for (const SDL_Rect& r : rects) {
        SDL_Rect cut;
        if (SDL_IntersectRect(&r, &all, &cut))
            inside.push_back(cut);
    }
    if (inside.empty())
        return;
    if (ownPixels_)
        pixels_->send(inside.data(), static_cast<int>(inside.size()));
    else
        SDL_UpdateWindowSurfaceRects(window_, inside.data(), static_cast<int>(inside.size()));
}

void SdlWindow::presentGpu()
{
    if (target_ && SDL_GetRenderTarget(renderer_) == target_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, clBtnFace.r, clBtnFace.g, clBtnFace.b, 255);
        SDL_RenderClear(renderer_);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const Placement p = place(w, h, targetWidth_, targetHeight_, factorCap());
        SDL_Rect dst{p.left, p.top, targetWidth_ * p.factor, targetHeight_ * p.factor};
        SDL_RenderCopy(renderer_, target_, nullptr, &dst);
    }
    SDL_RenderPresent(renderer_);
}

}
