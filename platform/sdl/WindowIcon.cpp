/*
 * Hands the picture to the SDL backend; with any other backend nothing happens.
 */
#include "WindowIcon.h"

#include "../Application.h"
#include "SdlBackend.h"

namespace plat {

void setWindowIcon(Application& app, const Picture& picture)
{
    if (auto* sdl = dynamic_cast<SdlBackend*>(&app.backend()))
        sdl->setIcon(picture);
}

}
