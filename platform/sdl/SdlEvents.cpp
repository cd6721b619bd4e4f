#include "SdlEvents.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "../Form.h"
#include "SdlWindow.h"
#include "WaylandPixels.h"
#include "X11Handles.h"

namespace plat {

namespace {

// The edit box's chords as platform edit boxes take them: Ctrl with C, X, V, Z or A (by the
// layout's letters), Ctrl+Insert, Shift+Insert and Shift+Delete.
Key chordFor(const SDL_Keysym& key)
{
    const bool ctrl = (key.mod & KMOD_CTRL) != 0 && (key.mod & KMOD_ALT) == 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    switch (key.sym) {
    case SDLK_c: return ctrl ? Key::Copy : Key::Other;
    case SDLK_x: return ctrl ? Key::Cut : Key::Other;
    case SDLK_v: return ctrl ? Key::Paste : Key::Other;
    case SDLK_z: return ctrl ? Key::Undo : Key::Other;
    case SDLK_a: return ctrl ? Key::SelectAll : Key::Other;
    case SDLK_INSERT: return ctrl ? Key::Copy : shift ? Key::Paste : Key::Other;
    case SDLK_DELETE: return shift && !ctrl ? Key::Cut : Key::Other;
    default: return Key::Other;
    }
}

Key keyFor(const SDL_Keysym& key)
{
    if (const Key chord = chordFor(key); chord != Key::Other)
        return chord;
    switch (key.sym) {
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_PAUSE: return Key::Pause;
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
        w->toClient(out.x, out.y);
        return true;
    }
    case SDL_TEXTINPUT: {
        SdlWindow* w = window(e.text.windowID);
        if (!w || w->swallowText())
            return false;
        out.kind = Event::Kind::Text;
        out.form = &w->form();
        out.text = e.text.text;
        return true;
    }
    case SDL_KEYUP:
        if (SdlWindow* w = window(e.key.windowID))
            w->dropsKey(e.key.keysym.scancode, false);
        return false;
    case SDL_KEYDOWN: {
        if (SdlWindow* w = window(e.key.windowID); w && w->dropsKey(e.key.keysym.scancode, true))
            return false;  // held since before the window had the keyboard, and its repeat
        if (e.key.keysym.sym == SDLK_F11) {
            if (SdlWindow* w = window(e.key.windowID); w && !e.key.repeat)
                w->toggleFullscreen();
            return false;
        }
        const Key k = keyFor(e.key.keysym);
        if (k == Key::Other)
            return false;  // typed characters come as text input
        if (k == Key::Pause && e.key.repeat)
            return false;  // a held Pause key pauses once, not on and off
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
            w->resized(e.window.data1, e.window.data2);
            out.kind = Event::Kind::Expose;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = Event::Kind::Deactivate;
            return true;
        case SDL_WINDOWEVENT_MOVED:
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
        out.kind = Event::Kind::Expose;
        out.form = &windows_.front()->form();
        return true;
    case SDL_SYSWMEVENT: {
        // Destroyed by another client: the form is closed as through its frame, and the window
        // is never touched again.
        const unsigned long gone = e.syswm.msg ? X11Handles::destroyedWindow(*e.syswm.msg) : 0;
        for (SdlWindow* w : windows_)
            if (gone && w->created() && X11Handles::of(w->sdlWindow()).window == gone) {
                w->lost();
                out.kind = Event::Kind::CloseRequest;
                out.form = &w->form();
                return true;
            }
        return false;
    }
    case SDL_QUIT:
        // SDL says so when the compositor has gone: no window can show any more, and ending here,
        // between two handlers, tears nothing.
        for (SdlWindow* w : windows_)
            if (waylandConnectionLost(w->sdlWindow())) {
                std::fprintf(stderr, "%s: the connection to the Wayland display %s was lost\n", program_invocation_short_name,
                             std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "");
                std::_Exit(1);
            }
        out.kind = Event::Kind::Quit;
        return true;
    default:
        return false;
    }
}

}
