// Draws every picture of the game into the directory given as the first argument.
// With --preview DIR it also writes PNG contact sheets there, the sprites enlarged on the meadow.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Figures.h"
#include "Files.h"
#include "Scenery.h"

using namespace art;

namespace {

// key is the colour the contact sheet leaves out. It is not passed to the file writers, and the
// wood panels leave it at its default.
struct Named {
    std::string name;
    Image img;
    Rgb key;
};

// The order matters to the previews, which main cuts out by position: entries 0 to 7 are the
// hunters, 8 to 15 the four squirrels, the three trees and the first cone. Insert a sprite before
// these and the slices there must move too.
std::vector<Named> sprites()
{
    std::vector<Named> out;
    for (int d = 1; d <= 4; ++d)
        out.push_back({"lovec_mec_" + std::to_string(d) + ".bmp", hunter(Weapon::Sword, d), keyWhite});
    for (int d = 1; d <= 4; ++d)
        out.push_back({"lovec_luk_" + std::to_string(d) + ".bmp", hunter(Weapon::Bow, d), keyWhite});
    for (int d = 1; d <= 4; ++d)
        out.push_back({"veverka_" + std::to_string(d) + ".bmp", squirrel(d), keyWhite});
    for (int f = 1; f <= 3; ++f)
        out.push_back({"strom_" + std::to_string(f) + ".bmp", spruce(f), keyWhite});
    for (int f = 1; f <= 4; ++f)
        out.push_back({"siska_" + std::to_string(f) + ".bmp", cone(f), keyWhite});
    // Arrows 1 and 4 are keyed on black, 2 and 3 on white; the sheet would otherwise test them
    // against the wrong colour.
    for (int d = 1; d <= 4; ++d)
        out.push_back({"sip_" + std::to_string(d) + ".bmp", arrow(d), d == 1 || d == 4 ? keyBlack : keyWhite});
    out.push_back({"ikona.bmp", icon(48), keyWhite});
    return out;
}

// Sprites enlarged, each in a cell of meadow with its key pixels left out, as the game draws them.
Image contactSheet(const std::vector<Named>& list, int scale)
{
    const int cell = 44 * scale, perRow = 8;
    // Rounds up: 24 sprites fill 3 rows, and a 25th would open a fourth.
    const int rows = static_cast<int>((list.size() + perRow - 1) / perRow);
    Image sheet(cell * perRow, cell * rows, Rgb{120, 120, 120});
    for (size_t i = 0; i < list.size(); ++i) {
        const int cx = static_cast<int>(i % perRow) * cell, cy = static_cast<int>(i / perRow) * cell;
        // Leaves a border one enlarged pixel wide in the sheet's grey, so that neighbouring cells
        // stay apart.
        for (int y = scale; y < cell - scale; ++y)
            for (int x = scale; x < cell - scale; ++x)
                sheet.at(cx + x, cy + y) = meadowGreen;
        const Image& img = list[i].img;
        const int ox = cx + (cell - img.w * scale) / 2, oy = cy + (cell - img.h * scale) / 2;
        for (int y = 0; y < img.h * scale; ++y)
            for (int x = 0; x < img.w * scale; ++x) {
                // The integer division repeats a source pixel scale times each way: at scale 4, x
                // from 8 to 11 all read column 2.
                const Rgb c = img.at(x / scale, y / scale);
                if (!(c == list[i].key))
                    sheet.at(ox + x, oy + y) = c;
            }
    }
    return sheet;
}

bool write(const std::string& dir, const Named& n)
{
    const std::string path = dir + "/" + n.name;
    // The name's ending picks the format, so anything but ".jpg" is written as BMP; 90 is the JPEG
    // quality.
    const bool ok = n.name.ends_with(".jpg") ? writeJpeg(path, n.img, 90) : writeBmp(path, n.img);
    if (!ok)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

}

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: draw_assets OUTPUT_DIR [--preview DIR]\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::string preview;
    // Recognised as the second argument with a directory after it; otherwise preview stays empty
    // and no PNG is written.
    if (argc >= 4 && std::strcmp(argv[2], "--preview") == 0)
        preview = argv[3];

    std::vector<Named> all = sprites();
    all.push_back({"pozadi.bmp", meadow(), meadowGreen});
    // Plank seams fall between the lines of text that stand on the wood.
    const Rgb lightGrain{226, 188, 136}, darkGrain{176, 128, 80};
    all.push_back({"panel_prave.jpg", wood(300, 600, {lightGrain, darkGrain, {0, 240, 395, 500}, 7}), {}});
    all.push_back({"panel_dole.jpg", wood(900, 200, {lightGrain, darkGrain, {0, 100}, 8}), {}});
    all.push_back({"vysledky.jpg", wood(300, 450, {{140, 92, 56}, {96, 60, 34}, {0, 65, 155, 245, 335, 425}, 21}), {}});
    bool ok = true;
    // write stands left of && so that it runs even after a failure: one unwritable file does not
    // stop the others, but still makes the exit status 1.
    for (const Named& n : all)
        ok = write(dir, n) && ok;

    if (!preview.empty()) {
        // The sheets need the sprites without the scenery that was added to all.
        const std::vector<Named> list = sprites();
        ok = writePng(preview + "/sprites.png", contactSheet(list, 4)) && ok;
        ok = writePng(preview + "/hunter.png", contactSheet({list.begin(), list.begin() + 8}, 8)) && ok;
        ok = writePng(preview + "/animals.png", contactSheet({list.begin() + 8, list.begin() + 16}, 8)) && ok;
        // Large pictures are told from sprites by their width: the wood panels, 300 and 900 wide,
        // pass. Cutting the name at its first dot turns "panel_dole.jpg" into "panel_dole.png".
        for (const Named& n : all)
            if (n.img.w >= 300)
                ok = writePng(preview + "/" + n.name.substr(0, n.name.find('.')) + ".png", n.img) && ok;
    }
    return ok ? 0 : 1;
}
