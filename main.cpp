/*
 * Starts the application, creates its windows and runs the loop; an escaping std::exception gives
 * exit code 1.
 */
#include <cstdio>
#include <exception>

#include "Program.h"
#include "platform/Application.h"

int main()
{
    try {
        plat::Application app;
        app.Initialize();
        createWindows(app);
        app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lovec: %s\n", e.what());
        return 1;
    }
    return 0;
}
