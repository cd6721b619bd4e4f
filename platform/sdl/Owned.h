#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace plat {

// Owning handles of the window library's objects: each is destroyed by its own library call when
// its handle goes, and never by hand.
template <class T, void (*Destroy)(T*)>
struct Destroyer {
    void operator()(T* object) const { Destroy(object); }
};

using SurfaceHandle = std::unique_ptr<SDL_Surface, Destroyer<SDL_Surface, SDL_FreeSurface>>;
using TextureHandle = std::unique_ptr<SDL_Texture, Destroyer<SDL_Texture, SDL_DestroyTexture>>;
using RendererHandle = std::unique_ptr<SDL_Renderer, Destroyer<SDL_Renderer, SDL_DestroyRenderer>>;
using FontHandle = std::unique_ptr<TTF_Font, Destroyer<TTF_Font, TTF_CloseFont>>;

}
