#include "HeadlessBackend.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "../Canvas.h"
#include "../Errors.h"
#include "../Form.h"
#include "Headless.h"

namespace plat {

namespace {

constexpr int64_t kStallMs = 3600 * 1000;  // one virtual hour

}

// A software renderer over an RGB surface of the client size; no video subsystem is needed.
struct HeadlessBackend::Window {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<Canvas> canvas;

    void release()
    {
        canvas.reset();
        if (renderer)
            SDL_DestroyRenderer(renderer);
        if (surface)
            SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
    }
    ~Window() { release(); }
};

HeadlessBackend::HeadlessBackend()
{
    // Monday 5 January 2026, 10:00 local time.
    startDays_ = 46027.0 + 10.0 / 24.0;
}

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::createWindow(Form& form)
{
    if (!form.backendData)
        form.backendData = new Window;
}

void HeadlessBackend::destroyWindow(Form& form)
{
    delete static_cast<Window*>(form.backendData);
    form.backendData = nullptr;
    std::erase_if(queue_, [&](const Event& e) { return e.form == &form; });
}

Canvas& HeadlessBackend::canvas(Form& form)
{
    createWindow(form);
    auto* w = static_cast<Window*>(form.backendData);
    const int width = std::max(1, static_cast<int>(form.ClientWidth));
    const int height = std::max(1, static_cast<int>(form.ClientHeight));
    if (!w->surface || w->surface->w != width || w->surface->h != height) {
        w->release();
        w->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
        if (!w->surface)
            throw Exception(std::string("No surface to render on: ") + SDL_GetError());
        w->renderer = SDL_CreateSoftwareRenderer(w->surface);
        if (!w->renderer)
            throw Exception(std::string("No software renderer: ") + SDL_GetError());
        w->canvas = std::make_unique<Canvas>(w->renderer);
        form.invalidate();  // a new surface holds nothing yet
    }
    return *w->canvas;
}

RgbImage HeadlessBackend::render(Form& form)
{
    // Like a window, the surface keeps its pixels: only what changed since the last render is
    // painted again.
    Canvas& c = canvas(form);
    // Commands left over from the previous frame go first: a frame that starts mid-batch can lose
    // its first clip in the software renderer.
    SDL_RenderFlush(c.renderer());
    form.paintDamage(c);
    auto* w = static_cast<Window*>(form.backendData);
    RgbImage image;
    image.width = w->surface->w;
    image.height = w->surface->h;
    image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
    SDL_RenderReadPixels(w->renderer, nullptr, SDL_PIXELFORMAT_RGB24, image.rgb.data(), image.width * 3);
    return image;
}

void HeadlessBackend::schedule(int64_t dueMs, uint64_t action) { actions_.emplace(dueMs, action); }

void HeadlessBackend::loopEntered(bool bounded)
{
    loops_.push_back(bounded ? std::nullopt : std::optional<int64_t>(nowMs_));
}

void HeadlessBackend::loopLeft() { loops_.pop_back(); }

bool HeadlessBackend::waitEvent(Event& event, int64_t deadlineMs)
{
    if (!queue_.empty()) {
        event = std::move(queue_.front());
        queue_.pop_front();
        return true;
    }
    const bool haveAction = !actions_.empty();
    const int64_t actionDue = haveAction ? actions_.begin()->first : 0;
    if (!haveAction && deadlineMs < 0)
        throw HeadlessStall("A modal showing waits, but no test action and no timer is left to end it");
    // An action due together with a tick runs first, as input waiting in the queue would.
    const bool actionFirst = haveAction && (deadlineMs < 0 || actionDue <= deadlineMs);
    const int64_t next = actionFirst ? actionDue : deadlineMs;
    if (!loops_.empty() && loops_.back() && next - *loops_.back() > kStallMs)
        throw HeadlessStall("A modal showing has run for more than one virtual hour");
    nowMs_ = std::max(nowMs_, next);
    if (!actionFirst)
        return false;
    event = Event{};
    event.kind = Event::Kind::Action;
    event.action = actions_.begin()->second;
    actions_.erase(actions_.begin());
    return true;
}

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}
