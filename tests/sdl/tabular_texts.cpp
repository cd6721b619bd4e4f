// A clock's captions made from one rendering of each digit in each slot must be the font
// renderer's own renderings of them, pixel for pixel and size for size, and texts that are not
// digits in slots must stay the font renderer's.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "PanelFont.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/TabularTexts.h"
#include "platform/TextService.h"
#include "platform/sdl/CanvasTargets.h"

namespace {

constexpr SDL_Color kMaroon{128, 0, 0, 255};

// The alpha bytes of a rendering, row by row.
plat::Coverage coverageOf(const SDL_Surface* s)
{
    plat::Coverage c{s->w, s->h, {}};
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            c.alpha.push_back(static_cast<Uint8>(reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >> 24));
    return c;
}

bool measuredSize(plat::TabularTexts::Face face, const std::string& text, int& w, int& h)
{
    return TTF_SizeUTF8(static_cast<TTF_Font*>(const_cast<void*>(face)), text.c_str(), &w, &h) == 0;
}

// The font renderer's own coverage of a text, as the slots are made from.
bool renderedCoverage(plat::TabularTexts::Face face, const std::string& text, plat::Coverage& out)
{
    SDL_Surface* s = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(const_cast<void*>(face)), text.c_str(), {255, 255, 255, 255});
    if (!s)
        return false;
    out = coverageOf(s);
    SDL_FreeSurface(s);
    return true;
}

class TabularTextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        font_ = openFontRendererFace(panelFont({kMaroon.r, kMaroon.g, kMaroon.b}));
        ASSERT_NE(font_, nullptr) << TTF_GetError();
    }
    void TearDown() override
    {
        if (font_)
            TTF_CloseFont(font_);
        TTF_Quit();
    }

    // Measures the texts of a few ticks of a clock: enough for their layout to be sized.
    void warmUp(const std::string& format)
    {
        for (int i = 0; i < 40; ++i) {
            int w = 0, h = 0;
            texts_.measure(font_, caption(format, 59 - i / 10, (i % 10) * 10 + 7), w, h);
        }
    }

    static std::string caption(const std::string& format, int seconds, int hundredths)
    {
        char buf[32];
        std::snprintf(buf, sizeof buf, format.c_str(), seconds, hundredths);
        return buf;
    }

    // The text made from its slots, whole; false where it is the font renderer's.
    bool made(const std::string& text, plat::Coverage& out)
    {
        int from = 0, to = INT_MAX;
        const uint8_t* alpha = texts_.coverage(font_, text, out.width, out.height, from, to);
        if (!alpha)
            return false;
        out.alpha.assign(alpha, alpha + static_cast<size_t>(out.width) * out.height);
        return true;
    }

    // Pixels that differ between two renderings of the same height, each row within its pitch,
    // outside the columns [skipFrom, skipTo), in the columns both have.
    static int differing(const SDL_Surface* a, const SDL_Surface* b, int skipFrom = 0, int skipTo = 0)
    {
        int n = 0;
        for (int y = 0; y < a->h; ++y)
            for (int x = 0; x < std::min(a->w, b->w); ++x)
                if (x < skipFrom || x >= skipTo)
                    n += reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch)[x] !=
                         reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch)[x];
        return n;
    }

    TTF_Font* font_ = nullptr;
    plat::TabularTexts texts_{renderedCoverage, measuredSize};
};

}

TEST_F(TabularTextsTest, EveryCaptionOfALevelClockIsTheFontRenderersOwnRendering)
{
    // With the hour's leading zero and without: both long time formats a player may have.
    for (const std::string format : {"00:00:%02d.%02d", "0:00:%02d.%02d"}) {
        warmUp(format);
        int composed = 0, wrongSize = 0, wrongPixels = 0;
        std::vector<std::string> all;
        for (int s = 0; s < 60; ++s)
            for (int c = 0; c < 100; ++c)
                all.push_back(caption(format, s, c));
        all.push_back(format[1] == '0' ? "00:01:00.00" : "0:01:00.00");
        // Sized from the slots' widths before any text of the layout is rendered.
        int sizedWrong = 0;
        for (const std::string& text : all) {
            int w = 0, h = 0, measuredW = 0, measuredH = 0;
            TTF_SizeUTF8(font_, text.c_str(), &w, &h);
            ASSERT_TRUE(texts_.measure(font_, text, measuredW, measuredH)) << text;
            sizedWrong += measuredW != w || measuredH != h;
        }
        EXPECT_EQ(sizedWrong, 0) << format;
        for (const std::string& text : all) {
            plat::Coverage mine, want;
            ASSERT_TRUE(renderedCoverage(font_, text, want)) << TTF_GetError();
            int w = 0, h = 0, measuredW = 0, measuredH = 0;
            TTF_SizeUTF8(font_, text.c_str(), &w, &h);
            if (made(text, mine)) {
                ++composed;
                ASSERT_TRUE(texts_.measure(font_, text, measuredW, measuredH));
                if (mine.width != want.width || mine.height != want.height || measuredW != w || measuredH != h)
                    ADD_FAILURE() << text << ": " << mine.width << " x " << mine.height << ", measured " << measuredW
                                  << " x " << measuredH << ", against " << want.width << " x " << want.height << ++wrongSize;
                else if (mine.alpha != want.alpha)
                    ADD_FAILURE() << text << ": pixels differ" << ++wrongPixels;
            }
            if (wrongSize + wrongPixels > 5)
                return;
        }
        // The chancery keeps its digits in slots: every caption is made from them.
        EXPECT_EQ(composed, static_cast<int>(all.size())) << format;
    }
}

TEST_F(TabularTextsTest, OnlyTextsOfDigitsInALayoutUsedOftenAreMadeFromSlots)
{
    const struct {
        const char* text;
        bool composed;
    } cases[] = {
        {"00:00:41.27", true},
        {"12", true},
        {"1D", false},  // a letter where the layout asked for last has a slot
        {"", false},
        {"Mrtvých veverek:", false},
        {"12 ab", false},
        {"00:00:41:27", true},
        {"123456789012345678", false},  // more slots than a layout takes
        {"\xE2\x80\x87" "12", false},  // the blank a slot is made with is not a separator
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 40; ++i) {
            std::string text = c.text;
            // The same layout, other digits.
            for (char& ch : text)
                if (ch >= '0' && ch <= '9')
                    ch = static_cast<char>('0' + (ch - '0' + i) % 10);
            plat::Coverage mine;
            const bool composed = made(text, mine);
            if (i < 8) {
                EXPECT_FALSE(composed) << text << ": a layout seen only a few times is the font renderer's";
            } else if (i >= 20) {
                EXPECT_EQ(composed, c.composed) << text;
            }
        }
    }
}

// The canvas blends a composed caption itself: it must give the pixels SDL's blit of the font
// renderer's rendering gives, as it does for any other text.
TEST_F(TabularTextsTest, AClockCaptionDrawnFromSlotsIsDrawnAsTheFontRenderersRenderingWouldBe)
{
    const plat::Font font = panelFont({kMaroon.r, kMaroon.g, kMaroon.b});
    SDL_Surface* canvasSurface = SDL_CreateRGBSurfaceWithFormat(0, 200, 40, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Surface* blitSurface = SDL_CreateRGBSurfaceWithFormat(0, 200, 40, 32, SDL_PIXELFORMAT_RGB888);
    ASSERT_TRUE(canvasSurface && blitSurface) << SDL_GetError();
    for (SDL_Surface* s : {canvasSurface, blitSurface})
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = static_cast<Uint32>((x * 7 + y) * 2654435761u);
    const std::string text = "00:00:38.57";
    {
        plat::TextService texts;
        const auto canvas = plat::canvasOn(canvasSurface, texts);
        for (int i = 0; i < 40; ++i) {  // a clock running for four seconds
            const std::string tick = "00:00:" + std::to_string(50 - i / 10) + "." + std::to_string(i % 10) + "7";
            int w = 0, h = 0;
            texts.measureToDraw(tick, font, w, h);
            canvas->drawText(tick, font, 300, 0);  // off the surface: nothing shows
        }
        int w = 0, h = 0;
        texts.measureToDraw(text, font, w, h);
        EXPECT_EQ(plat::TextSeam::renderingsWaiting(texts), 0u) << "a caption made from its slots is never rendered ahead";
        const size_t held = plat::TextSeam::textsHeld(*canvas);
        canvas->setClip({0, 0, 200, 36});  // the last rows of the text are clipped away
        canvas->drawText(text, font, 6, 3);
        canvas->drawText(text, font, 6, 3 + 100);  // a second area of the same repaint, off the surface
        EXPECT_EQ(plat::TextSeam::textsHeld(*canvas), held) << "nor kept once drawn";
    }
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, text.c_str(), kMaroon);
    ASSERT_NE(rendered, nullptr) << TTF_GetError();
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
    SDL_Rect clip{0, 0, 200, 36}, at{6, 3, rendered->w, rendered->h};
    SDL_SetClipRect(blitSurface, &clip);
    SDL_BlitSurface(rendered, nullptr, blitSurface, &at);
    EXPECT_EQ(differing(canvasSurface, blitSurface), 0)
        << "pixels that differ from the window library's blit of the font renderer's rendering";
    SDL_FreeSurface(rendered);
    SDL_FreeSurface(canvasSurface);
    SDL_FreeSurface(blitSurface);
}

// Two captions of one layout can differ only in the columns of the slots whose digits changed:
// outside those columns the font renderer's renderings of the two are the same pixels.
TEST_F(TabularTextsTest, TwoCaptionsOfALayoutDifferOnlyInTheColumnsOfTheirChangedDigits)
{
    const std::string format = "00:00:%02d.%02d";
    plat::TabularTexts::Change change;
    plat::Coverage unused;
    EXPECT_FALSE(made(caption(format, 59, 17), unused)) << "a layout used once is the font renderer's";
    for (int i = 0; i < 40; ++i)
        EXPECT_FALSE(texts_.changedColumns(font_, caption(format, 59, 17), caption(format, 59, 7), change))
            << "a layout not made yet";
    EXPECT_FALSE(made(caption(format, 59, 7), unused)) << "asking where captions differ counts as no use of their layout";
    warmUp(format);
    // Sized but never drawn: every column of the wider text may differ.
    ASSERT_TRUE(texts_.changedColumns(font_, "00:00:41.27", "00:00:41.17", change));
    EXPECT_EQ(std::make_pair(change.left, change.right), std::make_pair(0, change.width));
    // A caption that follows the one compared last is read from its changed characters alone:
    // those must still be digits in slots, whatever their bytes ('/' and ':' lie either side of the
    // digits, and a byte with the top bit set is no digit whatever its low bits).
    for (const std::string other : {"00:00:41:17", "00:00:41./7", "00:00:41.:7", "00:00:41.\xB1" "7", "0\xB0:00:41.17", "00:00:41.1 "})
        EXPECT_FALSE(texts_.changedColumns(font_, "00:00:41.17", other, change)) << other;
    ASSERT_TRUE(texts_.changedColumns(font_, "00:00:41.17", "00:00:40.97", change));
    EXPECT_EQ(std::make_pair(change.left, change.right), std::make_pair(0, change.width));
    ASSERT_TRUE(made("00:00:41.17", unused)) << "drawn, the layout is made from its slots";

    const struct {
        std::string was, now;
        bool known;
        bool oneDigit = false;  // one digit changed: its columns, far less than the caption's
    } cases[] = {
        {"00:00:41.27", "00:00:41.17", true, true},
        {"00:00:41.27", "00:00:40.97", true},
        {"00:00:41.27", "00:01:00.07", true},
        {"00:00:41.27", "00:00:41.27", true},  // nothing differs
        // A clock's last digit goes between 9 and 0 as its ticks fall either side of a hundredth,
        // and the two are not as wide in every font.
        {"00:00:57.40", "00:00:57.29", true},
        {"00:00:57.29", "00:00:57.20", true, true},
        {"00:00:57.20", "00:00:57.09", true},
        {"00:00:57.09", "00:00:57.0\xB9", false},  // follows the last one, with no digit where one changed
        {"00:00:57.09", "00:00:5:.09", false},
        {"00:00:57.09", "00:00:58.00", true},
        {"00:00:41.27", "0:00:41.27", false},  // another layout
        {"00:00:41.27", "00:00-41.27", false},  // a separator changed, in the middle of the caption
        {"00:00:41.27", "00:00:41:27", false},  // and near its end
        {"00:00:41.27", "Konec", false},
        {"Konec", "00:00:41.27", false},
    };
    int widthChanges = 0;
    for (const auto& c : cases) {
        ASSERT_EQ(texts_.changedColumns(font_, c.was, c.now, change), c.known) << c.was << " -> " << c.now;
        if (!c.known)
            continue;
        const auto [width, height, left, right] = change;
        SDL_Surface* was = TTF_RenderUTF8_Blended(font_, c.was.c_str(), kMaroon);
        SDL_Surface* now = TTF_RenderUTF8_Blended(font_, c.now.c_str(), kMaroon);
        ASSERT_TRUE(was && now) << TTF_GetError();
        ASSERT_EQ(was->h, now->h);
        EXPECT_EQ(std::make_pair(width, height), std::make_pair(now->w, now->h)) << c.now << ": the size it comes with";
        ASSERT_LE(0, left);
        ASSERT_LE(left, right);
        ASSERT_LE(right, std::max(was->w, now->w));
        if (was->w != now->w) {
            ++widthChanges;
            EXPECT_LE(left, std::min(was->w, now->w)) << c.was << " -> " << c.now << ": the columns one text lacks";
            EXPECT_EQ(right, std::max(was->w, now->w)) << c.was << " -> " << c.now << ": the columns one text lacks";
        }
        EXPECT_EQ(differing(was, now, left, right), 0) << c.was << " -> " << c.now << ": pixels that differ outside columns " << left << ".." << right;
        if (c.was == c.now) {
            EXPECT_EQ(left, right) << "nothing differs";
        }
        if (c.oneDigit) {
            EXPECT_LT((right - left) * 4, now->w) << c.was << " -> " << c.now << ": one digit's columns, not the caption's";
        }
        SDL_FreeSurface(was);
        SDL_FreeSurface(now);
    }
    EXPECT_GT(widthChanges, 0) << "no case where the last digit changes the width: the cases test nothing of it";
}

// A window drawing at a device scale above 1 draws a clock from slots of the font at that many
// times its size, which do not lie exactly on the client's slots scaled: the columns a caption
// change repaints, in client pixels, must cover every device column where the two larger
// renderings differ, and those renderings are made from their own slots, not rendered ahead nor
// kept.
TEST_F(TabularTextsTest, AtADeviceScaleAChangeRepaintsEveryColumnTheLargerDigitsChange)
{
    const plat::Font font = panelFont({kMaroon.r, kMaroon.g, kMaroon.b});
    std::vector<std::string> ticks;
    for (int left = 5999; left > 0; left -= 7)  // ticks a little late, as on a busy machine
        ticks.push_back(caption("00:00:%02d.%02d", left / 100, left % 100));
    for (const int scale : {2, 3}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        plat::Font large = font;
        large.height *= scale;
        TTF_Font* largeFace = openFontRendererFace(large);
        ASSERT_NE(largeFace, nullptr) << TTF_GetError();
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 300 * scale, 60 * scale, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        plat::TextService texts;
        {
            const auto canvas = plat::canvasOn(surface, texts, scale);
            int w = 0, h = 0;
            for (size_t i = 0; i < 40; ++i) {  // the first ticks: both sizes' layouts are made
                texts.measureToDraw(ticks[i], font, w, h);
                canvas->drawText(ticks[i], font, 3, 2);
            }
            const size_t held = plat::TextSeam::textsHeld(*canvas);
            const size_t waiting = plat::TextSeam::renderingsWaiting(texts);
            plat::TextService::CaptionKept kept;  // across the ticks, as a label keeps it
            for (size_t i = 40; i < ticks.size(); ++i) {
                const std::string& was = ticks[i - 1];
                const std::string& now = ticks[i];
                plat::TabularTexts::Change change;
                ASSERT_TRUE(texts.changedColumns(was, now, font, kept, change)) << was << " -> " << now;
                const int left = change.left, right = change.right;
                SDL_Surface* a = TTF_RenderUTF8_Blended(largeFace, was.c_str(), kMaroon);
                SDL_Surface* b = TTF_RenderUTF8_Blended(largeFace, now.c_str(), kMaroon);
                ASSERT_TRUE(a && b) << TTF_GetError();
                EXPECT_EQ(differing(a, b, left * scale, right * scale), 0)
                    << was << " -> " << now << ": device pixels that differ outside columns " << left * scale << ".."
                    << right * scale;
                SDL_FreeSurface(a);
                SDL_FreeSurface(b);
                texts.measureToDraw(now, font, w, h);
                EXPECT_EQ(plat::TextSeam::renderingsWaiting(texts), waiting) << now << ": not rendered ahead";
                canvas->drawText(now, font, 3, 2);
            }
            EXPECT_EQ(plat::TextSeam::textsHeld(*canvas), held) << "nor kept once drawn";
        }
        SDL_FreeSurface(surface);
        TTF_CloseFont(largeFace);
    }
}
