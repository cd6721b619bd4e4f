#pragma once

namespace plat {

// Xlib ends the program on any X error unless told otherwise. A window may go at any moment from
// outside (another client destroys it) and a wake-up SDL sends to one of its windows may reach the
// server just after that window has gone: the errors of requests on a window or drawable that is
// no more pass, and the backend learns from the window's destruction what became of it. Every
// other X error ends the program as before. A lost connection ends it with one line naming the
// display. Call it before the video subsystem starts.
void handleX11Errors();

}
