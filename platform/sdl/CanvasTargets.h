#pragma once
#include <SDL.h>

#include <memory>

#include "../Canvas.h"

namespace plat {

class TextService;

// Whether a canvas can write a surface's pixels itself: 8-bit channels in 4 bytes a pixel.
bool drawsDirectlyOn(const SDL_Surface& surface);
// A canvas that writes a surface's pixels itself; the surface must be one drawsDirectlyOn accepts.
std::unique_ptr<Canvas> canvasOn(SDL_Surface* surface, TextService& texts);
// A canvas that draws through a renderer.
std::unique_ptr<Canvas> canvasThrough(SDL_Renderer* renderer, TextService& texts);

}
