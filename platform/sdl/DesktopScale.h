#pragma once

namespace plat {

// The desktop's own whole scale factor for the running video driver: on X11 the resource Xft.dpi
// divided by 96, rounded down; else GDK_SCALE. 0 when neither tells.
int desktopScale(const char* videoDriver);

}
