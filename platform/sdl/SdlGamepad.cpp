/*
 * Opens each controller SDL announces, keeps one Pad per instance id, and turns buttons and the
 * left stick into key and text events. The loop waits until nextReadNs, calls read so that SDL
 * queues what changed, then hands the queued events to translate. Pads are opened and closed there
 * even without a target form, so device events must reach it at all times.
 */
#include "SdlGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace plat {

SdlGamepad::SdlGamepad() { live_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlGamepad::~SdlGamepad()
{
    // The controllers are closed while the subsystem still runs; it is quit only if its start
    // succeeded, as SDL counts both.
    for (const Pad& p : pads_)
        SDL_GameControllerClose(p.controller);
    if (live_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int64_t SdlGamepad::nextReadNs() const
{
    if (!live_)
        return -1;
    // After a read at 5 s the next is due at 6 s without a pad, at 5.008 s with one.
    return lastReadNs_ + (pads_.empty() ? kPlugLookNs : kPadReadNs);
}

void SdlGamepad::read(int64_t nowNs)
{
    lastReadNs_ = nowNs;
    if (live_)
        SDL_GameControllerUpdate();
}

// The stick's direction is the axis pushed further; a new direction is one key press. The stick
// is followed by its events, not read, so that each of its moves counts in its turn.
bool SdlGamepad::stickMoved(Pad& pad, Key& out) const
{
    const int x = pad.stickX, y = pad.stickY;
    Key now = Key::Other;
    // A stick at (-12000, 9000) gives Left; moved to (-12000, -15000) it gives Up, a second press.
    // Ties go to the horizontal axis. Back inside the dead zone Other is stored, so the same push
    // counts again.
    if (std::max(std::abs(x), std::abs(y)) >= kDeadZone)
        now = std::abs(x) >= std::abs(y) ? (x < 0 ? Key::Left : Key::Right) : (y < 0 ? Key::Up : Key::Down);
    const bool turned = now != pad.stick && now != Key::Other;
    pad.stick = now;
    out = now;
    return turned;
}

bool SdlGamepad::translate(const SDL_Event& e, Form* target, Event& out)
{
    out = Event{};
    out.form = target;
    auto padOf = [this](int32_t id) {
        return std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    };
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // Here which is a device index; in the other controller events it is the instance id,
        // hence the lookup below.
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c)
            return false;
        const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        if (padOf(id) != pads_.end()) {
            SDL_GameControllerClose(c);  // SDL counts the openings: the pad stays open once
            return false;
        }
        pads_.push_back({c, id});
        return false;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        const auto pad = padOf(e.cdevice.which);
        if (pad == pads_.end())
            return false;
        SDL_GameControllerClose(pad->controller);
        pads_.erase(pad);
        out.kind = Event::Kind::Deactivate;
        return target != nullptr;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
        if (padOf(e.cbutton.which) == pads_.end())
            return false;
        out.kind = Event::Kind::KeyDown;
        switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out.key = Key::Left; break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out.key = Key::Right; break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out.key = Key::Up; break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out.key = Key::Down; break;
        case SDL_CONTROLLER_BUTTON_START: out.key = Key::Start; break;
        case SDL_CONTROLLER_BUTTON_A:
            out.kind = Event::Kind::Text;
            out.text = "e";
            break;
        case SDL_CONTROLLER_BUTTON_X:
            out.kind = Event::Kind::Text;
            out.text = "f";
            break;
        default: return false;
        }
        return target != nullptr;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const auto pad = padOf(e.caxis.which);
        if (pad == pads_.end() || (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY))
            return false;
        (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? pad->stickX : pad->stickY) = e.caxis.value;
        out.kind = Event::Kind::KeyDown;
        // stickMoved runs first so that the stored direction stays current even with no form to
        // receive the key.
        return stickMoved(*pad, out.key) && target != nullptr;
    }
    default:
        return false;
    }
}

}
