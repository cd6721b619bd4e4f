#pragma once
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace plat {

// Each SDL object is held by one of these, which gives it back to SDL when it goes.
struct SdlRelease {
    void operator()(SDL_Window* w) const;
    void operator()(SDL_Renderer* r) const;
    void operator()(SDL_Texture* t) const;
    void operator()(SDL_Surface* s) const;
};

template <class T>
using SdlHandle = std::unique_ptr<T, SdlRelease>;

}
