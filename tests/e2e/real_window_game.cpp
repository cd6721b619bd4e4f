// The real executable in a real X window, played as a player plays it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "GameProcess.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "X11Session.h"
#include "assets/Assets.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

bool anySprite(const plat::RgbImage& shot, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (findSprite(shot, *assets::picture(name)))
            return true;
    return false;
}

// Read as binary, so that length and bytes are those on the disk; a file that cannot be opened
// gives an empty string.
std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The game process is a local of the test body, so it is destroyed before the folder and the X
// server that it uses.
class RealWindowGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the body can use the session
        // without asking again.
        if (!x.ok())
            GTEST_SKIP() << "no Xvfb";
        fs::create_directories(artefacts);
    }
    void save(const plat::RgbImage& shot, const std::string& name) { saveShot(shot, name); }

    X11Session x;
    ScratchFolder dir{"lovec-e2e"};
    fs::path artefacts{LOVEC_ARTEFACTS};
};

TEST_F(RealWindowGame, StartPlayCloseSaveAndQuit)
{
    GameProcess game(x.displayName(), dir.path());
    const unsigned long form1 = x.waitWindow("Form1");
    ASSERT_NE(form1, 0u) << "the game window did not appear";
    int w = 0, h = 0;
    x.clientSize(form1, w, h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 700);
    // iconSizes() gives the widths alone, in the order the property lists them, so another order
    // fails here too.
    EXPECT_EQ(x.iconSizes(form1), (std::vector<int>{48, 64, 128, 256})) << "the squirrel icon at the desktop icons' sizes";
    EXPECT_EQ(x.windowClass(form1), "lovec") << "the desktop entry's name";

    // The capture comes back empty if the start screen does not settle in time.
    const plat::RgbImage start = x.settledCapture(form1, startScreenDrawn);
    save(start, "start-screen.bmp");
    ASSERT_TRUE(startScreenDrawn(start)) << "the meadow and the display are drawn";
    EXPECT_EQ(countNear(start, {610, 400, 280, 90}, kMeadow, 8), 0u) << "right panel covers the meadow colour";
    EXPECT_EQ(countNear(start, {0, 520, 240, 170}, kMeadow, 8), 0u) << "bottom panel covers the meadow colour";
    EXPECT_FALSE(findSprite(start, *assets::picture("veverka_1.bmp"))) << "no squirrel on the meadow before the start";

    // The start button (squirrel face) at 250, 550, 66 x 46.
    x.xdotool("mousemove --window " + std::to_string(form1) + " 283 573 click 1");
    plat::RgbImage running;
    // Both pictures must be in the same capture; any one of the squirrel's four will do.
    EXPECT_TRUE(waitFor([&] {
        running = x.capture(form1);
        return anySprite(running, {"lovec_mec_1.bmp"}) &&
               anySprite(running, {"veverka_1.bmp", "veverka_2.bmp", "veverka_3.bmp", "veverka_4.bmp"});
    })) << "the hunter (sword drawn, facing right) and squirrel 1 appear";
    save(running, "level-1.bmp");
    // Each new capture is compared with the one kept from the wait above, not with the one before
    // it, so a change is still seen however slowly it comes.
    EXPECT_TRUE(waitFor([&] { return !sameRegion(running, x.capture(form1), {650, 30, 240, 28}); })) << "the clock counts down";

    // There is no window manager to hand out the keyboard, and xdotool's keys go to the window
    // that has it.
    ASSERT_TRUE(waitFor([&] { return x.focus(form1); })) << "the game window takes the keyboard";
    // W only once he is seen walking right well inside the meadow: pressed near the right edge,
    // he would walk up along it with most of his picture under the panel, out of sight. Pressed
    // again until the up picture shows; if he is lost from sight, D sends him on to the right, and
    // round to the left edge.
    const auto& right = *assets::picture("lovec_mec_1.bmp");
    const auto& up = *assets::picture("lovec_mec_4.bmp");
    // Where he was last seen, in either picture; it goes into each following search, the one for
    // the bow as well.
    std::optional<std::pair<int, int>> last;
    int unseen = 0;
    EXPECT_TRUE(waitFor([&] {
        const plat::RgbImage shot = x.capture(form1);
        // Looked for first, so that the loop ends without another W once he has turned.
        if (auto at = findSprite(shot, up, last)) {
            last = at;
            return true;
        }
        if (auto at = findSprite(shot, right, last)) {
            last = at;
            unseen = 0;
            // At x = 420 W is sent; at 421 or -1 nothing is, and the next look finds him further
            // on.
            if (at->first >= 0 && at->first <= 420)  // 14 steps short of the edge at least
                x.xdotool("key w");
        } else if (++unseen >= 10) {
            // Sent at the tenth look in a row that shows neither picture. The count then starts
            // again, so the next D comes ten misses later at the soonest.
            x.xdotool("key d");
            unseen = 0;
        }
        return false;
    })) << "W turns the hunter up";
    x.xdotool("key f");
    EXPECT_TRUE(waitFor([&] {
        auto at = findSprite(x.capture(form1), *assets::picture("lovec_luk_4.bmp"), last);
        return at.has_value();
    })) << "F gives him the bow";

    x.requestClose(form1);
    const unsigned long form2 = x.waitWindow("Form2");
    ASSERT_NE(form2, 0u) << "closing the game window shows the results";
    EXPECT_TRUE(x.hasIcon(form2)) << "the results window carries the squirrel icon";
    // The condition always holds, so two equal captures in a row are enough.
    save(x.settledCapture(form2, [](const plat::RgbImage&) { return true; }), "results.bmp");

    ASSERT_TRUE(waitFor([&] { return x.focus(form2); }));
    // The name that the window offers has to go first, as the record must hold the typed one
    // alone.
    x.xdotool("key BackSpace BackSpace BackSpace BackSpace BackSpace");
    x.xdotool("type Jan");
    x.xdotool("mousemove --window " + std::to_string(form2) + " 85 392 click 1");  // "Uložit"
    const fs::path data = dir / "data.dat";
    // The size is asked only once the file exists, since file_size throws for a missing one;
    // waiting for all 34 bytes also keeps a half-written file from being read.
    ASSERT_TRUE(waitFor([&] { return fs::exists(data) && fs::file_size(data) == 34u; })) << "one record saved";
    const std::string bytes = fileText(data);
    ASSERT_EQ(bytes.size(), 34u);
    // The record opens with the length of the name in one byte, then its letters: 3, then J, a and
    // n at offsets 1 to 3.
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes.substr(1, 3), "Jan");

    x.xdotool("mousemove --window " + std::to_string(form2) + " 195 392 click 1");  // "Zavřít"
    EXPECT_EQ(game.waitExit(), 0) << "Zavřít ends the program with exit code 0; it said: " << game.errorOutput();
}

}
