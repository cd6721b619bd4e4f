/*
 * Attaches a virtual joystick to SDL and sets its button and axis states from code; SDL's joystick
 * subsystem must be running first.
 */
#pragma once
#include <SDL.h>

// A virtual pad with SDL's standard layout: its buttons and axes are SDL's game-controller ones.
class VirtualPad {
public:
    VirtualPad()
    {
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualPad() { unplug(); }

    void press(SDL_GameControllerButton b) { SDL_JoystickSetVirtualButton(joystick_, b, SDL_PRESSED); }
    void release(SDL_GameControllerButton b) { SDL_JoystickSetVirtualButton(joystick_, b, SDL_RELEASED); }
    // The cast narrows value to 16 bits, so it must lie within -32768 to 32767.
    void axis(SDL_GameControllerAxis a, int value) { SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(value)); }
    void stick(int x, int y)
    {
        axis(SDL_CONTROLLER_AXIS_LEFTX, x);
        axis(SDL_CONTROLLER_AXIS_LEFTY, y);
    }
    // Clearing joystick_ makes a repeated call do nothing, such as the destructor's after an
    // explicit unplug.
    void unplug()
    {
        if (!joystick_)
            return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};
