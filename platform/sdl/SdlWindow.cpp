#include "SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <limits>
#include <cstring>
#include <string>
#include <vector>

#include "../Application.h"
#include "../Canvas.h"
#include "../Errors.h"
#include "../Form.h"
#include "CanvasTargets.h"
#include "SdlBackend.h"
#include "X11Handles.h"

namespace plat {

namespace {

constexpr int kTitleGuess = 32;  // a title bar's height, until the window manager tells its own

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Copies the frame's area r (device pixels within the frame) into the window's memory, pixel for
// pixel, with the frame's top-left corner at (left, top).
void copyArea(SDL_Surface* frame, const Rect& r, SDL_Surface* window, int left, int top)
{
    const int bpp = frame->format->BytesPerPixel;
    const int x0 = std::max(0, left + r.left), x1 = std::min(window->w, left + r.right());
    const int y0 = std::max(0, top + r.top), y1 = std::min(window->h, top + r.bottom());
    if (x0 >= x1 || y0 >= y1)
        return;
    auto* src = static_cast<const uint8_t*>(frame->pixels);
    auto* dst = static_cast<uint8_t*>(window->pixels);
    for (int y = y0; y < y1; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * window->pitch + static_cast<size_t>(x0) * bpp,
                    src + static_cast<size_t>(y - top) * frame->pitch + static_cast<size_t>(x0 - left) * bpp,
                    static_cast<size_t>(x1 - x0) * bpp);
}

}

SdlWindow::SdlWindow(Form& form, SdlBackend& backend) : form_(form), backend_(backend) {}

SdlWindow::~SdlWindow()
{
    backend_.windowGone(*this);
    releaseDrawing();
    pixels_.reset();
    if (lost_)
        X11Handles::of(window_.get()).queueUnmapped();
}

void SdlWindow::create()
{
    const int width = std::max(1, static_cast<int>(form_.ClientWidth));
    const int height = std::max(1, static_cast<int>(form_.ClientHeight));
    frameWidth_ = width;
    frameHeight_ = height;
    const auto make = [&] {
        scale_ = backend_.scaleFor(form_.Left, form_.Top, width, height);
        // High-DPI: on a scaled Wayland output the window's pixels are the output's, and the
        // scaling is ours. X11 has no such thing: there a unit is a pixel.
        window_.reset(SDL_CreateWindow(form_.Caption.get().c_str(), form_.Left, form_.Top, width * scale_, height * scale_,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_)
            throw Exception(std::string("A window cannot be created: ") + SDL_GetError());
    };
    make();
    // The desktop's scale is read through the first window; on a scaled desktop that window,
    // never shown yet, is made again at its size.
    backend_.readDesktopScale(window_.get());
    if (backend_.scaleFor(form_.Left, form_.Top, width, height) != scale_) {
        window_.reset();
        make();
    }
    managed_ = backend_.windowManaged(window_.get());
    keepOnScreen();
    applyIcon();
    if (backend_.gpu()) {
        renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE));
        if (renderer_)
            gpu_ = true;
    }
    if (!gpu_)
        pixels_ = WindowPixels::of(window_.get());
}

// The first place keeps the whole window, frame and all, on the usable part of the screen it opens
// on: moved where it would reach past it, and at the top left of it where it is larger. Checked
// when the window is made, with a title bar's height guessed, and once more when the window
// manager has told its frame.
bool SdlWindow::keepOnScreen()
{
    int x0 = 0, y0 = 0;
    SDL_GetWindowPosition(window_.get(), &x0, &y0);
    const SDL_Point at{x0, y0};
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetPointDisplayIndex(&at));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return false;
    int w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    // The frame's borders are known once the window manager has framed the window; until then
    // a title bar's height is kept free above.
    framed_ = SDL_GetWindowBordersSize(window_.get(), &top, &left, &bottom, &right) == 0 && top > 0;
    if (!framed_ && managed_)
        top = kTitleGuess;
    const auto fit = [](int pos, int size, int before, int after, int start, int length) {
        return std::max(start + before, std::min(pos, start + length - after - size));
    };
    const int x = fit(x0, w, left, right, usable.x, usable.w);
    const int y = fit(y0, h, top, bottom, usable.y, usable.h);
    if (x == x0 && y == y0)
        return false;
    SDL_SetWindowPosition(window_.get(), x, y);
    return true;
}

uint32_t SdlWindow::id() const { return window_ ? SDL_GetWindowID(window_.get()) : 0; }

void SdlWindow::show(bool shown)
{
    if (shown) {
        if (lost_)
            return;
        if (!window_)
            create();
        makeModalFor(backend_.ownerFor(*this));
        // What is held now was pressed for another window. Its repeats come here once the keyboard
        // does, and SDL, having let the key go with the other window, takes the first for a press.
        held_.clear();
        swallowText_ = false;
        noteHeldKeys();
        SDL_ShowWindow(window_.get());
        SDL_RaiseWindow(window_.get());
        backend_.windowShown(*this, true);
    } else if (window_ && !lost_) {
        SDL_HideWindow(window_.get());
        backend_.windowShown(*this, false);
    }
}

void SdlWindow::setCaption(const std::string& caption)
{
    if (window_)
        SDL_SetWindowTitle(window_.get(), caption.c_str());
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
    SDL_SetWindowPosition(window_.get(), left, top);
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
    } else if (!sizeIsTheWindowManagers()) {
        SDL_SetWindowSize(window_.get(), size.w, size.h);
    }
    // A maximised window keeps its size: the frame is shown in it anew.
    stale_ = true;
    contentLost();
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
    if (managed_ && !framed_ && keepOnScreen())
        return;  // moved again: that move tells the place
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
    target_.reset();
    contentLost();
}

void SdlWindow::toggleFullscreen()
{
    if (!window_)
        return;
    SDL_Window* w = window_.get();
    if (!fullscreen_) {
        // Where a window manager or compositor runs, it is asked: it knows the screen, its own
        // frame and where the window was. Without one, a borderless window over the whole screen.
        managedFullscreen_ = backend_.windowManaged(w);
        SDL_GetWindowPosition(w, &windowed_.x, &windowed_.y);
        SDL_GetWindowSize(w, &windowed_.w, &windowed_.h);
        if (managedFullscreen_) {
            fullscreen_ = true;
            if (SDL_SetWindowFullscreen(w, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
                fullscreen_ = false;
        } else {
            SDL_Rect screen{};
            const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
            if (SDL_GetDisplayBounds(display, &screen) != 0)
                return;
            fullscreen_ = true;
            SDL_SetWindowBordered(w, SDL_FALSE);
            SDL_SetWindowPosition(w, screen.x, screen.y);
            SDL_SetWindowSize(w, screen.w, screen.h);
            SDL_RaiseWindow(w);
        }
    } else {
        fullscreen_ = false;
        if (managedFullscreen_) {
            // The window manager puts the window back where it was; a size the program set
            // meanwhile is given after.
            int w0 = 0, h0 = 0;
            SDL_SetWindowFullscreen(w, 0);
            SDL_GetWindowSize(w, &w0, &h0);
            if (w0 != windowed_.w || h0 != windowed_.h)
                SDL_SetWindowSize(w, windowed_.w, windowed_.h);
        } else {
            SDL_SetWindowBordered(w, SDL_TRUE);
            SDL_SetWindowSize(w, windowed_.w, windowed_.h);
            SDL_SetWindowPosition(w, windowed_.x, windowed_.y);
        }
    }
    stale_ = true;
    contentLost();
}

void SdlWindow::applyIcon()
{
    if (window_)
        backend_.giveIcon(window_.get());
}

void SdlWindow::takeFocus()
{
    if (!window_)
        return;
    SDL_RaiseWindow(window_.get());
    SDL_SetWindowInputFocus(window_.get());
}

void SdlWindow::makeModalFor(SdlWindow* owner)
{
    if (!owner || !owner->window_)
        return;
    SDL_SetWindowModalFor(window_.get(), owner->window_.get());
    backend_.markModal(window_.get());
}

bool SdlWindow::sizeIsTheWindowManagers() const
{
    return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) != 0;
}

void SdlWindow::noteHeldKeys()
{
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count; ++i)
        if (state[i] && std::find(held_.begin(), held_.end(), i) == held_.end())
            held_.push_back(i);
}

bool SdlWindow::dropsKey(int scancode, bool pressed)
{
    const auto it = std::find(held_.begin(), held_.end(), scancode);
    const bool held = it != held_.end();
    if (!pressed) {
        if (held)
            held_.erase(it);
        return false;
    }
    swallowText_ = held;
    return held;
}

bool SdlWindow::swallowText()
{
    const bool swallow = swallowText_;
    swallowText_ = false;
    return swallow;
}

SdlWindow::Placement SdlWindow::place(int windowWidth, int windowHeight, int clientWidth, int clientHeight, int scale)
{
    int f = scale;
    if (clientWidth > 0 && clientHeight > 0)
        f = std::min({f, windowWidth / clientWidth, windowHeight / clientHeight});
    f = std::max(1, f);
    return {f, std::max(0, (windowWidth - clientWidth * f) / 2), std::max(0, (windowHeight - clientHeight * f) / 2)};
}

int SdlWindow::density() const
{
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    SDL_GetWindowSizeInPixels(window_.get(), &pw, &ph);
    return w > 0 && pw > w ? pw / w : 1;
}

SdlWindow::Placement SdlWindow::placement() const
{
    int w = 0, h = 0;
    if (window_)
        SDL_GetWindowSizeInPixels(window_.get(), &w, &h);
    return place(w, h, frameWidth_, frameHeight_, factorCap());
}

int SdlWindow::factorCap() const
{
    // Fullscreen keeps the desktop's factor; a window the user made larger shows the frame as
    // large as it fits.
    return fullscreen_ ? scale_ * (window_ ? density() : 1) : std::numeric_limits<int>::max();
}

void SdlWindow::toClient(int& x, int& y) const
{
    const Placement p = placement();
    const int d = window_ ? density() : 1;
    x = floorDiv(x * d - p.left, p.factor);
    y = floorDiv(y * d - p.top, p.factor);
}

void SdlWindow::releaseDrawing()
{
    canvas_.reset();
    if (!gpu_)
        renderer_.reset();
    else
        target_.reset();
    frame_.reset();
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
        surface = SDL_GetWindowSurface(window_.get());
    if (!surface)
        throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
    // The frame has the factor's pixels for each client pixel.
    const int factor = place(surface->w, surface->h, frameWidth_, frameHeight_, factorCap()).factor;
    const int width = frameWidth_ * factor, height = frameHeight_ * factor;
    const bool direct = surface->w == width && surface->h == height;
    const bool frameFits = direct || (frame_ && frame_->w == width && frame_->h == height);
    if (stale_ || surface != surface_ || own != ownPixels_ || direct != direct_ || !frameFits || factor != canvasScale_ ||
        !canvas_) {
        releaseDrawing();
        surface_ = surface;
        ownPixels_ = own;
        direct_ = direct;
        canvasScale_ = factor;
        SDL_Surface* paintInto = surface;
        if (!direct) {
            frame_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, surface->format->BitsPerPixel, surface->format->format));
            if (!frame_)
                throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
            paintInto = frame_.get();
        }
        // The canvas writes the pixels itself where it can, else the software renderer does.
        if (drawsDirectlyOn(*paintInto)) {
            canvas_ = canvasOn(paintInto, form_.application().texts(), factor);
        } else {
            renderer_.reset(SDL_CreateSoftwareRenderer(paintInto));
            if (!renderer_)
                throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
            canvas_ = canvasThrough(renderer_.get(), form_.application().texts(), factor);
        }
        // Around the frame the window shows the button face.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, clBtnFace.r, clBtnFace.g, clBtnFace.b));
        stale_ = false;
        sendAll_ = true;
        form_.invalidate();
    }
    if (renderer_)
        SDL_RenderFlush(renderer_.get());  // a frame starts a fresh batch, as on the headless backend
    return *canvas_;
}

Canvas& SdlWindow::gpuCanvas()
{
    // The target has the factor's pixels for each client pixel, and is copied to the window 1:1.
    const int factor = placement().factor;
    const int width = frameWidth_ * factor, height = frameHeight_ * factor;
    if (!canvas_ || factor != canvasScale_) {
        canvas_ = canvasThrough(renderer_.get(), form_.application().texts(), factor);
        canvasScale_ = factor;
        form_.invalidate();
    }
    if (!target_ || targetWidth_ != width || targetHeight_ != height) {
        target_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
        targetWidth_ = width;
        targetHeight_ = height;
        form_.invalidate();  // a new texture holds nothing yet
    }
    SDL_RenderFlush(renderer_.get());
    // Without target textures every frame is painted whole, straight onto the window.
    if (!target_ || SDL_SetRenderTarget(renderer_.get(), target_.get()) != 0)
        form_.invalidate();
    return *canvas_;
}

void SdlWindow::present(const std::vector<Rect>& areas)
{
    if (!canvas_ || lost_)
        return;
    if (gpu_)
        presentGpu();
    else
        presentSoftware(areas);
}

void SdlWindow::presentSoftware(const std::vector<Rect>& areas)
{
    if (renderer_.get())
        SDL_RenderFlush(renderer_.get());
    std::vector<SDL_Rect>& rects = sent_;
    rects.clear();
    // The painted areas are in client pixels: the frame has canvasScale_ pixels for each.
    const int f = canvasScale_;
    if (direct_) {
        for (const Rect& area : areas) {
            const Rect r = scaled(area, f);
            rects.push_back({r.left, r.top, r.width, r.height});
        }
    } else {
        const Placement p = place(surface_->w, surface_->h, frame_->w, frame_->h, 1);
        const bool lock = SDL_MUSTLOCK(surface_);
        if (lock && SDL_LockSurface(surface_) != 0)
            return;
        for (const Rect& painted : areas) {
            // The form's client area may reach past the frame (a window the user enlarged): only
            // the frame's part is shown.
            const Rect r = intersect(scaled(painted, f), {0, 0, frame_->w, frame_->h});
            if (r.width == 0 || r.height == 0)
                continue;
            copyArea(frame_.get(), r, surface_, p.left, p.top);
            rects.push_back({p.left + r.left, p.top + r.top, r.width, r.height});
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
        SDL_UpdateWindowSurfaceRects(window_.get(), inside.data(), static_cast<int>(inside.size()));
}

void SdlWindow::presentGpu()
{
    if (target_ && SDL_GetRenderTarget(renderer_.get()) == target_.get()) {
        SDL_SetRenderTarget(renderer_.get(), nullptr);
        SDL_RenderSetClipRect(renderer_.get(), nullptr);
        SDL_SetRenderDrawColor(renderer_.get(), clBtnFace.r, clBtnFace.g, clBtnFace.b, 255);
        SDL_RenderClear(renderer_.get());
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
        const Placement p = place(w, h, targetWidth_, targetHeight_, 1);
        SDL_Rect dst{p.left, p.top, targetWidth_, targetHeight_};
        SDL_RenderCopy(renderer_.get(), target_.get(), nullptr, &dst);
    }
    SDL_RenderPresent(renderer_.get());
}

}
