// Repainting only the changed parts of a window must give the picture a whole repaint gives.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Form.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/Random.h"
#include "platform/headless/Headless.h"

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
        plat::Image* im = form->add<plat::Image>("s" + std::to_string(sprites.size()));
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
