/*
 * Finds the window an SDL event names, then either turns the event into one toolkit Event or
 * applies it to the window on the spot. The list holds plain pointers it does not own, so a window
 * must be removed before it is destroyed. A false result from translate means nothing is left to
 * deliver, though the window may already have been moved or toggled.
 */
#include "SdlEvents.h"

#include <SDL.h>

#include "../Form.h"
#include "SdlWindow.h"

namespace plat {

namespace {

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

}

void SdlEvents::add(SdlWindow& window) { windows_.push_back(&window); }

void SdlEvents::remove(SdlWindow& window) { std::erase(windows_, &window); }

SdlWindow* SdlEvents::window(uint32_t windowId) const
{
    // A window not yet created also reports id 0, so without this check an event that names no
    // window could match it.
    if (windowId == 0)
        return nullptr;
    for (SdlWindow* w : windows_)
        if (w->id() == windowId)
            return w;
    return nullptr;
}

bool SdlEvents::translate(const SDL_Event& e, Event& out)
{
    out = Event{};
    auto formOf = [this](uint32_t id) -> Form* {
        SdlWindow* w = window(id);
        return w ? &w->form() : nullptr;
    };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        SdlWindow* w = window(e.button.windowID);
        if (!w || e.button.button != SDL_BUTTON_LEFT)
            return false;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? Event::Kind::MouseDown : Event::Kind::MouseUp;
        out.form = &w->form();
        out.x = e.button.x;
        out.y = e.button.y;
        // The offset is taken off, then the factor divided out, rounding down: with factor 2,
        // offset 10 and density 1, x 31 becomes 10 and x 9 becomes -1, outside the client area.
        w->toClient(out.x, out.y);
        return true;
    }
    case SDL_TEXTINPUT:
        out.kind = Event::Kind::Text;
        out.form = formOf(e.text.windowID);
        out.text = e.text.text;
        return out.form != nullptr;
    case SDL_KEYDOWN: {
        if (e.key.keysym.sym == SDLK_F11) {
            // Repeats are ignored, or holding the key would flip fullscreen back and forth.
            if (SdlWindow* w = window(e.key.windowID); w && !e.key.repeat)
                w->toggleFullscreen();
            return false;
        }
        const Key k = keyFor(e.key.keysym.sym);
        if (k == Key::Other)
            return false;  // typed characters come as text input
        out.kind = Event::Kind::KeyDown;
        out.form = formOf(e.key.windowID);
        out.key = k;
        return out.form != nullptr;
    }
    case SDL_WINDOWEVENT: {
        SdlWindow* w = window(e.window.windowID);
        if (!w)
            return false;
        out.form = &w->form();
        switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = Event::Kind::CloseRequest;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // The form must have its new client size before the Expose makes it paint.
            w->resized(e.window.data1, e.window.data2);
            out.kind = Event::Kind::Expose;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            // The form's Left and Top are updated in this call, and a move alone needs no repaint.
            w->moved(e.window.data1, e.window.data2);
            return false;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            w->contentLost();
            out.kind = Event::Kind::Expose;
            return true;
        default:
            return false;
        }
    }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The textures of every window are gone: all of them are painted anew.
        for (SdlWindow* w : windows_)
            w->texturesLost();
        if (windows_.empty())
            return false;
        // An Event carries one form, so the first window's is named; texturesLost has already
        // invalidated them all.
        out.kind = Event::Kind::Expose;
        out.form = &windows_.front()->form();
        return true;
    case SDL_QUIT:
        out.kind = Event::Kind::Quit;
        return true;
    default:
        return false;
    }
}

}
