#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/TextService.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessWindow.h"

using namespace plat;

namespace {

constexpr Color kPanel{200, 170, 120};

Font displayFont(int height)
{
    Font f;
    f.family = "Monotype Corsiva";
    f.height = height;
    f.bold = true;
    f.italic = true;
    f.color = clMaroon;
    return f;
}

class DrawLabel : public ::testing::Test {
protected:
    DrawLabel()
    {
        form = drive.app().CreateForm<Form>();
        form->ClientWidth = 300;
        form->ClientHeight = 60;
        std::vector<uint8_t> wood(300 * 60 * 3);
        for (size_t i = 0; i < wood.size(); i += 3) {
            wood[i] = kPanel.r;
            wood[i + 1] = kPanel.g;
            wood[i + 2] = kPanel.b;
        }
        panel = form->add<Image>("panel");
        panel->Width = 300;
        panel->Height = 60;
        panel->Picture = Picture::fromRgb("wood", 300, 60, std::move(wood));
        label = form->add<Label>("label");
        label->Font = displayFont(25);
        label->Left = 10;
        label->Top = 10;
        form->Show();
    }

    Headless drive;
    Form* form = nullptr;
    Image* panel = nullptr;
    Label* label = nullptr;
};

}

TEST_F(DrawLabel, SizeFollowsCaptionAndFont)
{
    label->Caption = "0";
    const int oneDigit = label->Width, lineHeight = label->Height;
    EXPECT_GT(oneDigit, 0);
    label->Caption = "100";
    EXPECT_GT(label->Width, oneDigit) << "the count grows, so does its label";
    EXPECT_EQ(label->Height, lineHeight);
    label->Caption = "Mrtvých veverek:";
    int w = 0, h = 0;
    drive.app().texts().measure("Mrtvých veverek:", displayFont(25), w, h);
    EXPECT_EQ(label->Width, w);
    EXPECT_EQ(label->Height, h);
    label->Font = displayFont(27);
    EXPECT_GT(label->Width, w) << "a font change resizes too";
    EXPECT_GT(label->Height, h);
    label->Caption = "";
    EXPECT_EQ(label->Width, 0);
}

TEST_F(DrawLabel, TextInItsColourOverAShowingBackground)
{
    label->Caption = "Šípů v toulci:";
    RgbImage shot = drive.render(*form);
    int maroon = 0, panelShows = 0, other = 0;
    for (int y = label->Top; y < label->Top + label->Height; ++y) {
        for (int x = label->Left; x < label->Left + label->Width; ++x) {
            const Color c = shot.pixel(x, y);
            if (c == clMaroon)
                ++maroon;
            else if (c == kPanel)
                ++panelShows;
            else
                ++other;
        }
    }
    EXPECT_GT(maroon, 50) << "the strokes are maroon";
    EXPECT_GT(panelShows, maroon) << "between the letters the panel shows through";
    EXPECT_GT(other, 0) << "edges are smoothed into the panel";
    EXPECT_EQ(shot.pixel(label->Left + label->Width + 2, label->Top + 5), kPanel);
}

TEST_F(DrawLabel, ACaptionChangeShowsAtTheNextPaint)
{
    label->Caption = "1";
    const RgbImage before = drive.render(*form);
    label->Caption = "2";
    const RgbImage after = drive.render(*form);
    EXPECT_NE(before.rgb, after.rgb);
    label->Caption = "1";
    EXPECT_EQ(drive.render(*form).rgb, before.rgb) << "the same caption draws the same pixels";
}

// A running clock on a shown window: a caption change repaints only the columns of the digits that
// changed, and what it leaves on the window is what a whole repaint draws; so too in a window at
// device scale 2, where the digits are drawn from slots of twice the size.
TEST_F(DrawLabel, AClockCaptionRepaintsOnlyWhatChanged)
{
    for (const int scale : {2, 1}) {  // scale 2 first, while the client size's slots are not drawn yet
        SCOPED_TRACE("device scale " + std::to_string(scale));
        dynamic_cast<HeadlessWindow&>(form->ensureWindow()).setDeviceScale(scale);
        for (int i = 0; i < 40; ++i) {  // four seconds of a clock, each tick painted
            label->Caption = "00:00:" + std::to_string(50 - i / 10) + "." + std::to_string(i % 10) + "7";
            drive.render(*form);
        }
        const struct {
            const char* was;
            const char* now;
            bool narrow;  // repainted in less than half the label's width
        } cases[] = {
            {"00:00:41.27", "00:00:41.17", true},
            {"00:00:57.29", "00:00:57.20", true},  // a last digit of another width
            {"00:00:41.27", "00:00:38.99", false},
            {"00:00:41.27", "Konec", false},  // not of the layout
            {"Konec", "00:00:41.27", false},
        };
        for (const auto& c : cases) {
            label->Caption = c.was;
            drive.render(*form);
            label->Caption = c.now;
            const RgbImage changed = drive.render(*form);
            int repainted = 0;
            for (const Rect& r : form->paintedAreas())
                repainted += intersect(r, label->bounds()).width;
            EXPECT_GT(repainted, 0) << c.was << " -> " << c.now;
            if (c.narrow) {
                EXPECT_LT(repainted * 2, label->Width) << c.was << " -> " << c.now;
            }
            form->invalidate();
            EXPECT_EQ(drive.render(*form).rgb, changed.rgb) << c.was << " -> " << c.now << ": differs from a whole repaint";
        }
    }
}

// What a clock's label keeps between its ticks is of its font: after the font changes, the ticks
// are sized and painted in the new one, whether its lines are as high or not.
TEST_F(DrawLabel, AClockCaptionAfterAFontChangeIsSizedAndPaintedInTheNewFont)
{
    Font upright = displayFont(25);
    upright.bold = upright.italic = false;
    for (const Font& next : {upright, displayFont(18)}) {
        SCOPED_TRACE("to " + std::to_string(next.height) + (next.bold ? " bold" : " upright"));
        label->Font = displayFont(25);
        const auto tick = [&](int i) {
            label->Caption = "00:00:" + std::to_string(50 - i / 10) + "." + std::to_string(i % 10) + "7";
        };
        for (int i = 0; i < 40; ++i) {
            tick(i);
            drive.render(*form);
        }
        label->Font = next;
        for (int i = 40; i < 80; ++i) {
            tick(i);
            const RgbImage changed = drive.render(*form);
            int w = 0, h = 0;
            drive.app().texts().measure(label->Caption, label->Font, w, h);
            EXPECT_EQ(std::make_pair(label->Width.get(), label->Height.get()), std::make_pair(w, h)) << label->Caption.get();
            form->invalidate();
            EXPECT_EQ(drive.render(*form).rgb, changed.rgb) << label->Caption.get() << ": differs from a whole repaint";
        }
    }
}
