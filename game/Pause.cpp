#include "game/Unit1.h"

#include "game/Meadow.h"
#include "platform/Application.h"

// The pause, the arrow keys and the pad's Start are the game's own additions: a game that never
// uses them runs as it always did.

namespace {

// The letter each arrow key stands for: an arrow steers as its letter does, whatever sent it.
char32_t letterOf(plat::Key key)
{
    switch (key) {
    case plat::Key::Left: return U'A';
    case plat::Key::Right: return U'D';
    case plat::Key::Up: return U'W';
    case plat::Key::Down: return U'S';
    default: return 0;
    }
}

}

void TForm1::FormKeyDown(plat::Key key)
{
    if (char32_t letter = letterOf(key)) {
        FormKeyPress(letter);
        return;
    }
    if (key == plat::Key::Pause)
        togglePause();
    // Start starts a level where the start button may, and otherwise pauses or resumes one.
    if (key == plat::Key::Start && !SpeedButton1->Click())
        togglePause();
}

void TForm1::FormMouseDown(int x, int y)
{
    if (paused && plat::Rect{0, 0, meadow::width, meadow::height}.contains(x, y))
        togglePause();
}

// A window left or minimised, or a pad unplugged, stops the level; nothing resumes it by itself.
void TForm1::FormDeactivate()
{
    if (!paused)
        togglePause();
}

void TForm1::togglePause()
{
    // Only a running level pauses: the level clock runs exactly while one does.
    if (!paused && !CasT->Enabled)
        return;
    paused = !paused;
    if (paused)
        application().holdTimers();
    else
        application().releaseTimers();
    showPauseCaption(paused);
}

void TForm1::showPauseCaption(bool shown)
{
    // Made at the first pause, so that a game that never pauses has the window it always had.
    if (!PauzaL) {
        if (!shown)
            return;
        PauzaL = add<Label>("PauzaL");
        PauzaL->Font = plat::Font{"Monotype Corsiva", 60, true, true, plat::clMaroon};
        PauzaL->Caption = "Pauza";
        PauzaL->Left = (meadow::width - PauzaL->Width) / 2;
        PauzaL->Top = (meadow::height - PauzaL->Height) / 2;
    }
    PauzaL->Visible = shown;
}
