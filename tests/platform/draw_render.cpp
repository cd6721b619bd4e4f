/*
 * Renders a 40 x 30 form with small pictures on it and compares single pixels with positions
 * worked out by hand. The tests make their pictures from raw RGB bytes, place them through the
 * fixture's helper and read the pixels that render returns. They cover stacking, cutting at edges,
 * key-colour transparency and repainting. The repainting tests render, change a control and render
 * again, so the second picture depends on what the first left on the window.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/headless/Headless.h"

using namespace plat;

namespace {

// No picture below contains this colour, so a pixel that has it was not painted by a picture.
constexpr Color kBackground{10, 100, 10};

std::shared_ptr<const Picture> solid(int w, int h, Color c)
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i)
        rgb.insert(rgb.end(), {c.r, c.g, c.b});
    return Picture::fromRgb("solid", w, h, std::move(rgb));
}

// A w x h picture filled with the key colour except the pixels listed.
std::shared_ptr<const Picture> sprite(int w, int h, Color key, const std::vector<std::pair<int, Color>>& pixels)
{
    std::vector<uint8_t> rgb;
    for (int i = 0; i < w * h; ++i)
        rgb.insert(rgb.end(), {key.r, key.g, key.b});
    for (auto [index, c] : pixels) {
        // The index counts pixels row by row from the top left, y * w + x, with three bytes to a
        // pixel. In a picture 4 wide, index 9 is (1, 2) and starts at byte 27. Nothing checks the
        // range, so an index must stay below w * h.
        rgb[index * 3] = c.r;
        rgb[index * 3 + 1] = c.g;
        rgb[index * 3 + 2] = c.b;
    }
    return Picture::fromRgb("sprite", w, h, std::move(rgb));
}

class DrawRender : public ::testing::Test {
protected:
    DrawRender()
    {
        form = drive.app().CreateForm<Form>();
        form->ClientWidth = 40;
        form->ClientHeight = 30;
        form->BackgroundColor = kBackground;
        // The form is shown while still empty; the tests add their pictures to a window that is
        // already visible.
        form->Show();
    }

    Image* image(int left, int top, std::shared_ptr<const Picture> pic, bool transparent = false)
    {
        // The count of controls already on the form makes the names differ: Image0, then Image1
        // and so on.
        Image* img = form->add<Image>("Image" + std::to_string(form->controls().size()));
        img->Picture = pic;
        img->Transparent = transparent;
        img->Left = left;
        img->Top = top;
        // The control takes its picture's size, so a test that wants cutting or spare room must
        // change Width and Height afterwards. A null picture gets a 10 x 10 control, which leaves
        // an area to check for stray painting.
        img->Width = pic ? pic->width() : 10;
        img->Height = pic ? pic->height() : 10;
        return img;
    }

    Headless drive;
    Form* form = nullptr;
};

}

TEST_F(DrawRender, LaterControlsPaintOverEarlierOnes)
{
    image(0, 0, solid(20, 20, {255, 0, 0}));
    image(10, 10, solid(20, 20, {0, 0, 255}));
    RgbImage shot = drive.render(*form);
    // A wrong size ends the test here, before pixels are read at coordinates that assume 40 x 30.
    ASSERT_EQ(shot.width, 40);
    ASSERT_EQ(shot.height, 30);
    EXPECT_EQ(shot.pixel(5, 5), (Color{255, 0, 0}));
    EXPECT_EQ(shot.pixel(15, 15), (Color{0, 0, 255})) << "the later picture lies above";
    EXPECT_EQ(shot.pixel(35, 5), kBackground);
}

TEST_F(DrawRender, PicturesAreCutNeverScaled)
{
    // Larger than its control: cut at the control's rectangle.
    Image* big = image(2, 2, solid(30, 30, {255, 0, 0}));
    // The control now covers x 2 to 9 and y 2 to 7, while its picture would reach x 31. The points
    // at x = 10 and y = 8 are the first ones past the cut.
    big->Width = 8;
    big->Height = 6;
    // Smaller than its control: drawn at natural size, the rest of the control shows what is below.
    Image* small = image(20, 2, solid(4, 3, {0, 0, 255}));
    // The picture itself covers only x 20 to 23 and y 2 to 4 of this control, so (24, 4) and (23,
    // 5) are inside the control but outside the picture.
    small->Width = 15;
    small->Height = 15;
    RgbImage shot = drive.render(*form);
    struct {
        int x, y;
        Color expected;
        const char* why;
    } const cases[] = {
        {2, 2, {255, 0, 0}, "big: top-left"},
        {9, 7, {255, 0, 0}, "big: last pixel inside its control"},
        {10, 7, kBackground, "big: right of its control"},
        {9, 8, kBackground, "big: below its control"},
        {23, 4, {0, 0, 255}, "small: last picture pixel"},
        {24, 4, kBackground, "small: right of its picture"},
        {23, 5, kBackground, "small: below its picture"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shot.pixel(c.x, c.y), c.expected) << c.why;
}

TEST_F(DrawRender, PicturesAcrossTheClientEdgeShowTheirInsidePart)
{
    // Corner pixels mark where each part of the picture lands.
    auto marked = sprite(10, 10, {255, 0, 0}, {{0, {0, 255, 0}}, {99, {0, 0, 255}}});
    // Window pixel (0, 0) shows picture pixel (5, 5), and the blue corner at index 99, which is
    // (9, 9), lands on (4, 4).
    image(-5, -5, marked);
    // Here the green corner lands on (35, 25), and the window's last pixel (39, 29) shows picture
    // pixel (4, 4).
    image(35, 25, marked);
    RgbImage shot = drive.render(*form);
    EXPECT_EQ(shot.pixel(0, 0), (Color{255, 0, 0}));
    EXPECT_EQ(shot.pixel(4, 4), (Color{0, 0, 255})) << "a negative position shows the lower-right part";
    EXPECT_EQ(shot.pixel(5, 5), kBackground);
    EXPECT_EQ(shot.pixel(35, 25), (Color{0, 255, 0})) << "the upper-left part shows at the far corner";
    EXPECT_EQ(shot.pixel(39, 29), (Color{255, 0, 0}));
    EXPECT_EQ(shot.pixel(34, 29), kBackground);
}

// Sprites skip exactly the pixels of their key colour, the bottom-left pixel: a pixel one step
// away from the key is drawn.
TEST_F(DrawRender, TransparentPicturesSkipExactlyTheirKeyColour)
{
    struct {
        const char* name;
        Color key;
        Color nearKey;
    } const sprites[] = {
        {"white-keyed", {255, 255, 255}, {254, 255, 255}},
        {"black-keyed", {0, 0, 0}, {0, 0, 1}},
    };
    const Color body{128, 0, 0};
    // 4 x 4: key all round, body at (1,1) and (2,1), near-key at (1,2), key again at (2,2).
    int top = 0;
    for (const auto& s : sprites) {
        auto pic = sprite(4, 4, s.key, {{5, body}, {6, body}, {9, s.nearKey}});
        // The same picture is placed twice, transparent at x = 0 and opaque at x = 10, so the flag
        // alone accounts for the difference.
        image(0, top, pic, true);
        image(10, top, pic, false);
        top += 10;
    }
    RgbImage shot = drive.render(*form);
    // Both sprites are in the one rendered image, so this loop repeats the steps of 10 used to
    // place them.
    top = 0;
    for (const auto& s : sprites) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(shot.pixel(0, top + 3), kBackground) << "the key pixel itself";
        EXPECT_EQ(shot.pixel(2, top + 2), kBackground);
        EXPECT_EQ(shot.pixel(1, top + 1), body);
        EXPECT_EQ(shot.pixel(2, top + 1), body);
        EXPECT_EQ(shot.pixel(1, top + 2), s.nearKey) << "a near-key pixel is drawn as it is";
        EXPECT_EQ(shot.pixel(10, top + 3), s.key) << "an opaque picture draws its key colour";
        EXPECT_EQ(shot.pixel(12, top + 2), s.key);
        top += 10;
    }
}

TEST_F(DrawRender, HiddenControlsAndMissingPicturesDrawNothing)
{
    Image* hidden = image(0, 0, solid(10, 10, {255, 0, 0}));
    hidden->Visible = false;
    // This control covers x 20 to 29 and y 0 to 9, so (25, 5) would show anything it painted.
    image(20, 0, nullptr);
    RgbImage shot = drive.render(*form);
    EXPECT_EQ(shot.pixel(5, 5), kBackground);
    EXPECT_EQ(shot.pixel(25, 5), kBackground);
    hidden->Visible = true;
    EXPECT_EQ(drive.render(*form).pixel(5, 5), (Color{255, 0, 0})) << "a change shows at the next paint";
}

TEST_F(DrawRender, MovingAPictureShowsItAtItsNewPlace)
{
    Image* img = image(0, 0, sprite(4, 4, clWhite, {{5, {0, 0, 255}}}), true);
    EXPECT_EQ(drive.render(*form).pixel(1, 1), (Color{0, 0, 255}));
    // The only blue pixel is index 5, (1, 1) in the sprite, so after the move it belongs at (21,
    // 11).
    img->Left = 20;
    img->Top = 10;
    RgbImage shot = drive.render(*form);
    EXPECT_EQ(shot.pixel(1, 1), kBackground);
    EXPECT_EQ(shot.pixel(21, 11), (Color{0, 0, 255}));
}

// Only the damaged part of the window is painted again: a picture repainted under a moving sprite
// must not cover the sprites that lie outside the damage.
TEST_F(DrawRender, RepaintingUnderAMovingSpriteKeepsTheOthers)
{
    // An opaque picture over the whole client area: clearing the sprite's old place means painting
    // this picture again there, not the background.
    image(0, 0, solid(40, 30, {205, 223, 164}));
    Image* mover = image(0, 0, sprite(4, 4, clWhite, {{5, {0, 0, 255}}}), true);
    image(30, 20, sprite(4, 4, clWhite, {{5, {255, 0, 0}}}), true);
    RgbImage shot = drive.render(*form);
    ASSERT_EQ(shot.pixel(31, 21), (Color{255, 0, 0}));
    // The old and new places lie within x 0 to 13 and y 0 to 3, well away from the red sprite at x
    // 30 to 33 and y 20 to 23.
    mover->Left = 10;
    shot = drive.render(*form);
    EXPECT_EQ(shot.pixel(1, 1), (Color{205, 223, 164})) << "the old place is cleared";
    EXPECT_EQ(shot.pixel(11, 1), (Color{0, 0, 255}));
    EXPECT_EQ(shot.pixel(31, 21), (Color{255, 0, 0})) << "the sprite outside the damage stays";
}

// The background is filled only where no opaque picture will cover it: once a picture stops
// covering a pixel, however it stops, that pixel shows the background again.
TEST_F(DrawRender, BackgroundShowsWhereAnOpaquePictureNoLongerCovers)
{
    const Color red{255, 0, 0};
    const auto picture = solid(20, 20, red);
    Image* img = image(0, 0, picture);
    // The checked pixel must be one that the change uncovers. With Width 8 the control ends at x =
    // 7, so (10, 5) is free; a 4 x 4 picture ends at 3, so (10, 10) is. The transparent case draws
    // nothing because the bottom-left pixel, the key, is red like all the others.
    struct {
        const char* change;
        std::function<void()> apply;
        int x, y;  // a pixel that was covered before the change
    } const cases[] = {
        {"hidden", [&] { img->Visible = false; }, 5, 5},
        {"drawn transparent (all key colour)", [&] { img->Transparent = true; }, 5, 5},
        {"picture removed", [&] { img->Picture = nullptr; }, 5, 5},
        {"moved right", [&] { img->Left = 10; }, 5, 5},
        {"control made narrower than the picture", [&] { img->Width = 8; }, 10, 5},
        {"picture replaced by a smaller one", [&] { img->Picture = solid(4, 4, red); }, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Undoes whatever the previous case changed. A new case that alters another property, such
        // as Top or Height, needs a reset here as well.
        img->Visible = true;
        img->Transparent = false;
        img->Picture = picture;
        img->Left = 0;
        img->Width = 20;
        // Rendering before the change makes sure the pixel really was covered, so the background
        // seen afterwards comes from the repaint.
        ASSERT_EQ(drive.render(*form).pixel(c.x, c.y), red);
        c.apply();
        const RgbImage shot = drive.render(*form);
        EXPECT_EQ(shot.pixel(c.x, c.y), kBackground);
        // No case ever covers this point, since the pictures end at y = 19.
        EXPECT_EQ(shot.pixel(25, 25), kBackground);
    }
}
