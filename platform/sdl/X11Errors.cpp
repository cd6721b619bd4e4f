#include "X11Errors.h"

#include <X11/Xlib.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {

XErrorHandler xlibHandler = nullptr;  // Xlib's own: prints the error and ends the program

int filterErrors(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;  // a request on a window that has gone meanwhile
    return xlibHandler ? xlibHandler(display, error) : 0;
}

int connectionLost(Display* display)
{
    // Xlib cannot go on after this; the results table is written whole or not at all, so ending
    // here tears nothing.
    std::fprintf(stderr, "%s: the connection to the X display %s was lost\n", program_invocation_short_name,
                 DisplayString(display));
    std::_Exit(1);
}

}

void handleX11Errors()
{
    if (xlibHandler)
        return;
    xlibHandler = XSetErrorHandler(filterErrors);
    XSetIOErrorHandler(connectionLost);
}

}
