#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "../TabularTexts.h"
#include "../TextService.h"
#include "Owned.h"

namespace plat {

// The text service's side that canvases draw with: the font renderer's faces and renderings.
struct TextService::Impl {
    Impl();
    ~Impl();

    // The face of a font, opened at its first use; raises EFontError where it cannot be. A window
    // draws with a handful of fonts, asked for at every measure and draw of a clock's caption:
    // they are found by the font's own fields before its file is looked up, the one asked for
    // last first, here where the callers can take it in.
    TTF_Font* face(const Font& font)
    {
        if (lastOpened < opened.size() && sameFace(opened[lastOpened].font, font))
            return opened[lastOpened].ttf;
        return otherFace(font);
    }
    static bool sameFace(const Font& a, const Font& b)
    {
        return a.height == b.height && a.bold == b.bold && a.italic == b.italic && a.family == b.family;
    }
    // A text rendered in a colour: the digits of a clock or a counter from their slots once these
    // are known, any other text by the font renderer. Null where there is nothing to render.
    SurfaceHandle render(const std::string& utf8, const Font& font, Color color);
    // The rendering made ahead for this draw, now the caller's; null where none waits.
    SurfaceHandle takeWaiting(const std::string& utf8, const Font& font, Color color);
    // The coverage of a text made from its slots, in its columns [from, to) (see TabularTexts).
    const uint8_t* composed(const std::string& utf8, const Font& font, int& width, int& height, int& from, int& to);

    void measure(const std::string& utf8, const Font& font, int& width, int& height, bool toDraw);

    // A canvas draws with the service while it lives, at its device scale; renderings are made
    // ahead only then, at the sizes the canvases draw.
    void canvasMade(int scale);
    void canvasGone(int scale);
    // The font as a canvas at this device scale draws it, into out (whose room is kept).
    static const Font& atScale(const Font& font, int scale, Font& out)
    {
        if (scale == 1)
            return font;
        out = font;
        out.height = font.height * scale;
        return out;
    }

    int canvases = 0;
    // The device scales the canvases draw at, with how many canvases draw at each.
    std::vector<std::pair<int, int>> scales;
    Font scaled;  // a font at a device's size, as measuring asks for one
    // The bytes of text asked for by measure, one more for each call (read through TextSeam).
    size_t measuredBytes = 0;

    // One face per (file, size, bold), read from one mapping of its file.
    struct Opened {
        Font font;
        TTF_Font* ttf;
    };
    struct Mapping {
        void* data = nullptr;
        size_t size = 0;
    };
    bool started = false;
    std::map<std::string, Mapping> files;
    std::map<std::tuple<std::string, int, bool>, FontHandle> faces;
    std::vector<Opened> opened;
    size_t lastOpened = 0;  // the one asked for last

    // Sizes measured, per font and text.
    struct SizesInFont {
        Font font;
        std::unordered_map<std::string, std::pair<int, int>> sizes;
    };
    std::vector<SizesInFont> sizes;

    // Renderings made when their texts were measured, waiting for their draws: the latest few.
    std::vector<std::pair<std::string, SurfaceHandle>> waiting;

    TabularTexts tabular;

private:
    // A face other than the one asked for last.
    TTF_Font* otherFace(const Font& font);
    TTF_Font* open(const Font& font);
    Mapping mapped(const std::string& file);
    std::unordered_map<std::string, std::pair<int, int>>& sizesIn(const Font& font);
    void remember(std::unordered_map<std::string, std::pair<int, int>>& in, const std::string& utf8, int width, int height);
};

// The key of a text in a font and a colour, written into key: as a canvas keeps its renderings
// and the service those made ahead.
void writeDrawKey(std::string& key, const std::string& utf8, const Font& font, Color color);

}
