// The frames the game draws straight into memory match, pixel for pixel, what SDL's software
// renderer draws of the same windows: the start screen, the shop, level 10 with every actor on the
// meadow and the frames of its running play (at device scale 1 and 2), and the results window.
#include <gtest/gtest.h>

#include "support/GameFixture.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

plat::HeadlessWindow& windowOf(plat::Form& form) { return dynamic_cast<plat::HeadlessWindow&>(form.ensureWindow()); }

// The form's whole client area drawn through the software renderer, then the window drawing
// into memory again (on a new surface, so the next render paints everything afresh).
plat::RgbImage throughRenderer(plat::Headless& drive, plat::Form& form)
{
    windowOf(form).drawThroughRenderer(true);
    plat::RgbImage shot = drive.render(form);
    windowOf(form).drawThroughRenderer(false);
    return shot;
}

// The first pixel where two frames differ, as text, or "" when they are the same.
std::string firstDifference(const plat::RgbImage& a, const plat::RgbImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return "sizes differ";
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

class DrawnFrames : public GameFixture {
protected:
    void expectSameAsRenderer(plat::Form& form, const char* scene)
    {
        SCOPED_TRACE(scene);
        const plat::RgbImage direct = drive.render(form);
        EXPECT_EQ(firstDifference(direct, throughRenderer(drive, form)), "");
    }

    // Frames of running play repaint only what changed on the pixels kept from the frame before;
    // every tenth is held against a whole frame from the renderer.
    void expectRunningPlaySameAsRenderer()
    {
        type("e");
        for (int frame = 1; frame <= 60; ++frame) {
            advance(20);
            if (frame % 5 == 0)
                type(frame % 10 ? "f" : "d");
            const plat::RgbImage direct = drive.render(*Form1);
            if (frame % 10 == 0) {
                SCOPED_TRACE("frame " + std::to_string(frame));
                EXPECT_EQ(firstDifference(direct, throughRenderer(drive, *Form1)), "");
            }
        }
    }
};

}

TEST_F(DrawnFrames, StartScreenAndShopMatchTheRenderer)
{
    expectSameAsRenderer(*Form1, "start screen: disabled shop buttons with greyed glyphs");
    openShop();
    expectSameAsRenderer(*Form1, "shop open");
}

TEST_F(DrawnFrames, LevelTenAndItsRunningPlayMatchTheRenderer)
{
    fillMeadow();
    expectSameAsRenderer(*Form1, "level 10, every actor on the meadow");
    expectRunningPlaySameAsRenderer();
}

// At twice the size the clock's digits are drawn from slots of their own size, a little apart
// from the client's slots doubled: what a tick repaints must still leave no ink of the last one.
TEST_F(DrawnFrames, AtDeviceScaleTwoLevelTenAndItsRunningPlayMatchTheRenderer)
{
    windowOf(*Form1).setDeviceScale(2);
    fillMeadow();
    expectSameAsRenderer(*Form1, "level 10 at scale 2");
    expectRunningPlaySameAsRenderer();
}

TEST_F(DrawnFrames, ResultsWindowMatchesTheRenderer)
{
    Form2->Edit1->Text = "Lovec";
    expectSameAsRenderer(*Form2, "results window with a name typed");
}
