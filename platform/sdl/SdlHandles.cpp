/*
 * Frees each SDL object with the call SDL pairs with its type; unique_ptr skips it for null.
 */
#include "SdlHandles.h"

#include <SDL.h>

namespace plat {

void SdlRelease::operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
void SdlRelease::operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
void SdlRelease::operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
void SdlRelease::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

}
