/*
 * Drives a SpeedButton on a small form with simulated mouse and keyboard input, and checks when
 * its click handler runs and which pixels it paints. The fixture builds the form and the button
 * afresh for a test, and the handler does nothing but count its calls, so a test compares that
 * counter with what it expects. The painting tests render the form, change the button's state and
 * render again. Fixed coordinates in the tests depend on the position and size set in the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Form.h"
#include "platform/SpeedButton.h"
#include "platform/headless/Headless.h"

using namespace plat;

namespace {

class ButtonClick : public ::testing::Test {
protected:
    ButtonClick()
    {
        form = drive.app().CreateForm<Form>();
        form->ClientWidth = 200;
        form->ClientHeight = 100;
        button = form->add<SpeedButton>("button");
        // With these four values the button covers x 20 to 84 and y 20 to 59. Changing them means
        // changing the points in the tests: (84, 59) is the last pixel inside and x = 85 the first
        // one outside.
        button->Left = 20;
        button->Top = 20;
        button->Width = 65;
        button->Height = 40;
        button->Caption = "šípy";
        Font f;
        f.family = "Monotype Corsiva";
        f.height = 16;
        f.bold = true;
        f.italic = true;
        button->Font = f;
        button->OnClick = [this] { ++clicks; };
        form->Show();
    }

    Headless drive;
    Form* form = nullptr;
    SpeedButton* button = nullptr;
    int clicks = 0;
};

// A squirrel-like glyph: orange body on a white key.
std::shared_ptr<const Picture> glyph()
{
    std::vector<uint8_t> rgb;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // The body spans 5 to 14 both ways, so it has 10 x 10 = 100 pixels, the number the
            // coloured count is compared with further down.
            const bool body = x >= 5 && x < 15 && y >= 5 && y < 15;
            rgb.insert(rgb.end(), {uint8_t(body ? 200 : 255), uint8_t(body ? 80 : 255), uint8_t(body ? 0 : 255)});
        }
    return Picture::fromRgb("glyph", 20, 20, std::move(rgb));
}

// Black and white count as grey here too, since only the equality of the channels matters.
bool grey(Color c) { return c.r == c.g && c.g == c.b; }

}

TEST_F(ButtonClick, ClicksOnlyWhenEnabledAndReleasedInside)
{
    struct {
        const char* what;
        bool enabled;
        bool disableWhileHeld;
        int releaseX, releaseY;
        int clicks;
    } const cases[] = {
        {"enabled, released inside", true, false, 50, 40, 1},
        {"released at the last pixel inside", true, false, 84, 59, 1},
        {"released outside", true, false, 120, 40, 0},
        {"released just right of it", true, false, 85, 40, 0},
        {"disabled", false, false, 50, 40, 0},
        {"disabled while held", true, true, 50, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        // Set in each round because the cases share one button and a disabled case would otherwise
        // leave it disabled for the next.
        button->Enabled = c.enabled;
        drive.mouseDown(*form, 50, 40);
        if (c.disableWhileHeld)
            button->Enabled = false;
        drive.mouseUp(*form, c.releaseX, c.releaseY);
        EXPECT_EQ(clicks, c.clicks);
        // The pressed state has to end with the release, even when that happens outside or after
        // the button was disabled.
        EXPECT_FALSE(button->pressed());
    }
}

TEST_F(ButtonClick, ClickRunsTheHandlerOnlyWhileEnabled)
{
    EXPECT_TRUE(button->Click());
    button->Enabled = false;
    EXPECT_FALSE(button->Click());
    drive.click(*button);
    // Only the first Click() counts; the direct call and the mouse click on the disabled button
    // add nothing.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonClick, NeverTakesTheFocusSoTypingReachesTheWindow)
{
    std::u32string typed;
    form->OnKeyPress = [&](char32_t& key) { typed += key; };
    drive.click(*button);
    drive.typeText(*form, "de");
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(form->focusedControl(), nullptr);
    EXPECT_EQ(typed, U"de");
}

TEST_F(ButtonClick, LooksPressedWhileHeld)
{
    const RgbImage up = drive.render(*form);
    EXPECT_EQ(up.pixel(20, 20), clWhite) << "raised: light top-left edge";
    EXPECT_NE(up.pixel(84, 59), clWhite) << "raised: dark bottom-right edge";
    drive.mouseDown(*form, 50, 40);
    EXPECT_TRUE(button->pressed());
    const RgbImage down = drive.render(*form);
    EXPECT_NE(down.pixel(20, 20), clWhite) << "pressed: the bevel turns over";
    EXPECT_EQ(down.pixel(84, 59), clWhite);
    EXPECT_NE(down.rgb, up.rgb);
    drive.mouseUp(*form, 50, 40);
    EXPECT_EQ(drive.render(*form).rgb, up.rgb);
}

TEST_F(ButtonClick, DisabledCaptionAndGlyphLookGreyed)
{
    // Two pixels in from the button's edges, x 22 to 82 and y 22 to 57, which keeps the bevel's
    // light and dark lines out of the counts.
    Rect face{22, 22, 61, 36};
    auto colours = [&](const RgbImage& shot, int& dark, int& coloured, int& greyText) {
        dark = coloured = greyText = 0;
        for (int y = face.top; y < face.bottom(); ++y)
            for (int x = face.left; x < face.right(); ++x) {
                const Color c = shot.pixel(x, y);
                if (c.r < 60 && c.g < 60 && c.b < 60)
                    ++dark;
                if (!grey(c))
                    ++coloured;
                if (grey(c) && c.r >= 130 && c.r <= 190)
                    ++greyText;
            }
    };
    int dark = 0, coloured = 0, greyText = 0;
    colours(drive.render(*form), dark, coloured, greyText);
    EXPECT_GT(dark, 20) << "an enabled caption is black";
    button->Enabled = false;
    colours(drive.render(*form), dark, coloured, greyText);
    EXPECT_EQ(dark, 0);
    EXPECT_GT(greyText, 20) << "a disabled caption is grey";

    // Without a caption, coloured pixels can come only from the glyph.
    button->Caption = "";
    button->Glyph = glyph();
    button->Enabled = true;
    colours(drive.render(*form), dark, coloured, greyText);
    EXPECT_EQ(coloured, 100) << "the whole glyph body, centred, key pixels skipped";
    button->Enabled = false;
    const RgbImage greyed = drive.render(*form);
    colours(greyed, dark, coloured, greyText);
    EXPECT_EQ(coloured, 0) << "a disabled glyph is drawn in greys";
    // The 20 x 20 glyph is centred in 65 x 40, so it starts at about (42, 30). Point (52, 40) then
    // falls in its body, and (44, 32) in the white border.
    EXPECT_NE(greyed.pixel(52, 40), clBtnFace) << "the greyed body still shows";
    EXPECT_EQ(greyed.pixel(44, 32), clBtnFace) << "and its key pixels still do not";
}
