#include "Canvas.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "Errors.h"
#include "TextService.h"
#include "sdl/CanvasTargets.h"
#include "sdl/TextFaces.h"

namespace plat {

namespace {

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
    Impl(SDL_Surface* onto, SDL_Renderer* through, TextService& service, int deviceScale)
        : surface(onto), renderer(through), texts(service.impl()), scale(std::max(1, deviceScale))
    {
        texts.canvasMade(scale);
    }
    ~Impl() { texts.canvasGone(scale); }

    struct Texture {
        TextureHandle texture;                    // renderer target
        SurfaceHandle surface;                    // surface target
        std::unique_ptr<SurfacePicture> picture;  // surface target, pictures
        int width = 0, height = 0;
        uint64_t lastUse = 0;
        bool passing = false;  // a text, drawn once so far, that came with a caption change
    };

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    TextService::Impl& texts;
    const int scale;  // device pixels a client pixel takes each way
    Rect client;      // client pixels
    Rect shownClip;   // client pixels: the clip as the controls see it
    Rect clip;        // device pixels: shownClip scaled, what every drawing is cut to
    bool clipEmpty = false;
    Font scaledFont;  // the font of the text drawn last, at the device's size
    uint64_t uses = 0;
    // Pictures by (picture id, drawing mode); texts by text, font and colour.
    std::map<std::pair<uint64_t, int>, Texture> pictures;
    std::unordered_map<std::string, Texture> drawn;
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
            if (auto old = drawn.find(passing.front()); old != drawn.end() && old->second.passing)
                drawn.erase(old);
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

    Rect toDevice(const Rect& r) const { return scaled(r, scale); }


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
            if (it->second.lastUse < median)
                it = cache.erase(it);
            else
                ++it;
        }
    }

    static TextureHandle makePictureTexture(SDL_Renderer* renderer, const Picture& pic, int mode)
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
        TextureHandle t(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h));
        if (!t)
            throw Exception("Picture " + pic.name() + " cannot be drawn: " + SDL_GetError());
        SDL_UpdateTexture(t.get(), nullptr, rgba.data(), w * 4);
        SDL_SetTextureBlendMode(t.get(), keyed ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(t.get(), SDL_ScaleModeNearest);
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

    // A picture enlarged scale times each way, nearest neighbour: every pixel a block, every run
    // of a keyed picture as wide as its pixels and there in each of the block's rows.
    static std::unique_ptr<SurfacePicture> enlarged(const SurfacePicture& pic, int scale, bool keyed)
    {
        auto out = std::make_unique<SurfacePicture>();
        out->width = pic.width * scale;
        out->height = pic.height * scale;
        out->converted.resize(static_cast<size_t>(out->width) * out->height);
        for (int y = 0; y < pic.height; ++y) {
            const uint32_t* in = pic.pixels + static_cast<size_t>(y) * pic.width;
            uint32_t* first = out->converted.data() + static_cast<size_t>(y) * scale * out->width;
            for (int x = 0; x < pic.width; ++x)
                std::fill_n(first + static_cast<size_t>(x) * scale, scale, in[x]);
            for (int k = 1; k < scale; ++k)
                std::copy_n(first, out->width, first + static_cast<size_t>(k) * out->width);
        }
        out->pixels = out->converted.data();
        if (!keyed)
            return out;
        out->firstRunOfRow.reserve(static_cast<size_t>(out->height) + 1);
        for (int y = 0; y < pic.height; ++y)
            for (int k = 0; k < scale; ++k) {
                out->firstRunOfRow.push_back(static_cast<uint32_t>(out->runs.size()));
                for (uint32_t i = pic.firstRunOfRow[y]; i < pic.firstRunOfRow[y + 1]; ++i)
                    out->runs.push_back({pic.runs[i].start * scale, pic.runs[i].length * scale});
            }
        out->firstRunOfRow.push_back(static_cast<uint32_t>(out->runs.size()));
        return out;
    }

    Texture& pictureFor(const Picture& picture, int mode)
    {
        auto key = std::make_pair(picture.id(), mode);
        auto it = pictures.find(key);
        if (it == pictures.end()) {
            evictOldHalf(pictures, 1024);
            Texture t;
            if (surface) {
                t.picture = makeSurfacePicture(surface->format, picture, mode);
                if (scale > 1)
                    t.picture = enlarged(*t.picture, scale, mode & Keyed);
            } else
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
    void blendText(int width, int height, int x, int y, PixelAt pixelAt) const
    {
        const Rect shown = intersect({x, y, width, height}, clip);
        if (shown.empty())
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
    void copyPicture(const SurfacePicture& pic, int x, int y, bool keyed) const
    {
        const Rect shown = intersect({x, y, pic.width, pic.height}, clip);
        if (shown.empty())
            return;
        const int left = shown.left, right = shown.right(), top = shown.top, bottom = shown.bottom();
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

bool drawsDirectlyOn(const SDL_Surface& surface)
{
    const SDL_PixelFormat* f = surface.format;
    return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

std::unique_ptr<Canvas> canvasOn(SDL_Surface* surface, TextService& texts, int scale)
{
    if (surface && !drawsDirectlyOn(*surface))
        throw Exception("A canvas draws straight on surfaces of 8-bit channels in 4 bytes a pixel only");
    auto impl = std::make_unique<Canvas::Impl>(surface, nullptr, texts, scale);
    impl->client = {0, 0, surface ? surface->w / impl->scale : 0, surface ? surface->h / impl->scale : 0};
    impl->shownClip = impl->client;
    impl->clip = impl->toDevice(impl->client);
    return std::make_unique<Canvas>(std::move(impl));
}

std::unique_ptr<Canvas> canvasThrough(SDL_Renderer* renderer, TextService& texts, int scale)
{
    // Nearest-pixel sampling: a keyed sprite must not get a pale halo from filtering.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    int w = 0, h = 0;
    if (renderer)
        SDL_GetRendererOutputSize(renderer, &w, &h);
    auto impl = std::make_unique<Canvas::Impl>(nullptr, renderer, texts, scale);
    impl->client = {0, 0, w / impl->scale, h / impl->scale};
    impl->shownClip = impl->client;
    impl->clip = impl->toDevice(impl->client);
    return std::make_unique<Canvas>(std::move(impl));
}

Canvas::Canvas(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Canvas::~Canvas() = default;

void Canvas::setClientSize(int width, int height)
{
    // A surface is the whole client area there is: nothing is drawn beyond it.
    if (SDL_Surface* surface = impl_->surface)
        impl_->client = {0, 0, std::min(width, surface->w / impl_->scale), std::min(height, surface->h / impl_->scale)};
    else
        impl_->client = {0, 0, width, height};
    setClip(impl_->client);
}

void Canvas::setClip(const Rect& clip)
{
    const Rect shown = intersect(clip, impl_->client);
    impl_->clipEmpty = shown.empty();
    impl_->shownClip = impl_->clipEmpty ? Rect{} : shown;
    impl_->clip = impl_->toDevice(impl_->shownClip);
    if (impl_->clipEmpty)
        return;
    SDL_Rect r{impl_->clip.left, impl_->clip.top, impl_->clip.width, impl_->clip.height};
    if (impl_->surface)
        SDL_SetClipRect(impl_->surface, &r);
    else
        SDL_RenderSetClipRect(impl_->renderer, &r);
}

Rect Canvas::clip() const { return impl_->shownClip; }

void Canvas::fillRect(const Rect& r, Color c)
{
    if (impl_->clipEmpty || r.empty())
        return;
    if (SDL_Surface* surface = impl_->surface) {
        // Plain stores: SDL's own fill bypasses the cache and costs several times as much.
        const Rect filled = impl_->toDevice(intersect(r, impl_->shownClip));
        if (filled.empty())
            return;
        const uint32_t pixel = SDL_MapRGB(surface->format, c.r, c.g, c.b);
        auto* base = static_cast<uint8_t*>(surface->pixels);
        for (int y = filled.top; y < filled.bottom(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + static_cast<size_t>(y) * surface->pitch);
            std::fill(row + filled.left, row + filled.right(), pixel);
        }
        return;
    }
    SDL_Renderer* renderer = impl_->renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, 255);
    const Rect d = impl_->toDevice(r);
    SDL_Rect s{d.left, d.top, d.width, d.height};
    SDL_RenderFillRect(renderer, &s);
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
    Impl::Texture& t = impl_->pictureFor(picture, mode);
    const int s = impl_->scale;
    if (impl_->surface) {
        impl_->copyPicture(*t.picture, x * s, y * s, transparent);
        return;
    }
    // Natural size from (x, y), each pixel a block of the device's: the clip cuts it.
    SDL_Rect dst{x * s, y * s, t.width * s, t.height * s};
    SDL_RenderCopy(impl_->renderer, t.texture.get(), nullptr, &dst);
}

void Canvas::drawText(const std::string& utf8, const Font& font, int x, int y)
{
    drawText(utf8, font, x, y, font.color);
}

void Canvas::drawText(const std::string& utf8, const Font& clientFont, int clientX, int clientY, Color color)
{
    if (impl_->clipEmpty || utf8.empty())
        return;
    // Rendered for the device's pixels: its font at their size, from its place scaled; its layout
    // stays the client pixels' (the clip cuts what a larger rendering would reach past).
    const Font& font = TextService::Impl::atScale(clientFont, impl_->scale, impl_->scaledFont);
    const int x = clientX * impl_->scale, y = clientY * impl_->scale;
    SDL_Surface* const target = impl_->surface;
    const bool blendsItself = target && target->format->Amask == 0 && takesPictureWords(target->format);
    // Written into room kept from the last draw: a frame draws a few texts, each one looked up.
    std::string& key = impl_->drawKey;
    writeDrawKey(key, utf8, font, color);
    auto it = impl_->drawn.find(key);
    int w = 0, h = 0;
    // Only the columns within the clip are made: a clock repaints the columns of its changed digits.
    int from = impl_->clip.left - x, to = impl_->clip.right() - x;
    const uint8_t* alpha = nullptr;
    if (it == impl_->drawn.end() && blendsItself && (alpha = impl_->texts.composed(utf8, font, w, h, from, to))) {
        // Made from its slots as it is drawn: no rendering is kept for a clock's passing captions.
        const uint32_t rgb = static_cast<uint32_t>(color.r) << 16 | static_cast<uint32_t>(color.g) << 8 | color.b;
        const int cols = to - from;
        impl_->blendText(w, h, x, y, [&](int col, int row) {
            return rgb | static_cast<uint32_t>(alpha[static_cast<size_t>(row) * cols + (col - from)]) << 24;
        });
        return;
    }
    if (it != impl_->drawn.end() && it->second.passing) {
        impl_->settle(key, it->second);  // drawn again: a text that stays
    } else if (it == impl_->drawn.end()) {
        Impl::evictOldHalf(impl_->drawn, 256);
        SurfaceHandle surface = impl_->texts.takeWaiting(utf8, font, color);
        const bool passing = surface != nullptr;
        if (!surface)
            surface = impl_->texts.render(utf8, font, color);
        if (!surface)
            return;  // nothing to draw (text of zero width)
        if (passing)
            impl_->keepPassing(key);
        Impl::Texture t;
        t.passing = passing;
        t.width = surface->w;
        t.height = surface->h;
        if (target) {
            // Blitted as the software renderer would blit it: the same blending, the same pixels.
            SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_BLEND);
            t.surface = std::move(surface);
        } else {
            t.texture.reset(SDL_CreateTextureFromSurface(impl_->renderer, surface.get()));
            if (!t.texture)
                throw Exception(std::string("Text cannot be drawn: ") + SDL_GetError());
            SDL_SetTextureBlendMode(t.texture.get(), SDL_BLENDMODE_BLEND);
        }
        it = impl_->drawn.emplace(key, std::move(t)).first;
    }
    it->second.lastUse = ++impl_->uses;
    SDL_Rect dst{x, y, it->second.width, it->second.height};
    if (blendsItself && it->second.surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        const SDL_Surface& text = *it->second.surface;
        impl_->blendText(text.w, text.h, x, y, [&](int col, int row) {
            return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(text.pixels) + static_cast<size_t>(row) * text.pitch)[col];
        });
    } else if (target)
        SDL_BlitSurface(it->second.surface.get(), nullptr, target, &dst);
    else
        SDL_RenderCopy(impl_->renderer, it->second.texture.get(), nullptr, &dst);
}

size_t TextSeam::textsHeld(const Canvas& canvas) { return canvas.impl_->drawn.size(); }

size_t TextSeam::renderingsWaiting(const TextService& texts) { return texts.impl().waiting.size(); }

size_t TextSeam::bytesMeasured(const TextService& texts) { return texts.impl().measuredBytes; }

}
