#pragma once
#include <SDL_ttf.h>

#include "platform/Font.h"

// The font of the game panel's labels (the level clock's among them): the chancery at 25
// pixels, emboldened.
inline plat::Font panelFont(plat::Color color) { return {"Monotype Corsiva", 25, true, true, color}; }

// The font renderer's own face for a font, opened as the canvas opens it; null when it cannot be.
// The font renderer must have been started.
inline TTF_Font* openFontRendererFace(const plat::Font& font)
{
    TTF_Font* ttf = TTF_OpenFont(plat::resolveFontFile(font.family, font.italic).c_str(), font.height);
    if (ttf)
        TTF_SetFontStyle(ttf, font.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    return ttf;
}
