#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <memory>

#include "Program.h"
#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"
#include "results/DataHome.h"

// lovec [--data-home]: with --data-home (the desktop menu's start) the game plays in the player's
// own data folder, which it makes first; otherwise in the current directory.
int main(int argc, char** argv)
{
    const bool dataHome = argc > 1 && std::strcmp(argv[1], "--data-home") == 0;
    try {
        plat::Application app(std::make_unique<plat::SdlBackend>());
        app.Initialize();
        if (dataHome && !startInDataHome(app, std::getenv("XDG_DATA_HOME"), std::getenv("HOME")))
            return 1;
        createWindows(app);
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lovec: %s\n", e.what());
        return 1;
    }
    return 0;
}
