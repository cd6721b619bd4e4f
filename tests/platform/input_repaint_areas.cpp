// Repainting only the changed parts of a window must give the picture a whole repaint gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Random.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessWindow.h"

using plat::Form;
using plat::Headless;

namespace {

// A square sprite with a white key colour around a coloured block.
std::shared_ptr<const plat::Picture> sprite(uint8_t r, uint8_t g, uint8_t b)
{
    const int n = 12;
    std::vector<uint8_t> rgb(n * n * 3, 255);
    for (int y = 3; y < 9; ++y)
        for (int x = 2; x < 10; ++x) {
            uint8_t* p = &rgb[(y * n + x) * 3];
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
    return plat::Picture::fromRgb("sprite", n, n, std::move(rgb));
}

// Paints nothing; keeps the clips it is painted with.
struct ClipRecorder : plat::Control {
    using Control::Control;
    void paint(plat::Canvas& canvas) override { clips.push_back(canvas.clip()); }
    std::vector<plat::Rect> clips;
};

// The headless backend with its windows painted as they change, as on a screen.
struct PaintedAsChanged : plat::HeadlessBackend {
    bool paintsOnDemand() const override { return false; }
};

}

TEST(RepaintAreas, ChangedPartsRepaintedMatchAWholeRepaint)
{
    Headless drive;
    Form* form = drive.app().CreateForm<Form>();
    form->ClientWidth = 120;
    form->ClientHeight = 90;
    form->Show();

    std::vector<plat::Image*> sprites;
    std::vector<std::shared_ptr<const plat::Picture>> pictures;
    const uint8_t shades[][3] = {{200, 0, 0}, {0, 150, 0}, {0, 0, 220}, {90, 90, 0}, {0, 90, 90}, {120, 0, 120}};
    for (const auto& s : shades) {
        std::string name = "s";  // appended, not prefixed: GCC 12 warns wrongly of an overlap there
        name += std::to_string(sprites.size());
        plat::Image* im = form->add<plat::Image>(name);
        pictures.push_back(sprite(s[0], s[1], s[2]));
        im->Picture = pictures.back();
        im->Transparent = sprites.size() % 2 == 0;
        im->Width = 12;
        im->Height = 12;
        sprites.push_back(im);
    }
    plat::Label* label = form->add<plat::Label>("label");
    label->Left = 30;
    label->Top = 40;
    label->Caption = "0";

    drive.render(*form);
    for (int step = 0; step < 400; ++step) {
        plat::Image* im = sprites[plat::Random(static_cast<int>(sprites.size()))];
        switch (plat::Random(7)) {
        case 0: im->Visible = !im->Visible; break;
        case 1: im->Width = 4 + plat::Random(12); break;
        case 2: label->Caption = std::to_string(plat::Random(100000)); break;
        // What of a sprite covers the meadow whole changes with its picture and its transparency.
        case 3: im->Transparent = !im->Transparent; break;
        case 4: im->Picture = plat::Random(4) == 0 ? nullptr : pictures[plat::Random(static_cast<int>(pictures.size()))]; break;
        default:
            // Also partly and wholly off the client area.
            im->Left = plat::Random(150) - 20;
            im->Top = plat::Random(120) - 20;
            break;
        }
        const plat::RgbImage changed = drive.render(*form);
        form->invalidate();
        const plat::RgbImage whole = drive.render(*form);
        size_t differ = 0;
        while (differ < whole.rgb.size() && changed.rgb[differ] == whole.rgb[differ])
            ++differ;
        ASSERT_EQ(differ, whole.rgb.size()) << "step " << step << ": first difference at x " << differ / 3 % 120
                                            << ", y " << differ / 3 / 120;
    }
}

// A clock's caption changes in a digit or two at each tick: only their columns are painted again,
// and the window then shows what a whole repaint shows.
TEST(RepaintAreas, AClocksTickRepaintsTheColumnsOfItsChangedDigitsOnly)
{
    plat::Application app(std::make_unique<PaintedAsChanged>());
    Form* form = app.CreateForm<Form>();
    form->ClientWidth = 300;
    form->ClientHeight = 60;
    std::vector<uint8_t> wood(300 * 60 * 3);
    for (size_t i = 0; i < wood.size(); ++i)
        wood[i] = static_cast<uint8_t>(150 + (i * 7919) % 97);  // grain, so that a stale pixel shows
    plat::Image* panel = form->add<plat::Image>("panel");
    panel->Width = 300;
    panel->Height = 60;
    panel->Picture = plat::Picture::fromRgb("wood", 300, 60, std::move(wood));
    ClipRecorder* under = form->add<ClipRecorder>("under");
    under->Width = 300;
    under->Height = 60;
    plat::Label* clock = form->add<plat::Label>("clock");
    clock->Font = plat::Font{"Monotype Corsiva", 25, true, true, plat::clMaroon};
    clock->Left = 10;
    clock->Top = 10;
    form->Show();
    auto& window = dynamic_cast<plat::HeadlessWindow&>(*form->window());
    window.render();

    auto caption = [](int hundredths) {
        char text[32];
        std::snprintf(text, sizeof text, "00:00:%02d.%02d", hundredths / 100, hundredths % 100);
        return std::string(text);
    };
    int narrow = 0;
    std::vector<std::string> captions;
    for (int left = 5990; left >= 4990; left -= 10)  // ten seconds of a level's clock
        captions.push_back(caption(left));
    // Ticks falling either side of a hundredth: the last digit goes between 9 and 0, and the
    // caption gains or loses a column or two at its end.
    for (int left = 4990; left >= 4490; left -= 10)
        captions.push_back(caption(left % 30 == 0 ? left : left - 1));
    // Then captions of another shape, and back: the whole label is painted.
    for (const char* text : {"Konec", "0:00:49.80", "00:00:49.80", "00:00:12.34"})
        captions.push_back(text);
    for (const std::string& text : captions) {
        clock->Caption = text;
        under->clips.clear();
        const plat::RgbImage changed = window.render();
        const std::vector<plat::Rect> painted = under->clips;
        form->invalidate();
        const plat::RgbImage whole = window.render();
        ASSERT_TRUE(changed.rgb == whole.rgb) << text << ": the repaint of the changed columns differs from a whole one";
        if (painted.size() == 1 && painted[0].width * 3 < clock->Width)
            ++narrow;
    }
    // Once the clock's layout is made from its slots (after its first ticks), a tick repaints
    // less than a third of the label.
    EXPECT_GE(narrow, 130) << "of " << captions.size() << " captions";
}
