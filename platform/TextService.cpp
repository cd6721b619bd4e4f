#include "TextService.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

#include "Errors.h"
#include "sdl/TextFaces.h"

namespace plat {

namespace {

constexpr size_t kMostSizesInFont = 4096;
constexpr size_t kWaitingKept = 24;  // room for a second of the level clock rendered ahead

SDL_Color sdlColor(Color c) { return SDL_Color{c.r, c.g, c.b, 255}; }

// The coverage of the font renderer's rendering in white; false where it is not its ARGB words.
bool renderCoverage(TabularTexts::Face face, const std::string& utf8, Coverage& out)
{
    auto* ttf = static_cast<TTF_Font*>(const_cast<void*>(face));
    const SurfaceHandle s(TTF_RenderUTF8_Blended(ttf, utf8.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    out.width = s->w;
    out.height = s->h;
    out.alpha.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            out.alpha[static_cast<size_t>(y) * s->w + x] = static_cast<uint8_t>(row[x] >> 24);
    }
    return true;
}

bool measureText(TabularTexts::Face face, const std::string& utf8, int& width, int& height)
{
    return TTF_SizeUTF8(static_cast<TTF_Font*>(const_cast<void*>(face)), utf8.c_str(), &width, &height) == 0;
}

}

void writeDrawKey(std::string& key, const std::string& utf8, const Font& font, Color color)
{
    key.assign(utf8);
    key += '\0';
    key += font.family;
    key += '\0';
    key += std::to_string(font.height);
    key += font.bold ? 'b' : '-';
    key += font.italic ? 'i' : '-';
    key += static_cast<char>(color.r);
    key += static_cast<char>(color.g);
    key += static_cast<char>(color.b);
}

TextService::Impl::Impl() : tabular(renderCoverage, measureText) {}

TextService::Impl::~Impl()
{
    // What the font renderer made goes before it stops, and the faces before their files' bytes.
    waiting.clear();
    opened.clear();
    faces.clear();
    if (started)
        TTF_Quit();
    for (auto& [file, bytes] : files)
        munmap(bytes.data, bytes.size);
}

TTF_Font* TextService::Impl::otherFace(const Font& font)
{
    for (size_t i = 0; i < opened.size(); ++i)
        if (sameFace(opened[i].font, font)) {
            lastOpened = i;
            return opened[i].ttf;
        }
    TTF_Font* ttf = open(font);
    opened.push_back({font, ttf});
    lastOpened = opened.size() - 1;
    return ttf;
}

TTF_Font* TextService::Impl::open(const Font& font)
{
    if (!started) {
        if (TTF_Init() != 0)
            throw EFontError(std::string("The font renderer cannot start: ") + TTF_GetError());
        started = true;
    }
    const std::string file = resolveFontFile(font.family, font.italic);
    // The character height is the em size in pixels: at 72 dpi the point size is the pixel size.
    const int size = std::max(1, font.height);
    auto key = std::make_tuple(file, size, font.bold);
    if (auto it = faces.find(key); it != faces.end())
        return it->second.get();
    // Each size is a face of its own, read from the one mapping of the file: the font library
    // reads a file through thousands of small seeks and reads, once for every size.
    const Mapping bytes = mapped(file);
    SDL_RWops* rw = bytes.data ? SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size)) : nullptr;
    FontHandle ttf(rw ? TTF_OpenFontRW(rw, 1, size) : TTF_OpenFont(file.c_str(), size));
    if (!ttf)
        throw EFontError("Font \"" + font.family + "\" (" + file + ") cannot be opened: " + TTF_GetError());
    // The chancery has no bold face: bold is drawn by emboldening, for every family alike.
    TTF_SetFontStyle(ttf.get(), font.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    return faces.emplace(key, std::move(ttf)).first->second.get();
}

// The file mapped for reading, or no bytes when it cannot be (then it is opened by name, and that
// reports what is wrong).
TextService::Impl::Mapping TextService::Impl::mapped(const std::string& file)
{
    if (auto it = files.find(file); it != files.end())
        return it->second;
    Mapping bytes;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < INT32_MAX) {
        void* data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED)
            bytes = {data, static_cast<size_t>(st.st_size)};
    }
    if (fd >= 0)
        close(fd);
    if (bytes.data)
        files.emplace(file, bytes);
    return bytes;
}

const uint8_t* TextService::Impl::composed(const std::string& utf8, const Font& font, int& width, int& height, int& from,
                                           int& to)
{
    return tabular.coverage(face(font), utf8, width, height, from, to);
}

SurfaceHandle TextService::Impl::render(const std::string& utf8, const Font& font, Color color)
{
    if (utf8.empty())
        return nullptr;
    int width = 0, height = 0, from = 0, to = INT32_MAX;
    if (const uint8_t* alpha = composed(utf8, font, width, height, from, to)) {
        SurfaceHandle s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!s)
            return nullptr;
        // Every pixel has the colour, as the font renderer's have; the coverage is its alpha.
        const uint32_t rgb = static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 | color.b;
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
            for (int x = 0; x < width; ++x)
                row[x] = rgb | static_cast<uint32_t>(alpha[static_cast<size_t>(y) * width + x]) << 24;
        }
        return s;
    }
    return SurfaceHandle(TTF_RenderUTF8_Blended(face(font), utf8.c_str(), sdlColor(color)));
}

SurfaceHandle TextService::Impl::takeWaiting(const std::string& utf8, const Font& font, Color color)
{
    if (waiting.empty())
        return nullptr;
    std::string key;
    writeDrawKey(key, utf8, font, color);
    for (auto it = waiting.begin(); it != waiting.end(); ++it)
        if (it->first == key) {
            SurfaceHandle surface = std::move(it->second);
            waiting.erase(it);
            return surface;
        }
    return nullptr;
}

// Shaping text is dear and labels are measured at every caption change, while the same few hundred
// texts come back: sizes are kept per font and text, looked up without building a key (a window
// uses only a handful of fonts).
std::unordered_map<std::string, std::pair<int, int>>& TextService::Impl::sizesIn(const Font& font)
{
    auto inFont = std::find_if(sizes.begin(), sizes.end(), [&](const SizesInFont& f) { return sameFace(f.font, font); });
    if (inFont == sizes.end()) {
        sizes.push_back({font, {}});
        inFont = sizes.end() - 1;
    }
    return inFont->sizes;
}

void TextService::Impl::remember(std::unordered_map<std::string, std::pair<int, int>>& in, const std::string& utf8,
                                 int width, int height)
{
    if (in.size() >= kMostSizesInFont)
        in.clear();
    in.emplace(utf8, std::make_pair(width, height));
}

void TextService::Impl::measure(const std::string& utf8, const Font& font, int& width, int& height, bool toDraw)
{
    auto& known = sizesIn(font);
    if (auto it = known.find(utf8); it != known.end()) {
        width = it->second.first;
        height = it->second.second;
        return;
    }
    // A text made from its slots is measured from them, and made again as it is drawn.
    TTF_Font* ttf = face(font);
    if (tabular.measure(ttf, utf8, width, height)) {
        remember(known, utf8, width, height);
        return;
    }
    // A text about to be drawn is rendered now, at each size the canvases draw it, and a rendering
    // at the client's size is exactly as large as the text measures: the font renderer sizes it
    // so. The few latest wait; one never drawn is let go.
    if (toDraw && canvases > 0 && !utf8.empty()) {
        bool sized = false;
        for (const auto& [scale, count] : scales) {
            const Font& drawn = atScale(font, scale, scaled);
            SurfaceHandle surface = render(utf8, drawn, font.color);
            if (!surface)
                continue;
            if (scale == 1) {
                width = surface->w;
                height = surface->h;
                sized = true;
            }
            if (waiting.size() >= kWaitingKept)
                waiting.erase(waiting.begin());
            std::string key;
            writeDrawKey(key, utf8, drawn, font.color);
            waiting.emplace_back(std::move(key), std::move(surface));
        }
        if (sized) {
            remember(known, utf8, width, height);
            return;
        }
    }
    width = 0;
    height = TTF_FontHeight(ttf);
    if (!utf8.empty())
        TTF_SizeUTF8(ttf, utf8.c_str(), &width, &height);
    remember(known, utf8, width, height);
}

void TextService::Impl::canvasMade(int scale)
{
    ++canvases;
    auto at = std::find_if(scales.begin(), scales.end(), [&](const auto& s) { return s.first == scale; });
    if (at == scales.end())
        scales.emplace_back(scale, 1);
    else
        ++at->second;
}

void TextService::Impl::canvasGone(int scale)
{
    --canvases;
    auto at = std::find_if(scales.begin(), scales.end(), [&](const auto& s) { return s.first == scale; });
    if (at != scales.end() && --at->second == 0)
        scales.erase(at);
}

TextService::TextService() : impl_(std::make_unique<Impl>()) {}

TextService::~TextService() = default;

void TextService::measure(const std::string& utf8, const Font& font, int& width, int& height)
{
    impl_->measuredBytes += utf8.size() + 1;  // a call counts, however short its text
    impl_->measure(utf8, font, width, height, false);
}

void TextService::measureToDraw(const std::string& utf8, const Font& font, int& width, int& height)
{
    impl_->measure(utf8, font, width, height, true);
}

bool TextService::changedColumns(const std::string& was, const std::string& now, const Font& font, CaptionKept& kept,
                                 TabularTexts::Change& change)
{
    Impl& t = *impl_;
    if (!kept.face)
        kept.face = t.face(font);
    if (!t.tabular.changedColumns(kept.face, was, now, kept.text, change))
        return false;
    // Drawn at the client's size alone (or not drawn yet), those are the columns.
    return t.scales.empty() || (t.scales.size() == 1 && t.scales.front().first == 1) ||
           scaledColumns(was, now, font, kept.face, change);
}

bool TextService::scaledColumns(const std::string& was, const std::string& now, const Font& font, const void* face,
                                TabularTexts::Change& change)
{
    Impl& t = *impl_;
    const bool drawnAtClientSize = std::any_of(t.scales.begin(), t.scales.end(), [](const auto& s) { return s.first == 1; });
    if (!drawnAtClientSize) {
        // Its slots at the client's size are never drawn, so they tell no columns: those are the
        // drawn sizes', with those the caption gains or loses at its end.
        int wasWidth = 0, wasHeight = 0;
        if (!t.tabular.measure(face, was, wasWidth, wasHeight))
            return false;
        change.left = std::min(wasWidth, change.width);
        change.right = std::max(wasWidth, change.width);
    }
    // Drawn larger, the digits' slots lie a pixel or two off the client's slots scaled: what they
    // change is painted again, in whole client pixels.
    for (const auto& [scale, count] : t.scales) {
        if (scale == 1)
            continue;
        TabularTexts::Change scaled;
        if (!t.tabular.changedColumns(t.face(Impl::atScale(font, scale, t.scaled)), was, now, scaled))
            return false;
        if (scaled.left >= scaled.right)
            continue;
        const int from = scaled.left / scale, to = (scaled.right + scale - 1) / scale;
        const bool none = change.left >= change.right;
        change.left = none ? from : std::min(change.left, from);
        change.right = none ? to : std::max(change.right, to);
    }
    return true;
}

}
