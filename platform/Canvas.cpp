#include "Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "Errors.h"
#include "TabularTexts.h"

namespace plat {

namespace {

// Open fonts, one per (file, size, bold), kept for the whole program and closed at its exit with
// the font renderer, so that what the font libraries still hold then is theirs alone.
class OpenFonts {
public:
    ~OpenFonts()
    {
        for (auto& [key, ttf] : fonts_)
            TTF_CloseFont(ttf);
        if (started_)
            TTF_Quit();
        for (auto& [file, bytes] : files_)
            munmap(bytes.data, bytes.size);
    }

    TTF_Font* get(const Font& font)
    {
        // A window draws with a handful of fonts, asked for at every measure and draw of a clock's
        // caption: they are found by the font's own fields before its file is looked up.
        for (const Opened& o : opened_)
            if (o.height == font.height && o.bold == font.bold && o.italic == font.italic && o.family == font.family)
                return o.ttf;
        TTF_Font* ttf = openFace(font);
        opened_.push_back({font.family, font.height, font.bold, font.italic, ttf});
        return ttf;
    }

private:
    struct Opened {
        std::string family;
        int height;
        bool bold, italic;
        TTF_Font* ttf;
    };

    TTF_Font* openFace(const Font& font)
    {
        if (!started_) {
            if (TTF_Init() != 0)
                throw EFontError(std::string("The font renderer cannot start: ") + TTF_GetError());
            started_ = true;
        }
        const std::string file = resolveFontFile(font.family, font.italic);
        // The character height is the em size in pixels: at 72 dpi the point size is the pixel size.
        const int size = std::max(1, font.height);
        Key key{file, size, font.bold};
        if (auto it = fonts_.find(key); it != fonts_.end())
            return it->second;
        // Each size is a face of its own, read from the one mapping of the file: the font library
        // reads a file through thousands of small seeks and reads, once for every size.
        const Bytes bytes = mapped(file);
        SDL_RWops* rw = bytes.data ? SDL_RWFromConstMem(bytes.data, static_cast<int>(bytes.size)) : nullptr;
        TTF_Font* ttf = rw ? TTF_OpenFontRW(rw, 1, size) : TTF_OpenFont(file.c_str(), size);
        if (!ttf)
            throw EFontError("Font \"" + font.family + "\" (" + file + ") cannot be opened: " + TTF_GetError());
        // The chancery has no bold face: bold is drawn by emboldening, for every family alike.
        TTF_SetFontStyle(ttf, font.bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        fonts_.emplace(key, ttf);
        return ttf;
    }

    struct Bytes {
        void* data = nullptr;
        size_t size = 0;
    };

    // The file mapped for reading, or no bytes when it cannot be (then it is opened by name, and
    // that reports what is wrong).
    Bytes mapped(const std::string& file)
    {
        if (auto it = files_.find(file); it != files_.end())
            return it->second;
        Bytes bytes;
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size < INT32_MAX) {
            void* data = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data != MAP_FAILED)
                bytes = {data, static_cast<size_t>(st.st_size)};
        }
        if (fd >= 0)
            close(fd);
        if (bytes.data)
            files_.emplace(file, bytes);
        return bytes;
    }

    using Key = std::tuple<std::string, int, bool>;
    std::map<Key, TTF_Font*> fonts_;
    std::vector<Opened> opened_;
    std::map<std::string, Bytes> files_;
    bool started_ = false;
};

TTF_Font* ttfFor(const Font& font)
{
    static OpenFonts fonts;
    return fonts.get(font);
}

SDL_Color sdlColor(Color c) { return SDL_Color{c.r, c.g, c.b, 255}; }

TabularTexts& tabularTexts()
{
    static TabularTexts texts;
    return texts;
}

// A text rendered in a colour: a clock's or a counter's digits from their slots once these are
// known, any other text by the font renderer.
SDL_Surface* rendered(const std::string& utf8, const Font& font, Color color)
{
    TTF_Font* ttf = ttfFor(font);
    if (SDL_Surface* s = tabularTexts().render(ttf, utf8, sdlColor(color)))
        return s;
    return TTF_RenderUTF8_Blended(ttf, utf8.c_str(), sdlColor(color));
}

// A text in a font, as the caches know it, written into key.
void writeTextKey(std::string& key, const std::string& utf8, const Font& font)
{
    key.assign(utf8);
    key += '\0';
    key += font.family;
    key += '\0';
    key += std::to_string(font.height);
    key += font.bold ? 'b' : '-';
    key += font.italic ? 'i' : '-';
}

// The key of a text in a font and a colour, as drawText keeps its renderings.
void writeDrawKey(std::string& key, const std::string& utf8, const Font& font, Color color)
{
    writeTextKey(key, utf8, font);
    key += static_cast<char>(color.r);
    key += static_cast<char>(color.g);
    key += static_cast<char>(color.b);
}

std::string drawKey(const std::string& utf8, const Font& font, Color color)
{
    std::string key;
    writeDrawKey(key, utf8, font, color);
    return key;
}

// Texts rendered when they were measured, waiting for their draw: the few latest only, for a
// text measured and then never drawn (its label hidden, or changed again first) is let go.
class RenderedTexts {
public:
    ~RenderedTexts()
    {
        for (auto& [key, surface] : texts_)
            SDL_FreeSurface(surface);
    }

    void keep(std::string key, SDL_Surface* surface)
    {
        if (texts_.size() >= kKept) {
            SDL_FreeSurface(texts_.front().second);
            texts_.erase(texts_.begin());
        }
        texts_.emplace_back(std::move(key), surface);
    }

    bool has(const std::string& key) const
    {
        return std::any_of(texts_.begin(), texts_.end(), [&](const auto& t) { return t.first == key; });
    }

    // The rendering kept under that key, now the caller's; null when there is none.
    SDL_Surface* take(const std::string& key)
    {
        for (auto it = texts_.begin(); it != texts_.end(); ++it)
            if (it->first == key) {
                SDL_Surface* surface = it->second;
                texts_.erase(it);
                return surface;
            }
        return nullptr;
    }

private:
    static constexpr size_t kKept = 24;  // room for a second of the level clock rendered ahead
    std::vector<std::pair<std::string, SDL_Surface*>> texts_;
};

RenderedTexts& renderedTexts()
{
    static RenderedTexts texts;
    return texts;
}

// A picture in a surface's pixel format, with the runs of its non-key pixels when it is drawn
// transparent: drawing it is a row copy per run. Where the surface's format is the picture's own,
// the pixels are the picture's, not a copy.
struct SurfacePicture {
    struct Run {
        int start, length;
    };
    int width = 0, height = 0;
    const uint32_t* pixels = nullptr;
    std::shared_ptr<const Picture> source;  // owns the pixels, when they are the picture's
    std::vector<uint32_t> converted;        // owns them otherwise
    std::vector<Run> runs;                  // keyed only: the opaque runs, row by row
    std::vector<uint32_t> firstRunOfRow;    // keyed only: height + 1 entries into runs
};

// SDL_MapRGB for a format of 4 bytes a pixel (8 bits a channel, nothing lost), without a call per pixel.
inline uint32_t mapRgb(const SDL_PixelFormat* f, uint8_t r, uint8_t g, uint8_t b)
{
    return static_cast<uint32_t>(r) << f->Rshift | static_cast<uint32_t>(g) << f->Gshift |
           static_cast<uint32_t>(b) << f->Bshift | f->Amask;
}

// Whether a picture's 0xFFRRGGBB words are already pixels of the format: the top byte is its
// alpha (opaque) or unused.
bool takesPictureWords(const SDL_PixelFormat* f)
{
    return f->Rshift == 16 && f->Gshift == 8 && f->Bshift == 0 && (f->Amask == 0 || f->Amask == 0xFF000000u);
}

// A disabled glyph: the picture's lightness squeezed into pale greys.
uint8_t greyed(uint8_t r, uint8_t g, uint8_t b) { return static_cast<uint8_t>(128 + (r * 30 + g * 59 + b * 11) / 100 / 2); }

}

struct Canvas::Impl {
    struct Texture {
        SDL_Texture* texture = nullptr;  // renderer target
        SDL_Surface* surface = nullptr;  // surface target
        std::unique_ptr<SurfacePicture> picture;  // surface target, pictures
        int width = 0, height = 0;
        uint64_t lastUse = 0;
        bool passing = false;  // a text, drawn once so far, that came with a caption change
        void release()
        {
            if (texture)
                SDL_DestroyTexture(texture);
            if (surface)
                SDL_FreeSurface(surface);
        }
    };

    Rect client;
    Rect clip;
    bool clipEmpty = false;
    uint64_t uses = 0;
    // Pictures by (picture id, drawing mode); texts by text, font and colour.
    std::map<std::pair<uint64_t, int>, Texture> pictures;
    std::unordered_map<std::string, Texture> texts;
    std::string drawKey;  // the key of the text drawText draws
    // The passing texts, oldest first. A caption that changes often (the level clock's, ten
    // times a second) is never drawn again once it has changed: keeping only the last few lets
    // the next caption take the memory of one just let go, still in the cache, where keeping
    // hundreds of them had each new one fault in fresh pages.
    std::vector<std::string> passing;
    static constexpr size_t kPassingKept = 4;

    void keepPassing(const std::string& key)
    {
        if (passing.size() >= kPassingKept) {
            if (auto old = texts.find(passing.front()); old != texts.end() && old->second.passing) {
                old->second.release();
                texts.erase(old);
            }
            passing.erase(passing.begin());
        }
        passing.erase(std::remove(passing.begin(), passing.end(), key), passing.end());  // let go meanwhile
        passing.push_back(key);
    }

    void settle(const std::string& key, Texture& t)
    {
        t.passing = false;
        passing.erase(std::remove(passing.begin(), passing.end(), key), passing.end());
    }

    enum Mode { Opaque = 0, Keyed = 1, Greyed = 2 };

    template <class Cache>
    static void evictOldHalf(Cache& cache, size_t limit)
    {
        if (cache.size() <= limit)
            return;
        std::vector<uint64_t> ages;
        ages.reserve(cache.size());
        for (auto& [key, t] : cache)
            ages.push_back(t.lastUse);
        std::nth_element(ages.begin(), ages.begin() + ages.size() / 2, ages.end());
        const uint64_t median = ages[ages.size() / 2];
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.lastUse < median) {
                it->second.release();
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    }

    static SDL_Texture* makePictureTexture(SDL_Renderer* renderer, const Picture& pic, int mode)
    {
        const int w = pic.width(), h = pic.height();
        const bool keyed = mode & Keyed;
        const Color key = pic.keyColor();
        const uint32_t* argb = pic.argb();
        std::vector<uint8_t> rgba(pic.pixelCount() * 4);
        for (size_t i = 0, n = pic.pixelCount(); i < n; ++i) {
            auto [r, g, b] = Picture::colorOf(argb[i]);
            const bool transparent = keyed && r == key.r && g == key.g && b == key.b;
            if (mode & Greyed)
                r = g = b = greyed(r, g, b);
            rgba[i * 4] = r;
            rgba[i * 4 + 1] = g;
            rgba[i * 4 + 2] = b;
            rgba[i * 4 + 3] = transparent ? 0 : 255;
        }
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t)
            throw Exception("Picture " + pic.name() + " cannot be drawn: " + SDL_GetError());
        SDL_UpdateTexture(t, nullptr, rgba.data(), w * 4);
        SDL_SetTextureBlendMode(t, keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        return t;
    }

    static std::unique_ptr<SurfacePicture> makeSurfacePicture(const SDL_PixelFormat* format, const Picture& pic, int mode)
    {
        auto out = std::make_unique<SurfacePicture>();
        const int w = pic.width(), h = pic.height();
        const size_t n = pic.pixelCount();
        out->width = w;
        out->height = h;
        const uint32_t* argb = pic.argb();
        if (!(mode & Greyed) && takesPictureWords(format)) {
            out->source = pic.shared_from_this();
            out->pixels = argb;
        } else {
            out->converted.resize(n);
            for (size_t i = 0; i < n; ++i) {
                auto [r, g, b] = Picture::colorOf(argb[i]);
                if (mode & Greyed)
                    r = g = b = greyed(r, g, b);
                out->converted[i] = mapRgb(format, r, g, b);
            }
            out->pixels = out->converted.data();
        }
        if (!(mode & Keyed))
            return out;
        // The key is matched on the picture's own words: a greyed picture keeps its key's pixels out.
        const uint32_t key = argb[static_cast<size_t>(h - 1) * w];
        out->firstRunOfRow.reserve(static_cast<size_t>(h) + 1);
        for (int y = 0; y < h; ++y) {
            out->firstRunOfRow.push_back(static_cast<uint32_t>(out->runs.size()));
            const uint32_t* row = argb + static_cast<size_t>(y) * w;
            for (int x = 0; x < w;) {
                while (x < w && row[x] == key)
                    ++x;
                const int start = x;
                while (x < w && row[x] != key)
                    ++x;
                if (x > start)
                    out->runs.push_back({start, x - start});
            }
        }
        out->firstRunOfRow.push_back(static_cast<uint32_t>(out->runs.size()));
        return out;
    }

    Texture& pictureFor(SDL_Surface* surface, SDL_Renderer* renderer, const Picture& picture, int mode)
    {
        auto key = std::make_pair(picture.id(), mode);
        auto it = pictures.find(key);
        if (it == pictures.end()) {
            evictOldHalf(pictures, 1024);
            Texture t;
            if (surface)
                t.picture = makeSurfacePicture(surface->format, picture, mode);
            else
                t.texture = makePictureTexture(renderer, picture, mode);
            t.width = picture.width();
            t.height = picture.height();
            it = pictures.emplace(key, std::move(t)).first;
        }
        it->second.lastUse = ++uses;
        return it->second;
    }

    // Blends a rendered text (0xAARRGGBB words, pixelAt(column, row) of its width x height) at
    // (x, y) into the surface, within the clip, to the very pixels SDL's blit gives: each channel
    // (s * a >> 8) + (d * (255 - a) >> 8), the alpha byte as a channel of 255, a pixel of alpha
    // 255 copied whole. Unlike the blit it passes over the pixels of alpha 0, most of a text's,
    // without a multiply.
    template <class PixelAt>
    void blendText(SDL_Surface* surface, int width, int height, int x, int y, PixelAt pixelAt) const
    {
        const Rect shown = intersect({x, y, width, height}, clip);
        if (shown.width <= 0 || shown.height <= 0)
            return;
        auto* base = static_cast<uint8_t*>(surface->pixels);
        for (int row = shown.top; row < shown.bottom(); ++row) {
            auto* dst = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(row) * surface->pitch);
            for (int col = shown.left; col < shown.right(); ++col) {
                const uint32_t s = pixelAt(col - x, row - y);
                const uint32_t a = s >> 24;
                if (a == 0)
                    continue;
                if (a == 255) {
                    dst[col] = s;
                    continue;
                }
                const uint32_t d = dst[col], keep = 255 - a;
                const auto mix = [&](int shift, uint32_t sc) {
                    return (((sc * a) >> 8) + ((((d >> shift) & 0xFF) * keep) >> 8)) << shift;
                };
                dst[col] = mix(24, 255) | mix(16, (s >> 16) & 0xFF) | mix(8, (s >> 8) & 0xFF) | mix(0, s & 0xFF);
            }
        }
    }

    // Copies the part of a picture at (x, y) that falls within the clip into the surface.
    void copyPicture(SDL_Surface* surface, const SurfacePicture& pic, int x, int y, bool keyed) const
    {
        const Rect shown = intersect({x, y, pic.width, pic.height}, clip);
        const int left = shown.left, right = shown.right(), top = shown.top, bottom = shown.bottom();
        if (left >= right || top >= bottom)
            return;
        auto* base = static_cast<uint8_t*>(surface->pixels);
        for (int row = top; row < bottom; ++row) {
            auto* dst = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(row) * surface->pitch);
            const uint32_t* src = pic.pixels + static_cast<size_t>(row - y) * pic.width;
            if (!keyed) {
                std::memcpy(dst + left, src + (left - x), static_cast<size_t>(right - left) * 4);
                continue;
            }
            for (uint32_t i = pic.firstRunOfRow[row - y], end = pic.firstRunOfRow[row - y + 1]; i < end; ++i) {
                const int from = std::max(left, x + pic.runs[i].start);
                const int to = std::min(right, x + pic.runs[i].start + pic.runs[i].length);
                if (from < to)
                    std::memcpy(dst + from, src + (from - x), static_cast<size_t>(to - from) * 4);
            }
        }
    }
};

bool Canvas::drawsDirectlyOn(const SDL_Surface& surface)
{
    const SDL_PixelFormat* f = surface.format;
    return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

Canvas::Canvas(SDL_Surface* surface) : surface_(surface), impl_(std::make_unique<Impl>())
{
    if (surface_ && !drawsDirectlyOn(*surface_))
        throw Exception("A canvas draws straight on surfaces of 8-bit channels in 4 bytes a pixel only");
    const int w = surface_ ? surface_->w : 0, h = surface_ ? surface_->h : 0;
    impl_->client = {0, 0, w, h};
    impl_->clip = impl_->client;
}

Canvas::Canvas(SDL_Renderer* renderer) : renderer_(renderer), impl_(std::make_unique<Impl>())
{
    // Nearest-pixel sampling: a keyed sprite must not get a pale halo from filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    int w = 0, h = 0;
    if (renderer_)
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    impl_->client = {0, 0, w, h};
    impl_->clip = impl_->client;
}

Canvas::~Canvas()
{
    for (auto& [key, t] : impl_->pictures)
        t.release();
    for (auto& [key, t] : impl_->texts)
        t.release();
}

void Canvas::setClientSize(int width, int height)
{
    // A surface is the whole client area there is: nothing is drawn beyond it.
    if (surface_)
        impl_->client = {0, 0, std::min(width, surface_->w), std::min(height, surface_->h)};
    else
        impl_->client = {0, 0, width, height};
    setClip(impl_->client);
}

void Canvas::setClip(const Rect& clip)
{
    const Rect& c = impl_->client;
    const int left = std::max(clip.left, c.left), top = std::max(clip.top, c.top);
    const int right = std::min(clip.right(), c.right()), bottom = std::min(clip.bottom(), c.bottom());
    impl_->clipEmpty = right <= left || bottom <= top;
    impl_->clip = impl_->clipEmpty ? Rect{} : Rect{left, top, right - left, bottom - top};
    if (impl_->clipEmpty)
        return;
    SDL_Rect r{left, top, right - left, bottom - top};
    if (surface_)
        SDL_SetClipRect(surface_, &r);
    else
        SDL_RenderSetClipRect(renderer_, &r);
}

Rect Canvas::clip() const { return impl_->clip; }

void Canvas::fillRect(const Rect& r, Color c)
{
    if (impl_->clipEmpty || r.width <= 0 || r.height <= 0)
        return;
    if (surface_) {
        // Plain stores: SDL's own fill bypasses the cache and costs several times as much.
        const Rect filled = intersect(r, impl_->clip);
        const int left = filled.left, right = filled.right(), top = filled.top, bottom = filled.bottom();
        if (left >= right || top >= bottom)
            return;
        const uint32_t pixel = SDL_MapRGB(surface_->format, c.r, c.g, c.b);
        auto* base = static_cast<uint8_t*>(surface_->pixels);
        for (int y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * surface_->pitch);
            std::fill(row + left, row + right, pixel);
        }
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_Rect s{r.left, r.top, r.width, r.height};
    SDL_RenderFillRect(renderer_, &s);
}

void Canvas::frameRect(const Rect& r, Color c)
{
    if (r.width <= 0 || r.height <= 0)
        return;
    fillRect({r.left, r.top, r.width, 1}, c);
    fillRect({r.left, r.bottom() - 1, r.width, 1}, c);
    fillRect({r.left, r.top, 1, r.height}, c);
    fillRect({r.right() - 1, r.top, 1, r.height}, c);
}

// Lines are drawn as filled rectangles: the software renderer draws no lines or points on the
// 24-bit surfaces the headless windows use, and this way both ends are always included.
void Canvas::line(int x1, int y1, int x2, int y2, Color c)
{
    if (x1 == x2 || y1 == y2) {
        fillRect({std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1}, c);
        return;
    }
    const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        fillRect({x1, y1, 1, 1}, c);
        if (x1 == x2 && y1 == y2)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1 += sy;
        }
    }
}

void Canvas::bevel(const Rect& r, Color topLeft, Color bottomRight, Color innerTopLeft, Color innerBottomRight)
{
    const int l = r.left, t = r.top, rt = r.right() - 1, b = r.bottom() - 1;
    line(l, t, rt - 1, t, topLeft);
    line(l, t, l, b - 1, topLeft);
    line(l, b, rt, b, bottomRight);
    line(rt, t, rt, b, bottomRight);
    line(l + 1, t + 1, rt - 2, t + 1, innerTopLeft);
    line(l + 1, t + 1, l + 1, b - 2, innerTopLeft);
    line(l + 1, b - 1, rt - 1, b - 1, innerBottomRight);
    line(rt - 1, t + 1, rt - 1, b - 1, innerBottomRight);
}

void Canvas::drawPicture(const Picture& picture, int x, int y, bool transparent)
{
    drawPictureAs(picture, x, y, transparent, false);
}

void Canvas::drawPictureGreyed(const Picture& picture, int x, int y, bool transparent)
{
    drawPictureAs(picture, x, y, transparent, true);
}

void Canvas::drawPictureAs(const Picture& picture, int x, int y, bool transparent, bool grey)
{
    if (impl_->clipEmpty || picture.width() <= 0 || picture.height() <= 0)
        return;
    const int mode = (transparent ? Impl::Keyed : Impl::Opaque) | (grey ? Impl::Greyed : 0);
    Impl::Texture& t = impl_->pictureFor(surface_, renderer_, picture, mode);
    if (surface_) {
        impl_->copyPicture(surface_, *t.picture, x, y, transparent);
        return;
    }
    // Natural size from (x, y): the clip cuts it, nothing scales it.
    SDL_Rect dst{x, y, t.width, t.height};
    SDL_RenderCopy(renderer_, t.texture, nullptr, &dst);
}

void Canvas::drawText(const std::string& utf8, const Font& font, int x, int y)
{
    drawText(utf8, font, x, y, font.color);
}

void Canvas::drawText(const std::string& utf8, const Font& font, int x, int y, Color color)
{
    if (impl_->clipEmpty || utf8.empty())
        return;
    const bool blendsItself = surface_ && surface_->format->Amask == 0 && takesPictureWords(surface_->format);
    // Written into room kept from the last draw: a frame draws a few texts, each one looked up.
    std::string& key = impl_->drawKey;
    writeDrawKey(key, utf8, font, color);
    auto it = impl_->texts.find(key);
    int w = 0, h = 0;
    // Only the columns within the clip are made: a clock repaints the columns of its changed digits.
    int from = impl_->clip.left - x, to = impl_->clip.right() - x;
    const uint8_t* alpha = nullptr;
    if (it == impl_->texts.end() && blendsItself && (alpha = tabularTexts().coverage(ttfFor(font), utf8, w, h, from, to))) {
        // Made from its slots as it is drawn: no rendering is kept for a clock's passing captions.
        const uint32_t rgb = static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 | color.b;
        const int cols = to - from;
        impl_->blendText(surface_, w, h, x, y, [&](int col, int row) {
            return rgb | static_cast<uint32_t>(alpha[static_cast<size_t>(row) * cols + (col - from)]) << 24;
        });
        return;
    }
    if (it != impl_->texts.end() && it->second.passing) {
        impl_->settle(key, it->second);  // drawn again: a text that stays
    } else if (it == impl_->texts.end()) {
        Impl::evictOldHalf(impl_->texts, 256);
        SDL_Surface* surface = renderedTexts().take(key);
        const bool passing = surface != nullptr;
        if (!surface)
            surface = rendered(utf8, font, color);
        if (!surface)
            return;  // nothing to draw (text of zero width)
        if (passing)
            impl_->keepPassing(key);
        Impl::Texture t;
        t.passing = passing;
        t.width = surface->w;
        t.height = surface->h;
        if (surface_) {
            // Blitted as the software renderer would blit it: the same blending, the same pixels.
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
            t.surface = surface;
        } else {
            t.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            if (!t.texture)
                throw Exception(std::string("Text cannot be drawn: ") + SDL_GetError());
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
        }
        it = impl_->texts.emplace(key, std::move(t)).first;
    }
    it->second.lastUse = ++impl_->uses;
    SDL_Rect dst{x, y, it->second.width, it->second.height};
    if (blendsItself && it->second.surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        const SDL_Surface& text = *it->second.surface;
        impl_->blendText(surface_, text.w, text.h, x, y, [&](int col, int row) {
            return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(text.pixels) + static_cast<size_t>(row) * text.pitch)[col];
        });
    } else if (surface_)
        SDL_BlitSurface(it->second.surface, nullptr, surface_, &dst);
    else
        SDL_RenderCopy(renderer_, it->second.texture, nullptr, &dst);
}

namespace {

// Shaping text is dear and labels are measured at every caption change (the level clock's ten
// times a second), while the same few hundred texts come back: sizes are kept per font and text,
// looked up without building a key (a window uses only a handful of fonts).
std::unordered_map<std::string, std::pair<int, int>>& sizesIn(const Font& font)
{
    struct SizesInFont {
        Font font;
        std::unordered_map<std::string, std::pair<int, int>> sizes;
    };
    static std::vector<SizesInFont> fonts;
    auto inFont = std::find_if(fonts.begin(), fonts.end(), [&](const SizesInFont& f) {
        return f.font.height == font.height && f.font.bold == font.bold && f.font.italic == font.italic &&
               f.font.family == font.family;
    });
    if (inFont == fonts.end()) {
        fonts.push_back({font, {}});
        inFont = fonts.end() - 1;
    }
    return inFont->sizes;
}

void remember(std::unordered_map<std::string, std::pair<int, int>>& sizes, const std::string& utf8, int width, int height)
{
    if (sizes.size() >= 4096)
        sizes.clear();
    sizes.emplace(utf8, std::make_pair(width, height));
}

// Renders a text in its font's colour for its next drawText, and keeps its size among the font's
// sizes: a rendering is exactly as large as the text measures, the font renderer sizes it so.
// False when there is nothing to render.
bool renderToDraw(const std::string& utf8, const Font& font, std::unordered_map<std::string, std::pair<int, int>>& sizes,
                  int& width, int& height)
{
    SDL_Surface* surface = utf8.empty() ? nullptr : rendered(utf8, font, font.color);
    if (!surface)
        return false;
    width = surface->w;
    height = surface->h;
    remember(sizes, utf8, width, height);
    renderedTexts().keep(drawKey(utf8, font, font.color), surface);
    return true;
}

void measure(const std::string& utf8, const Font& font, int& width, int& height, bool toDraw)
{
    auto& sizes = sizesIn(font);
    if (auto it = sizes.find(utf8); it != sizes.end()) {
        width = it->second.first;
        height = it->second.second;
        return;
    }
    // A text made from its slots is measured from them, and made again as it is drawn.
    TTF_Font* ttf = ttfFor(font);
    if (tabularTexts().measure(ttf, utf8, width, height)) {
        remember(sizes, utf8, width, height);
        return;
    }
    if (toDraw && renderToDraw(utf8, font, sizes, width, height))
        return;
    width = 0;
    height = TTF_FontHeight(ttf);
    if (!utf8.empty())
        TTF_SizeUTF8(ttf, utf8.c_str(), &width, &height);
    remember(sizes, utf8, width, height);
}

}

void Canvas::measureText(const std::string& utf8, const Font& font, int& width, int& height)
{
    measure(utf8, font, width, height, false);
}

void Canvas::measureTextToDraw(const std::string& utf8, const Font& font, int& width, int& height)
{
    measure(utf8, font, width, height, true);
}

size_t Canvas::textsHeld() const { return impl_->texts.size(); }

bool Canvas::renderAhead(const std::string& utf8, const Font& font)
{
    // A text made from its slots costs little at any time.
    if (utf8.empty() || tabularTexts().composes(ttfFor(font), utf8) || renderedTexts().has(drawKey(utf8, font, font.color)))
        return true;
    int width = 0, height = 0;
    renderToDraw(utf8, font, sizesIn(font), width, height);
    return false;
}

bool Canvas::changedColumns(const std::string& was, const std::string& now, const Font& font, int& left, int& right)
{
    return tabularTexts().changedColumns(ttfFor(font), was, now, left, right);
}

}
