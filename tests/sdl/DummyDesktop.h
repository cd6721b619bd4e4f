#pragma once
#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlWindow.h"

// The window backend on SDL's dummy video driver (no display needed), with one shown form of
// 300 x 200 client pixels at the given scale (0: the backend's own choice).
class DummyDesktop {
public:
    explicit DummyDesktop(int scale = 0)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        unsetenv("GDK_SCALE");
        if (scale > 0)
            setenv("LOVEC_SCALE", std::to_string(scale).c_str(), 1);
        else
            unsetenv("LOVEC_SCALE");
        app = std::make_unique<plat::Application>(std::make_unique<plat::SdlBackend>());
        form = addForm("Game");
        translated();  // what showing the window queued
    }

    plat::Form* addForm(const std::string& caption)
    {
        plat::Form* f = app->CreateForm<plat::Form>();
        f->Caption = caption;
        f->ClientWidth = 300;
        f->ClientHeight = 200;
        f->Show();
        return f;
    }

    plat::SdlBackend& backend() const { return static_cast<plat::SdlBackend&>(app->backend()); }
    static plat::SdlWindow& windowOf(plat::Form& f) { return static_cast<plat::SdlWindow&>(*f.window()); }
    plat::SdlWindow& window() const { return windowOf(*form); }
    uint32_t id() const { return window().id(); }

    // Every toolkit event that what is queued now translates to.
    std::vector<plat::Event> translated()
    {
        std::vector<plat::Event> out;
        plat::Event e;
        while (backend().waitEvent(e, backend().monotonicMs()))
            out.push_back(e);
        return out;
    }
    std::vector<plat::Event> translate(SDL_Event e)
    {
        SDL_PushEvent(&e);
        return translated();
    }

    // Window pixel (x, y) of the shown window, as RGB.
    plat::Color windowPixel(int x, int y) const
    {
        SDL_Surface* s = SDL_GetWindowSurface(window().sdlWindow());
        uint32_t p = 0;
        std::memcpy(&p, static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
        plat::Color c;
        SDL_GetRGB(p, s->format, &c.r, &c.g, &c.b);
        return c;
    }

    std::unique_ptr<plat::Application> app;
    plat::Form* form = nullptr;
};
