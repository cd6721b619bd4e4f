#pragma once
#include <span>
#include <variant>

#include "game/Unit1.h"

// The stored design layout of the game window: every component in creation order with the
// properties it is created with. TForm1's constructor builds the form from it; FormCreate then
// corrects sizes and places.
namespace window_description {

enum class FontRole {
    None,     // timers and pictures
    Display,  // the panel's chancery labels, 25 px
    Quiver,   // SipyL, 27 px
    Window,   // the window's default font
};

using ImageField = plat::Image* TForm1::*;
using LabelField = plat::Label* TForm1::*;
using ButtonField = plat::SpeedButton* TForm1::*;
using TimerField = plat::Timer* TForm1::*;
using Handler = void (TForm1::*)();

struct Entry {
    // The member the created component is bound to; its alternative is the component's kind.
    std::variant<ImageField, LabelField, ButtonField, TimerField> field;
    const char* name;
    int left = 0, top = 0, width = 0, height = 0;  // controls; a label's size follows its caption
    bool visible = true;   // controls
    bool enabled = true;   // buttons and timers
    const char* caption = nullptr;
    FontRole font = FontRole::None;
    const char* picture = nullptr;  // asset file name: a picture's bitmap or a button's glyph
    bool transparent = false;
    int interval = 0;  // timers; 0 leaves the toolkit's default of 1000 ms
    Handler handler = nullptr;  // a button's click or a timer's tick
};

struct WindowEntry {
    const char* caption;
    int left, top;
    int clientWidth, clientHeight;  // design client size; FormCreate sets the final one
};

const WindowEntry& window();
std::span<const Entry> components();

// The fonts the roles stand for.
plat::Font font(FontRole role, const plat::Font& windowFont);

}
