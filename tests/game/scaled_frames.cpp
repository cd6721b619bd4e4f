// A window at device scale 2 shows the same frame as at scale 1 with every picture, fill and line
// doubled, while its texts are rendered at twice their size: sharper, with more distinct levels of
// ink, in the same places. Scenes: the start screen, the shop, level 10 with every actor on the
// meadow, and the results window.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/Edit.h"
#include "platform/Label.h"
#include "platform/SpeedButton.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/GameFixture.h"

namespace {

plat::HeadlessWindow& windowOf(plat::Form& form) { return dynamic_cast<plat::HeadlessWindow&>(form.ensureWindow()); }

// Where the form draws texts, in client pixels: every control showing a caption or a text box.
std::vector<plat::Rect> textAreas(plat::Form& form)
{
    std::vector<plat::Rect> areas;
    for (plat::Control* c : form.controls()) {
        if (!c->Visible)
            continue;
        const auto* label = dynamic_cast<plat::Label*>(c);
        const auto* button = dynamic_cast<plat::SpeedButton*>(c);
        if ((label && !label->Caption.get().empty()) || (button && !button->Caption.get().empty()) ||
            dynamic_cast<plat::Edit*>(c))
            areas.push_back(c->bounds());
    }
    return areas;
}

bool inAny(const std::vector<plat::Rect>& areas, int x, int y)
{
    for (const plat::Rect& r : areas)
        if (r.contains(x, y))
            return true;
    return false;
}

// The bounding box of the pixels within area where two pictures of one size differ.
plat::Rect inkBox(const plat::RgbImage& drawn, const plat::RgbImage& without, const plat::Rect& area)
{
    int x0 = area.right(), y0 = area.bottom(), x1 = area.left, y1 = area.top;
    for (int y = area.top; y < area.bottom(); ++y)
        for (int x = area.left; x < area.right(); ++x)
            if (!(drawn.pixel(x, y) == without.pixel(x, y))) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
    return x1 > x0 ? plat::Rect{x0, y0, x1 - x0, y1 - y0} : plat::Rect{};
}

// The distinct colours of the pixels within the areas (device pixels of a picture at scale).
size_t distinctColours(const plat::RgbImage& shot, const std::vector<plat::Rect>& areas, int scale)
{
    std::set<uint32_t> colours;
    for (const plat::Rect& a : areas)
        for (int y = a.top * scale; y < a.bottom() * scale; ++y)
            for (int x = a.left * scale; x < a.right() * scale; ++x) {
                const plat::Color c = shot.pixel(x, y);
                colours.insert(static_cast<uint32_t>(c.r) << 16 | c.g << 8 | c.b);
            }
    return colours.size();
}

std::string describe(const plat::Rect& r)
{
    return std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height);
}

class ScaledFrames : public GameFixture {
protected:
    plat::RgbImage renderAt(plat::Form& form, int scale)
    {
        windowOf(form).setDeviceScale(scale);
        return drive.render(form);
    }

    void expectCrispAtTwice(plat::Form& form, const char* scene)
    {
        SCOPED_TRACE(scene);
        const plat::RgbImage one = renderAt(form, 1);
        const plat::RgbImage two = renderAt(form, 2);
        ASSERT_EQ(two.width, one.width * 2);
        ASSERT_EQ(two.height, one.height * 2);
        const std::vector<plat::Rect> texts = textAreas(form);
        ASSERT_FALSE(texts.empty());

        // Everything but the texts: each client pixel a 2 x 2 block of its colour.
        size_t otherPixels = 0, textPixelsChanged = 0;
        for (int y = 0; y < two.height; ++y)
            for (int x = 0; x < two.width; ++x) {
                const bool same = two.pixel(x, y) == one.pixel(x / 2, y / 2);
                if (inAny(texts, x / 2, y / 2)) {
                    textPixelsChanged += !same;
                    continue;
                }
                if (!same && otherPixels++ == 0)
                    ADD_FAILURE() << "first pixel outside the texts that is not the doubled one: " << x << ", " << y;
            }
        EXPECT_EQ(otherPixels, 0u);
        EXPECT_GT(textPixelsChanged, 0u) << "the texts are not the doubled ones";
        EXPECT_GT(distinctColours(two, texts, 2), distinctColours(one, texts, 1)) << "more levels of ink";

        // Each label's ink, found against the frame without it, lies where the doubled label's
        // lies, near enough, and inside its doubled bounds.
        for (plat::Control* c : form.controls()) {
            auto* label = dynamic_cast<plat::Label*>(c);
            if (!label || !label->Visible || label->Caption.get().empty())
                continue;
            SCOPED_TRACE(label->Name + " \"" + label->Caption.get() + "\"");
            label->Visible = false;
            const plat::RgbImage twoWithout = renderAt(form, 2);
            const plat::RgbImage oneWithout = renderAt(form, 1);
            label->Visible = true;
            const plat::Rect bounds = label->bounds();
            const plat::Rect inkOne = plat::scaled(inkBox(one, oneWithout, bounds), 2);
            const plat::Rect inkTwo = inkBox(two, twoWithout, plat::scaled(bounds, 2));
            ASSERT_FALSE(inkTwo.empty()) << "the label shows";
            EXPECT_EQ(plat::intersect(inkTwo, plat::scaled(bounds, 2)), inkTwo);
            // A glyph drawn at twice the size is hinted apart: its edges move by a few device
            // pixels, a long caption's end by a few hundredths of its width.
            const int kNear = 4 + inkOne.width / 32;
            EXPECT_NEAR(inkTwo.left, inkOne.left, kNear) << describe(inkTwo) << " against " << describe(inkOne);
            EXPECT_NEAR(inkTwo.top, inkOne.top, kNear) << describe(inkTwo) << " against " << describe(inkOne);
            EXPECT_NEAR(inkTwo.right(), inkOne.right(), kNear) << describe(inkTwo) << " against " << describe(inkOne);
            EXPECT_NEAR(inkTwo.bottom(), inkOne.bottom(), kNear) << describe(inkTwo) << " against " << describe(inkOne);
        }
    }
};

}

TEST_F(ScaledFrames, PicturesAreDoubledAndTextsSharpInTheirPlaces)
{
    expectCrispAtTwice(*Form1, "start screen");
    openShop();
    expectCrispAtTwice(*Form1, "shop open");
    fillMeadow();
    expectCrispAtTwice(*Form1, "level 10, every actor on the meadow");
    Form2->Edit1->Text = "Lovec";
    expectCrispAtTwice(*Form2, "results window with a name typed");
}
