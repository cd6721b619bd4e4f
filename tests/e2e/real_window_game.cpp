// The real executable in a real X window, driven as a player drives it.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ImageFile.h"
#include "X11Session.h"
#include "assets/Assets.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Where a sprite is drawn on the meadow of a screenshot: of its non-key pixels that fall on the
// meadow (at least half of them: it may stand across an edge), all but a tenth match (another
// sprite may lie over part of it).
bool findSprite(const plat::RgbImage& shot, const plat::Picture& sprite, int& foundX, int& foundY)
{
    if (shot.width < 600 || shot.height < 500)
        return false;  // the window is gone
    const plat::Color key = sprite.keyColor();
    std::vector<std::pair<int, int>> figure;
    for (int y = 0; y < sprite.height(); ++y)
        for (int x = 0; x < sprite.width(); ++x)
            if (!(sprite.pixel(x, y) == key))
                figure.push_back({x, y});
    for (int top = 1 - sprite.height(); top < 500; ++top)
        for (int left = 1 - sprite.width(); left < 600; ++left) {
            size_t seen = 0, misses = 0;
            const size_t allowed = figure.size() / 10;
            for (auto [x, y] : figure) {
                const int sx = left + x, sy = top + y;
                if (sx < 0 || sy < 0 || sx >= 600 || sy >= 500)
                    continue;
                ++seen;
                if (!(shot.pixel(sx, sy) == sprite.pixel(x, y)) && ++misses > allowed)
                    break;
            }
            if (misses <= allowed && seen * 2 >= figure.size()) {
                foundX = left;
                foundY = top;
                return true;
            }
        }
    return false;
}

// Whether each group has a sprite that shows in one capture taken before `deadline`. The search
// itself may be slow in a debug or sanitizer build, so only the moment of each capture counts.
bool spritesShowBefore(X11Session& x, unsigned long w, const std::vector<std::vector<std::string>>& groups,
                       std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        auto taken = std::chrono::steady_clock::now();
        plat::RgbImage shot = x.capture(w);
        bool all = true;
        for (const auto& group : groups) {
            bool any = false;
            for (const std::string& name : group) {
                int fx, fy;
                any = any || findSprite(shot, *assets::picture(name), fx, fy);
            }
            all = all && any;
        }
        if (all)
            return true;
        if (taken >= deadline)
            return false;
        std::this_thread::sleep_for(20ms);
    }
}

bool spriteShowsBefore(X11Session& x, unsigned long w, const std::string& name, std::chrono::steady_clock::time_point deadline)
{
    return spritesShowBefore(x, w, {{name}}, deadline);
}

bool waitForSprite(X11Session& x, unsigned long w, const std::string& name, std::chrono::milliseconds within)
{
    return spriteShowsBefore(x, w, name, std::chrono::steady_clock::now() + within);
}

size_t countNear(const plat::RgbImage& shot, plat::Rect r, plat::Color c, int tolerance)
{
    size_t n = 0;
    if (shot.width < r.right() || shot.height < r.bottom())
        return 0;
    for (int y = r.top; y < r.bottom(); ++y)
        for (int x = r.left; x < r.right(); ++x) {
            plat::Color p = shot.pixel(x, y);
            if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance)
                ++n;
        }
    return n;
}

bool sameRegion(const plat::RgbImage& a, const plat::RgbImage& b, plat::Rect r)
{
    if (a.width < r.right() || a.height < r.bottom() || b.width < r.right() || b.height < r.bottom())
        return a.rgb == b.rgb;
    for (int y = r.top; y < r.bottom(); ++y)
        for (int x = r.left; x < r.right(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y)))
                return false;
    return true;
}

class RealWindowGame : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!x.ok())
            GTEST_SKIP() << "no Xvfb";
        dir = fs::temp_directory_path() / ("lovec-e2e-" + std::to_string(getpid()));
        fs::create_directories(dir);
        artefacts = fs::path(LOVEC_ARTEFACTS);
        fs::create_directories(artefacts);
        game = fork();
        if (game == 0) {
            if (chdir(dir.c_str()) != 0)
                _exit(126);
            setenv("DISPLAY", x.displayName().c_str(), 1);
            setenv("SDL_VIDEODRIVER", "x11", 1);
            // The X11 and GL drivers that SDL loads keep memory to the end; the headless tests
            // look for leaks of our own.
            std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
            setenv("ASAN_OPTIONS", (asan + ":detect_leaks=0:fast_unwind_on_malloc=1").c_str(), 1);
            execl(LOVEC_EXE, LOVEC_EXE, nullptr);
            _exit(127);
        }
    }
    void TearDown() override
    {
        if (game > 0 && waitpid(game, nullptr, WNOHANG) == 0) {
            kill(game, SIGKILL);
            waitpid(game, nullptr, 0);
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void save(const plat::RgbImage& shot, const std::string& name)
    {
        imagefile::writeBmp((artefacts / name).string(), {shot.width, shot.height, 3, shot.rgb.data(), shot.rgb.size()});
    }

    // Waits for the game to end; its exit code, or -1 when it does not end in time.
    int waitExit(std::chrono::milliseconds within)
    {
        auto until = std::chrono::steady_clock::now() + within;
        while (std::chrono::steady_clock::now() < until) {
            int status = 0;
            if (waitpid(game, &status, WNOHANG) == game) {
                game = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(50ms);
        }
        return -1;
    }

    X11Session x;
    fs::path dir, artefacts;
    pid_t game = -1;
};

TEST_F(RealWindowGame, StartPlayCloseSaveAndQuit)
{
    unsigned long form1 = x.waitWindow("Form1", 10000);
    ASSERT_NE(form1, 0u) << "the game window did not appear";
    int w = 0, h = 0;
    x.clientSize(form1, w, h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 700);
    // The first frame: the meadow is drawn.
    plat::RgbImage start;
    for (int tries = 0; tries < 200; ++tries) {
        std::this_thread::sleep_for(50ms);
        start = x.capture(form1);
        if (countNear(start, {0, 0, 600, 500}, {205, 223, 164}, 0) > 0)
            break;
    }
    std::this_thread::sleep_for(200ms);
    start = x.capture(form1);
    save(start, "start-screen.bmp");
    EXPECT_GT(countNear(start, {0, 0, 600, 500}, {205, 223, 164}, 0), 600u * 500 / 2) << "meadow colour";
    EXPECT_EQ(countNear(start, {610, 400, 280, 90}, {205, 223, 164}, 8), 0u) << "right panel covers the meadow colour";
    EXPECT_EQ(countNear(start, {0, 520, 240, 170}, {205, 223, 164}, 8), 0u) << "bottom panel covers the meadow colour";
    EXPECT_GT(countNear(start, {640, 20, 250, 320}, {128, 0, 0}, 40), 200u) << "maroon display on the right panel";
    int gx, gy;
    EXPECT_FALSE(findSprite(start, *assets::picture("veverka_1.bmp"), gx, gy)) << "no squirrel on the meadow before the start";

    // The start button (squirrel face) at 250, 550, 66 x 46.
    x.xdotool("mousemove --window " + std::to_string(form1) + " 283 573 click 1");
    auto clicked = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(400ms);
    // Squirrel 1 sets off to the right, but its first turn at 1 s may come before a slow capture.
    EXPECT_TRUE(spritesShowBefore(x, form1, {{"lovec_mec_1.bmp"}, {"veverka_1.bmp", "veverka_2.bmp", "veverka_3.bmp", "veverka_4.bmp"}},
                                  clicked + 1000ms))
        << "the hunter (sword drawn, facing right) and squirrel 1 appear within a second";
    plat::RgbImage running1 = x.capture(form1);
    std::this_thread::sleep_for(600ms);
    plat::RgbImage running2 = x.capture(form1);
    save(running2, "level-1.bmp");
    EXPECT_FALSE(sameRegion(running1, running2, {650, 30, 240, 28})) << "the clock counts down";

    x.xdotool("windowfocus " + std::to_string(form1));
    std::this_thread::sleep_for(100ms);
    x.xdotool("key w");
    EXPECT_TRUE(waitForSprite(x, form1, "lovec_mec_4.bmp", 3000ms)) << "W turns the hunter up";
    x.xdotool("key f");
    EXPECT_TRUE(waitForSprite(x, form1, "lovec_luk_4.bmp", 3000ms)) << "F gives him the bow";

    x.requestClose(form1);
    unsigned long form2 = x.waitWindow("Form2", 5000);
    ASSERT_NE(form2, 0u) << "closing the game window shows the results";
    std::this_thread::sleep_for(300ms);
    save(x.capture(form2), "results.bmp");

    x.xdotool("windowfocus " + std::to_string(form2));
    std::this_thread::sleep_for(100ms);
    x.xdotool("key BackSpace BackSpace BackSpace BackSpace BackSpace");
    x.xdotool("type Jan");
    std::this_thread::sleep_for(200ms);
    x.xdotool("mousemove --window " + std::to_string(form2) + " 85 392 click 1");  // "Uložit"
    std::this_thread::sleep_for(500ms);
    std::ifstream data(dir / "data.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(data)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 34u) << "one record saved";
    EXPECT_EQ(bytes[0], 3);
    EXPECT_EQ(bytes.substr(1, 3), "Jan");

    x.xdotool("mousemove --window " + std::to_string(form2) + " 195 392 click 1");  // "Zavřít"
    EXPECT_EQ(waitExit(5000ms), 0) << "Zavřít ends the program with exit code 0";
}

}
