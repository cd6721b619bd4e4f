#pragma once

namespace plat {
class Application;
}
class TForm1;
class TForm2;

struct Windows {
    TForm1* Form1;
    TForm2* Form2;
};

// The program's start after the application is initialised: the game window (the main window,
// running its FormCreate), then the results window, hidden, which shows the game's finished games.
Windows createWindows(plat::Application& app);
