#pragma once

namespace plat {

// SDL wakes its event wait with a message to one of the windows, sent over a connection of its own;
// one sent just before that window goes reaches the server after it, and Xlib would end the
// program for that error. This lets that one error pass; every other X error ends the program as
// before. Call it before the video subsystem starts.
void letLateWakeUpsPass();

}
