#include <SDL.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <algorithm>
#include <map>
#include <memory>

#include "../Backend.h"
#include "../Canvas.h"
#include "../Errors.h"
#include "../Form.h"

namespace plat {

namespace {

int64_t monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// The local wall-clock date-time as days since 30 December 1899.
double localDays()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const time_t secs = ts.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    // Days from 1899-12-30 to the local calendar date, by the civil-from-days algorithm run backwards.
    const int y = local.tm_year + 1900 - (local.tm_mon < 2 ? 1 : 0);
    const int m = local.tm_mon + 1;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + local.tm_mday - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long unixDays = static_cast<long>(era) * 146097 + doe - 719468;
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + ts.tv_nsec / 1e9;
    return static_cast<double>(unixDays + 25569) + seconds / 86400.0;
}

Key keyFor(SDL_Keycode k)
{
    switch (k) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    default: return Key::Other;
    }
}

// A frame repaints only what changed, so the picture must outlive a frame. With a GPU renderer
// the client area is painted into a texture that presenting copies to the window; without one
// (direct) a software renderer paints into the window's own memory and only the painted areas
// are sent to the screen.
struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* target = nullptr;
    int targetWidth = 0, targetHeight = 0;
    bool direct = false;
    SDL_Surface* surface = nullptr;  // direct: the window memory the renderer paints into
    bool surfaceStale = false;       // direct: the window was resized, its memory replaced
    std::unique_ptr<Canvas> canvas;
};

class SdlBackend : public Backend {
public:
    SdlBackend()
    {
        // Only video: an initialised joystick or sensor subsystem turns the blocking wait into
        // polling every millisecond.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "0");
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
        SDL_SetHint(SDL_HINT_AUTO_UPDATE_SENSORS, "0");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        // A software renderer draws straight into the window's shared memory, not through GL.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            throw Exception(std::string("The display cannot be opened: ") + SDL_GetError());
        SDL_StartTextInput();
        startNs_ = monotonicNs();
        startDays_ = localDays();
    }

    ~SdlBackend() override
    {
        for (auto& [id, form] : forms_) {
            auto* w = static_cast<Window*>(form->backendData);
            form->backendData = nullptr;
            release(w);
        }
        forms_.clear();
        SDL_Quit();
    }

    int64_t monotonicMs() const override { return (monotonicNs() - startNs_) / 1000000; }
    int64_t counterNs() const override { return monotonicNs() - startNs_; }

    void createWindow(Form& form) override
    {
        if (form.backendData)
            return;
        auto w = std::make_unique<Window>();
        // No high-DPI flag: a client pixel is a screen pixel.
        w->window = SDL_CreateWindow(form.Caption.get().c_str(), form.Left, form.Top, form.ClientWidth,
                                     form.ClientHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (!w->window)
            throw Exception(std::string("A window cannot be created: ") + SDL_GetError());
        w->renderer = SDL_CreateRenderer(w->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (w->renderer && rasterisedOnCpu(w->renderer)) {
            // GL rasterised on the CPU costs far more than drawing into the window's memory directly.
            SDL_DestroyRenderer(w->renderer);
            w->renderer = nullptr;
        }
        if (w->renderer)
            w->canvas = std::make_unique<Canvas>(w->renderer);
        else
            w->direct = true;  // the software renderer comes with the window's memory, at the first paint
        forms_[SDL_GetWindowID(w->window)] = &form;
        form.backendData = w.release();
    }

    void destroyWindow(Form& form) override
    {
        auto* w = static_cast<Window*>(form.backendData);
        if (!w)
            return;
        forms_.erase(SDL_GetWindowID(w->window));
        form.backendData = nullptr;
        release(w);
    }

    void showWindow(Form& form, bool shown) override
    {
        if (auto* w = windowOf(form)) {
            if (shown) {
                SDL_ShowWindow(w->window);
                SDL_RaiseWindow(w->window);
            } else {
                SDL_HideWindow(w->window);
            }
        }
    }

    void setWindowCaption(Form& form, const std::string& caption) override
    {
        if (auto* w = windowOf(form))
            SDL_SetWindowTitle(w->window, caption.c_str());
    }

    void setWindowPosition(Form& form, int left, int top) override
    {
        if (auto* w = windowOf(form))
            SDL_SetWindowPosition(w->window, left, top);
    }

    void setClientSize(Form& form, int width, int height) override
    {
        if (auto* w = windowOf(form)) {
            SDL_SetWindowSize(w->window, width, height);
            w->surfaceStale = true;
        }
    }

    Canvas& canvas(Form& form) override
    {
        createWindow(form);
        Window* w = windowOf(form);
        if (w->direct)
            return directCanvas(form, *w);
        const int width = std::max(1, static_cast<int>(form.ClientWidth));
        const int height = std::max(1, static_cast<int>(form.ClientHeight));
        if (!w->target || w->targetWidth != width || w->targetHeight != height) {
            if (w->target)
                SDL_DestroyTexture(w->target);
            w->target = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
            w->targetWidth = width;
            w->targetHeight = height;
            form.invalidate();  // a new texture holds nothing yet
        }
        SDL_RenderFlush(w->renderer);  // see the headless backend: a frame starts a fresh batch
        // Without target textures every frame is painted whole, straight onto the window.
        if (!w->target || SDL_SetRenderTarget(w->renderer, w->target) != 0)
            form.invalidate();
        return *w->canvas;
    }

    void present(Form& form) override
    {
        Window* w = windowOf(form);
        if (!w || !w->renderer)
            return;
        if (w->direct) {
            SDL_RenderFlush(w->renderer);
            std::vector<SDL_Rect> rects;
            for (const Rect& r : form.paintedAreas())
                rects.push_back({r.left, r.top, r.width, r.height});
            if (!rects.empty())
                SDL_UpdateWindowSurfaceRects(w->window, rects.data(), static_cast<int>(rects.size()));
            return;
        }
        if (w->target && SDL_GetRenderTarget(w->renderer) == w->target) {
            SDL_SetRenderTarget(w->renderer, nullptr);
            SDL_RenderSetClipRect(w->renderer, nullptr);
            // The part of a window made larger than the client area shows the background colour.
            const Color bg = form.BackgroundColor;
            SDL_SetRenderDrawColor(w->renderer, bg.r, bg.g, bg.b, 255);
            SDL_RenderClear(w->renderer);
            SDL_Rect dst{0, 0, w->targetWidth, w->targetHeight};
            SDL_RenderCopy(w->renderer, w->target, nullptr, &dst);
        }
        SDL_RenderPresent(w->renderer);
    }

    bool waitEvent(Event& event, int64_t deadlineMs) override
    {
        for (;;) {
            SDL_Event e;
            int got;
            if (deadlineMs < 0) {
                got = SDL_WaitEvent(&e);
            } else {
                const int64_t leftNs = deadlineMs * 1000000 - counterNs();
                if (leftNs <= 0) {
                    got = SDL_PollEvent(&e);
                } else if (leftNs < 1000000) {
                    // The wait takes whole milliseconds: the last fraction is slept exactly, then
                    // whatever arrived meanwhile is taken.
                    sleepUntil(startNs_ + deadlineMs * 1000000);
                    got = SDL_PollEvent(&e);
                } else {
                    got = SDL_WaitEventTimeout(&e, static_cast<int>(leftNs / 1000000));
                }
            }
            if (!got) {
                if (deadlineMs >= 0 && counterNs() >= deadlineMs * 1000000)
                    return false;
                if (deadlineMs < 0)
                    return false;
                continue;  // woke early: wait for the rest
            }
            if (translate(e, event))
                return true;
            if (deadlineMs >= 0 && counterNs() >= deadlineMs * 1000000)
                return false;
        }
    }

    bool headless() const override { return false; }

private:
    static void release(Window* w)
    {
        if (!w)
            return;
        w->canvas.reset();
        if (w->target)
            SDL_DestroyTexture(w->target);
        if (w->renderer)
            SDL_DestroyRenderer(w->renderer);
        if (w->window)
            SDL_DestroyWindow(w->window);
        delete w;
    }

    // Whether an "accelerated" GL renderer is in fact a CPU rasteriser (as on a virtual display).
    static bool rasterisedOnCpu(SDL_Renderer* renderer)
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
        const std::string renderer_name(reinterpret_cast<const char*>(name));
        for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
            if (renderer_name.find(cpu) != std::string::npos)
                return true;
        return false;
    }

    // The software renderer over the window's memory, made anew whenever that memory is replaced.
    static Canvas& directCanvas(Form& form, Window& w)
    {
        SDL_Surface* surface = SDL_GetWindowSurface(w.window);
        if (!surface)
            throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
        if (!w.renderer || surface != w.surface || w.surfaceStale) {
            w.canvas.reset();
            if (w.renderer)
                SDL_DestroyRenderer(w.renderer);
            w.renderer = SDL_CreateSoftwareRenderer(surface);
            if (!w.renderer)
                throw Exception(std::string("A window cannot be drawn on: ") + SDL_GetError());
            w.canvas = std::make_unique<Canvas>(w.renderer);
            w.surface = surface;
            w.surfaceStale = false;
            // The part of a window made larger than the client area shows the background colour.
            const Color bg = form.BackgroundColor;
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, bg.r, bg.g, bg.b));
            form.invalidate();
        }
        SDL_RenderFlush(w.renderer);
        return *w.canvas;
    }

    static void sleepUntil(int64_t monotonicNsAt)
    {
        timespec ts{};
        ts.tv_sec = static_cast<time_t>(monotonicNsAt / 1000000000);
        ts.tv_nsec = static_cast<long>(monotonicNsAt % 1000000000);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
    }

    static Window* windowOf(Form& form) { return static_cast<Window*>(form.backendData); }

    Form* formOf(Uint32 windowId) const
    {
        auto it = forms_.find(windowId);
        return it == forms_.end() ? nullptr : it->second;
    }

    bool translate(const SDL_Event& e, Event& out)
    {
        out = Event{};
        switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT)
                return false;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::MouseDown : Event::Kind::MouseUp;
            out.form = formOf(e.button.windowID);
            out.x = e.button.x;
            out.y = e.button.y;
            return out.form != nullptr;
        case SDL_TEXTINPUT:
            out.kind = Event::Kind::Text;
            out.form = formOf(e.text.windowID);
            out.text = e.text.text;
            return out.form != nullptr;
        case SDL_KEYDOWN: {
            const Key k = keyFor(e.key.keysym.sym);
            if (k == Key::Other)
                return false;  // typed characters come as text input
            out.kind = Event::Kind::KeyDown;
            out.form = formOf(e.key.windowID);
            out.key = k;
            return out.form != nullptr;
        }
        case SDL_WINDOWEVENT:
            out.form = formOf(e.window.windowID);
            if (!out.form)
                return false;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                out.kind = Event::Kind::CloseRequest;
                return true;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                if (auto* w = windowOf(*out.form))
                    w->surfaceStale = true;
                out.kind = Event::Kind::Expose;
                return true;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                out.kind = Event::Kind::Expose;
                return true;
            default:
                return false;
            }
        case SDL_QUIT:
            out.kind = Event::Kind::Quit;
            return true;
        default:
            return false;
        }
    }

    int64_t startNs_ = 0;
    std::map<Uint32, Form*> forms_;
};

}

std::unique_ptr<Backend> makeSdlBackend() { return std::make_unique<SdlBackend>(); }

}
