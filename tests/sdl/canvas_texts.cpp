// A text measured to be drawn is rendered when it is measured, and its draw takes that rendering:
// it must come out as large, and as drawn, as one measured and rendered apart.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/TextService.h"
#include "platform/sdl/CanvasTargets.h"
#include "PanelFont.h"

namespace {

plat::Font clockFont() { return panelFont({120, 30, 10}); }

// A surface the test owns, freed when it goes.
struct TestSurface {
    SDL_Surface* s;
    TestSurface(int w, int h) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888))
    {
        EXPECT_NE(s, nullptr) << SDL_GetError();
    }
    ~TestSurface() { SDL_FreeSurface(s); }
};

// A text service with a window's canvas drawing on it, as while a game shows: texts measured to be
// drawn are rendered ahead then.
class CanvasTexts : public ::testing::Test {
protected:
    // The pixels of a 260 x 40 surface with the text drawn at (3, 2) over a plain ground, by a
    // canvas of its own that holds no rendering yet.
    std::vector<Uint32> drawn(const std::string& text, const plat::Font& font)
    {
        TestSurface surface(260, 40);
        if (!surface.s)
            return {};
        {
            const auto canvas = plat::canvasOn(surface.s, texts);
            canvas->fillRect({0, 0, 260, 40}, {200, 180, 140});
            canvas->drawText(text, font, 3, 2);
        }
        const auto* p = static_cast<const Uint32*>(surface.s->pixels);
        return std::vector<Uint32>(p, p + surface.s->pitch / 4 * surface.s->h);
    }

    plat::TextService texts;
    TestSurface windowSurface{8, 8};
    std::unique_ptr<plat::Canvas> window = plat::canvasOn(windowSurface.s, texts);
};

}

TEST_F(CanvasTexts, ATextMeasuredToBeDrawnIsDrawnAsOneRenderedAnewWithinItsSize)
{
    const plat::Font font = clockFont();
    const Uint32 ground = drawn("", font).front();
    for (const char* text : {"00:00:59.89", "00:00:42.07", "Mrtvých veverek:"}) {
        int w = 0, h = 0;
        texts.measureToDraw(text, font, w, h);
        ASSERT_EQ(plat::TextSeam::renderingsWaiting(texts), 1u) << text << ": rendered as it was measured";
        ASSERT_GT(w, 0) << text;
        const std::vector<Uint32> kept = drawn(text, font);  // takes the rendering made when measured
        EXPECT_EQ(plat::TextSeam::renderingsWaiting(texts), 0u) << text << ": the draw took the rendering";
        EXPECT_EQ(drawn(text, font), kept) << text << ": rendered anew, it differs";
        bool inked = false, outside = false;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 260; ++x) {
                const bool within = x >= 3 && x < 3 + w && y >= 2 && y < 2 + h;
                const bool ink = kept[y * 260 + x] != ground;
                inked |= within && ink;
                outside |= !within && ink;
            }
        EXPECT_TRUE(inked) << text;
        EXPECT_FALSE(outside) << text << " draws beyond the " << w << " x " << h << " it measured";
    }
}

// The canvas blends a text into a window's memory itself: over every shade of ground it must give
// the pixels SDL's own blit of the same rendering gives.
TEST_F(CanvasTexts, ATextBlendsAsTheWindowLibraryBlitsIt)
{
    const plat::Font font = clockFont();
    const std::string text = "00:00:59.89 Čeněk";
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* ttf = openFontRendererFace(font);
    ASSERT_NE(ttf, nullptr) << TTF_GetError();
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(ttf, text.c_str(), {font.color.r, font.color.g, font.color.b, 255});
    ASSERT_NE(rendered, nullptr) << TTF_GetError();
    SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);

    SDL_Surface* surfaces[2];
    for (SDL_Surface*& s : surfaces) {
        s = SDL_CreateRGBSurfaceWithFormat(0, 300, 48, 32, SDL_PIXELFORMAT_RGB888);
        ASSERT_NE(s, nullptr) << SDL_GetError();
        auto* p = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)  // every channel runs through many values, and so does the top byte
                p[y * s->pitch / 4 + x] = static_cast<Uint32>((x * 7 + y) * 2654435761u);
    }
    SDL_Rect at{5, 4, rendered->w, rendered->h};
    SDL_BlitSurface(rendered, nullptr, surfaces[0], &at);
    {
        const auto canvas = plat::canvasOn(surfaces[1], texts);
        canvas->setClip({0, 0, 300, 40});  // the last rows of the text are clipped away
        canvas->drawText(text, font, 5, 4);
    }
    int differ = 0, clippedAway = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 300; ++x) {
            const Uint32 blitted = static_cast<Uint32*>(surfaces[0]->pixels)[y * surfaces[0]->pitch / 4 + x];
            const Uint32 drawn = static_cast<Uint32*>(surfaces[1]->pixels)[y * surfaces[1]->pitch / 4 + x];
            const Uint32 ground = static_cast<Uint32>((x * 7 + y) * 2654435761u);
            if (y >= 40)
                clippedAway += drawn != ground;
            else
                differ += drawn != blitted;
        }
    EXPECT_EQ(differ, 0) << "pixels that differ from the window library's blit";
    EXPECT_EQ(clippedAway, 0) << "pixels drawn beyond the clip";
    for (SDL_Surface* s : surfaces)
        SDL_FreeSurface(s);
    SDL_FreeSurface(rendered);
    TTF_CloseFont(ttf);
    TTF_Quit();
}

TEST_F(CanvasTexts, TextsMeasuredButNeverDrawnAreLetGo)
{
    // Far more than are kept: each is freed once newer ones push it out (the leak check of the
    // sanitizer run sees any that is not), and a draw after that renders it anew.
    const plat::Font font = clockFont();
    for (int i = 0; i < 40; ++i) {
        int w = 0, h = 0;
        texts.measureToDraw("00:00:" + std::to_string(10 + i) + ".50", font, w, h);
    }
    EXPECT_GT(plat::TextSeam::renderingsWaiting(texts), 0u);
    EXPECT_LT(plat::TextSeam::renderingsWaiting(texts), 40u) << "the oldest are let go";
    EXPECT_EQ(drawn("00:00:10.50", font), drawn("00:00:10.50", font));
}

// Where no canvas draws (a window never painted), a text measured to be drawn is only measured: a
// game no one watches renders nothing.
TEST(CanvasTextsUnseen, ATextIsRenderedAheadOnlyWhileACanvasDraws)
{
    const plat::Font font = clockFont();
    plat::TextService texts;
    int w = 0, h = 0, wAhead = 0, hAhead = 0;
    texts.measureToDraw("0:00:37.19", font, w, h);
    EXPECT_EQ(plat::TextSeam::renderingsWaiting(texts), 0u) << "no canvas draws";
    TestSurface surface(8, 8);
    {
        const auto canvas = plat::canvasOn(surface.s, texts);
        texts.measureToDraw("0:00:37.29", font, wAhead, hAhead);
        EXPECT_EQ(plat::TextSeam::renderingsWaiting(texts), 1u) << "a canvas draws";
        texts.measure("0:00:37.39", font, w, h);
        EXPECT_EQ(plat::TextSeam::renderingsWaiting(texts), 1u) << "a text only measured is not rendered";
    }
    texts.measureToDraw("0:00:37.49", font, w, h);
    EXPECT_EQ(plat::TextSeam::renderingsWaiting(texts), 1u) << "the canvas has gone";
    plat::TextService unseen;
    unseen.measureToDraw("0:00:37.29", font, w, h);
    EXPECT_EQ(std::make_pair(wAhead, hAhead), std::make_pair(w, h)) << "measured ahead or not, the same size";
}

TEST_F(CanvasTexts, ACanvasHoldsOnlyTheLastFewOfACaptionThatKeepsChanging)
{
    TestSurface surface(260, 40);
    ASSERT_NE(surface.s, nullptr);
    const plat::Font font = clockFont();
    const auto canvas = plat::canvasOn(surface.s, texts);
    // A caption that stays: drawn again at a later repaint.
    int w = 0, h = 0;
    texts.measureToDraw("Mrtvých veverek:", font, w, h);
    canvas->drawText("Mrtvých veverek:", font, 0, 0);
    canvas->drawText("Mrtvých veverek:", font, 0, 0);
    // A clock: every caption is measured, drawn once and never again.
    for (int i = 0; i < 300; ++i) {
        const std::string caption = "0:00:" + std::to_string(10 + i / 10) + "." + std::to_string(i % 10) + "9";
        texts.measureToDraw(caption, font, w, h);
        canvas->drawText(caption, font, 0, 20);
    }
    EXPECT_LE(plat::TextSeam::textsHeld(*canvas), 1u + 4u);
    EXPECT_GE(plat::TextSeam::textsHeld(*canvas), 2u) << "the caption that stays, and the clock's latest";
    // The texts drawn with no caption change behind them are kept as before.
    for (int i = 0; i < 100; ++i)
        canvas->drawText("text " + std::to_string(i), font, 0, 0);
    EXPECT_GE(plat::TextSeam::textsHeld(*canvas), 100u);
}
