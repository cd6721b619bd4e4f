#include "X11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace plat {

namespace {

XErrorHandler xlibHandler = nullptr;  // Xlib's own: prints the error and ends the program

int filterErrors(Display* display, XErrorEvent* error)
{
    if (error->request_code == X_SendEvent && error->error_code == BadWindow)
        return 0;  // a wake-up for a window that has gone meanwhile
    return xlibHandler ? xlibHandler(display, error) : 0;
}

}

void letLateWakeUpsPass()
{
    if (xlibHandler)
        return;
    xlibHandler = XSetErrorHandler(filterErrors);
}

}
