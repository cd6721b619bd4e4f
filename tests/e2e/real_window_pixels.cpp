// The real window shows, pixel for pixel, the frame the headless backend draws: the canvas that
// writes the window's memory itself draws what the tests see.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "Program.h"
#include "X11Session.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The first pixel where two frames differ, as text, or "" when they are the same.
std::string firstDifference(const plat::RgbImage& a, const plat::RgbImage& b)
{
    if (a.width != b.width || a.height != b.height)
        return "sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y)))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

}

TEST(RealWindowPixels, StartScreenEqualsTheHeadlessFrame)
{
    plat::RgbImage expected;
    {
        plat::Headless drive;
        Windows w = createWindows(drive.app());
        w.Form1->Show();
        expected = drive.render(*w.Form1);
    }
    X11Session x;
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    const fs::path dir = fs::temp_directory_path() / ("lovec-pixels-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const pid_t game = fork();
    if (game == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        setenv("DISPLAY", x.displayName().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        // The X11 and GL drivers that SDL loads keep memory to the end; the headless tests look
        // for leaks of our own.
        std::string asan = getenv("ASAN_OPTIONS") ? getenv("ASAN_OPTIONS") : "";
        setenv("ASAN_OPTIONS", (asan + ":detect_leaks=0:fast_unwind_on_malloc=1").c_str(), 1);
        execl(LOVEC_EXE, LOVEC_EXE, nullptr);
        _exit(127);
    }

    // One generous timeout for the window to show its first whole frame.
    const auto until = std::chrono::steady_clock::now() + 30s;
    std::string difference = "no window";
    while (!difference.empty() && std::chrono::steady_clock::now() < until) {
        if (unsigned long form1 = x.waitWindow("Form1", 100))
            difference = firstDifference(x.capture(form1), expected);
        if (!difference.empty())
            std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(difference, "");

    kill(game, SIGKILL);
    waitpid(game, nullptr, 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
