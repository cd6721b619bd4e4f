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

// One finished picture with its output name. The name's ending chooses the encoder in write(), and
// key is the colour that contactSheet() leaves out. write() does not look at key, so the wood
// panels pass a default one.
struct Named {
    std::string name;
    Image img;
    Rgb key;
};

std::vector<Named> sprites()
{
    // The order counts: main() cuts the first sixteen entries into sheets of four, so an entry
    // inserted or moved here can change what those previews show.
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
    for (int d = 1; d <= 4; ++d)
        out.push_back({"sip_" + std::to_string(d) + ".bmp", arrow(d), d == 1 || d == 4 ? keyBlack : keyWhite});
    out.push_back({"ikona.bmp", icon(48), keyWhite});
    return out;
}

// Sprites enlarged, each in a cell of meadow with its key pixels left out, as the game draws them.
Image contactSheet(const std::vector<Named>& list, int scale)
{
    const int cell = 44 * scale, perRow = 8;
    // Rounds up so that a part-filled last row gets its space: 24 sprites make (24 + 7) / 8 = 3
    // rows, 4 sprites make 1.
    const int rows = static_cast<int>((list.size() + perRow - 1) / perRow);
    Image sheet(cell * perRow, cell * rows, Rgb{120, 120, 120});
    for (size_t i = 0; i < list.size(); ++i) {
        const int cx = static_cast<int>(i % perRow) * cell, cy = static_cast<int>(i / perRow) * cell;
        for (int y = scale; y < cell - scale; ++y)
            for (int x = scale; x < cell - scale; ++x)
                sheet.at(cx + x, cy + y) = meadowGreen;
        const Image& img = list[i].img;
        const int ox = cx + (cell - img.w * scale) / 2, oy = cy + (cell - img.h * scale) / 2;
        for (int y = 0; y < img.h * scale; ++y)
            for (int x = 0; x < img.w * scale; ++x) {
                // Integer division repeats a source pixel scale times both ways: at scale 4, x
                // from 0 to 3 reads column 0 and x = 4 reads column 1.
                const Rgb c = img.at(x / scale, y / scale);
                if (!(c == list[i].key))
                    sheet.at(ox + x, oy + y) = c;
            }
    }
    return sheet;
}

void blit(Image& dst, const Image& src, int left, int top, bool keyed)
{
    // The key is read from the bottom-left pixel, not from Named::key, so a keyed picture must
    // show its background there. The read happens even when keyed is false, so src must have at
    // least one pixel.
    const Rgb key = src.at(0, src.h - 1);
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            if (dst.inside(left + x, top + y) && !(keyed && src.at(x, y) == key))
                dst.at(left + x, top + y) = src.at(x, y);
}

// The game window in play, without its texts, to judge the pictures together.
Image scene()
{
    Image win(900, 700, Rgb{240, 240, 240});
    blit(win, meadow(), 0, 0, false);
    blit(win, spruce(1), 120, 90, true);
    blit(win, spruce(2), 400, 330, true);
    blit(win, spruce(3), 300, 160, true);
    blit(win, hunter(Weapon::Bow, 1), 200, 250, true);
    blit(win, arrow(1), 250, 268, true);
    blit(win, hunter(Weapon::Sword, 2), 500, 200, true);
    for (int d = 1; d <= 4; ++d)
        blit(win, squirrel(d), 60 + 90 * d, 400, true);
    blit(win, cone(1), 330, 200, true);
    blit(win, cone(2), 350, 215, true);
    blit(win, arrow(2), 80, 300, true);
    blit(win, arrow(3), 420, 120, true);
    blit(win, wood(300, 600, {{226, 188, 136}, {176, 128, 80}, {0, 240, 395, 500}, 7}), 600, 0, false);
    // The side panel reaches down to y = 600 and this one starts at y = 500, so it must be drawn
    // later to cover the overlap.
    blit(win, wood(900, 200, {{226, 188, 136}, {176, 128, 80}, {0, 100}, 8}), 0, 500, false);
    blit(win, squirrel(1), 263, 553, true);
    return win;
}

bool write(const std::string& dir, const Named& n)
{
    const std::string path = dir + "/" + n.name;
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
    // Without a directory after it, or in another position, the option is passed over and no
    // previews are written.
    if (argc >= 4 && std::strcmp(argv[2], "--preview") == 0)
        preview = argv[3];

    std::vector<Named> all = sprites();
    all.push_back({"pozadi.bmp", meadow(), meadowGreen});
    // Plank seams fall between the lines of text that stand on the wood.
    const Rgb lightGrain{226, 188, 136}, darkGrain{176, 128, 80};
    // Sizes, colours, seams and seeds of this panel and the next are repeated in scene(); change
    // them in both places, or the preview no longer matches the written panels.
    all.push_back({"panel_prave.jpg", wood(300, 600, {lightGrain, darkGrain, {0, 240, 395, 500}, 7}), {}});
    all.push_back({"panel_dole.jpg", wood(900, 200, {lightGrain, darkGrain, {0, 100}, 8}), {}});
    all.push_back({"vysledky.jpg", wood(300, 450, {{140, 92, 56}, {96, 60, 34}, {0, 65, 155, 245, 335, 425}, 21}), {}});
    bool ok = true;
    // write() stands before ok in the &&, so one failure does not keep the remaining pictures from
    // being tried.
    for (const Named& n : all)
        ok = write(dir, n) && ok;

    if (!preview.empty()) {
        const std::vector<Named> list = sprites();
        ok = writePng(preview + "/sprites.png", contactSheet(list, 4)) && ok;
        // first runs 0, 4, 8, 12 and gives sheet1 to sheet4: sword hunters, bow hunters,
        // squirrels, then the three spruces with the first cone. The list needs at least 16
        // entries for these ranges.
        for (size_t first = 0; first + 4 <= 16; first += 4)
            ok = writePng(preview + "/sheet" + std::to_string(first / 4 + 1) + ".png",
                          contactSheet({list.begin() + first, list.begin() + first + 4}, 8)) && ok;
        ok = writePng(preview + "/scene.png", scene()) && ok;
        // The limit lets the wood panels through, the narrowest being 300 wide, and the meadow;
        // pozadi.bmp becomes pozadi.png.
        for (const Named& n : all)
            if (n.img.w >= 300)
                ok = writePng(preview + "/" + n.name.substr(0, n.name.find('.')) + ".png", n.img) && ok;
    }
    return ok ? 0 : 1;
}
