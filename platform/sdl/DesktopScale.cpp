#include "DesktopScale.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "X11Handles.h"

namespace plat {

namespace {

constexpr double kBaseDpi = 96.0;  // the resolution desktops count as scale 1

// Xft.dpi from the X server's resources (as xrdb loads them), as Xlib read them when it opened
// the connection; 0 when it is not set.
double xftDpi(Display* display)
{
    double dpi = 0;
    if (const char* resources = XResourceManagerString(display)) {
        const std::string all(resources);
        size_t at = 0;
        while (at < all.size()) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos)
                end = all.size();
            const std::string line = all.substr(at, end - at);
            if (line.rfind("Xft.dpi:", 0) == 0)
                dpi = std::atof(line.c_str() + 8);
            at = end + 1;
        }
    }
    return dpi;
}

}

int desktopScale(SDL_Window* window)
{
    if (_XDisplay* display = X11Handles::of(window).display) {
        const double dpi = xftDpi(display);
        if (dpi >= kBaseDpi)
            return static_cast<int>(dpi / kBaseDpi);
    }
    if (const char* gdk = std::getenv("GDK_SCALE")) {
        const int scale = std::atoi(gdk);
        if (scale > 0)
            return scale;
    }
    return 0;
}

}
