#pragma once
#include <SDL.h>

#include <memory>

#include "../Canvas.h"

namespace plat {

class TextService;

// Whether a canvas can write a surface's pixels itself: 8-bit channels in 4 bytes a pixel.
bool drawsDirectlyOn(const SDL_Surface& surface);
// A canvas that writes a surface's pixels itself; the surface must be one drawsDirectlyOn accepts.
// At a device scale above 1 the surface has that many pixels each way for each client pixel: the
// canvas takes client coordinates and draws on all of the surface's pixels.
std::unique_ptr<Canvas> canvasOn(SDL_Surface* surface, TextService& texts, int scale = 1);
// A canvas that draws through a renderer, at a device scale as above.
std::unique_ptr<Canvas> canvasThrough(SDL_Renderer* renderer, TextService& texts, int scale = 1);

}
