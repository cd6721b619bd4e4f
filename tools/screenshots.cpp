// Draws the README's pictures on the headless backend: the start screen, and level 10 with the
// hunter, the squirrels, the trees and a pine cone in flight.
#include <cstdio>
#include <string>

#include "ImageFile.h"
#include "Program.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"

namespace {

bool save(const plat::RgbImage& shot, const std::string& path)
{
    if (imagefile::writePng(path, {shot.width, shot.height, 3, shot.rgb.data(), shot.rgb.size()}))
        return true;
    std::perror(path.c_str());
    return false;
}

bool coneInSight(TForm1& f)
{
    for (int k = 1; k <= 5; ++k) {
        TForm1::Tree t = f.tree(k);
        const TForm1::Image* cone = t.cone[0];
        if (t.flight->Enabled && t.ticks > 3 && cone->Left > 40 && cone->Left < 550 && cone->Top > 40 && cone->Top < 450)
            return true;
    }
    return false;
}

}

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: screenshots START.png LEVEL.png\n");
        return 2;
    }
    plat::Headless drive;
    Windows w = createWindows(drive.app());
    TForm1& game = *w.Form1;
    game.Show();
    drive.advance(500);
    if (!save(drive.render(game), argv[1]))
        return 1;

    game.level = 10;
    drive.click(*game.SpeedButton1);
    const char* keys = "dswa";
    for (int step = 0; step < 4000; ++step) {
        drive.advance(50);
        game.lives = 3;  // a picture, not a game: the hunter must not fall
        if (step % 40 == 0)
            drive.typeText(game, std::string(1, keys[(step / 40) % 4]));
        if (step > 40 && coneInSight(game))
            return save(drive.render(game), argv[2]) ? 0 : 1;
    }
    std::fprintf(stderr, "no cone came into sight\n");
    return 1;
}
