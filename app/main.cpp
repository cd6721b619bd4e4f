#include <cstdio>
#include <exception>

#include <memory>

#include "Program.h"
#include "platform/Application.h"
#include "platform/sdl/SdlBackend.h"

int main()
{
    try {
        plat::Application app(std::make_unique<plat::SdlBackend>());
        app.Initialize();
        createWindows(app);
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lovec: %s\n", e.what());
        return 1;
    }
    return 0;
}
