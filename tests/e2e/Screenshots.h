#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/Picture.h"
#include "platform/Types.h"

// Reading the game's screenshots (client pixels of the logical frame).

// Where a sprite is drawn on the meadow: of its non-key pixels that fall on the meadow (at least
// half of them: it may stand across an edge), all but a tenth match (another sprite may lie over
// part of it). With near, places around it are tried first.
std::optional<std::pair<int, int>> findSprite(const plat::RgbImage& shot, const plat::Picture& sprite,
                                              std::optional<std::pair<int, int>> near = std::nullopt);

constexpr plat::Color kMeadow{205, 223, 164};
constexpr plat::Color kMaroon{128, 0, 0};

size_t countNear(const plat::RgbImage& shot, plat::Rect r, plat::Color c, int tolerance);
bool sameRegion(const plat::RgbImage& a, const plat::RgbImage& b, plat::Rect r);
plat::RgbImage crop(const plat::RgbImage& shot, plat::Rect r);
// Every factor x factor block of one colour, each becoming one pixel; empty when a block is not
// of one colour.
plat::RgbImage shrinkBlocks(const plat::RgbImage& shot, int factor);
// The top-left pixel of every factor x factor block: the pictures of a shot at that factor at
// their own size (its texts, drawn at the larger size, come out as no text is drawn).
plat::RgbImage blockCorners(const plat::RgbImage& shot, int factor);

// Where the frame shows in the shot, each of its pixels as a factor x factor block, judged by its
// part `part` (all of it when empty: something may cover the rest): the frame's top-left corner,
// or none.
std::optional<std::pair<int, int>> findFrame(const plat::RgbImage& shot, const plat::RgbImage& frame, int factor = 1,
                                             plat::Rect part = {});

// Keeps a screenshot among the test run's artefacts, as a BMP file of that name.
void saveShot(const plat::RgbImage& shot, const std::string& name);
// Whether the shot shows the start screen: the meadow and the maroon texts of the right panel.
bool startScreenDrawn(const plat::RgbImage& shot);
