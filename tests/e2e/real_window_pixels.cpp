// The real window shows, pixel for pixel, the frame the headless backend draws at the same scale:
// the canvas that writes the window's memory itself draws what the tests see. And what a level
// repaints in parts adds up to what a whole repaint shows.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <ostream>
#include <string>

#include "GameProcess.h"
#include "HeadlessFrames.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "X11Session.h"
#include "support/CaseNames.h"
#include "support/ScratchFolder.h"

namespace {

// The first pixel outside skip where two frames differ, as text, or "" when they are the same.
std::string firstDifference(const plat::RgbImage& a, const plat::RgbImage& b, const plat::Rect& skip = {})
{
    if (a.width != b.width || a.height != b.height)
        return "sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height) + " and " +
               std::to_string(b.width) + "x" + std::to_string(b.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (!skip.contains(x, y) && !(a.pixel(x, y) == b.pixel(x, y)))
                return "first difference at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "";
}

// What the window shows once it has stayed the same outside skip for longer than a whole blink of
// the hunter (16 ticks of 75 ms), the last thing that moves after a game ends, and ready holds of
// it; empty when that does not come within the tests' timeout.
plat::RgbImage stillCapture(X11Session& x, unsigned long window, const plat::Rect& skip,
                            const std::function<bool(const plat::RgbImage&)>& ready)
{
    constexpr auto kStill = std::chrono::milliseconds(1500);
    plat::RgbImage last;
    auto since = std::chrono::steady_clock::now();
    const bool still = waitFor([&] {
        plat::RgbImage shot = x.capture(window);
        const auto now = std::chrono::steady_clock::now();
        if (shot.width == 0 || !ready(shot) || !firstDifference(shot, last, skip).empty()) {
            last = std::move(shot);
            since = now;
            return false;
        }
        return now - since >= kStill;
    });
    return still ? last : plat::RgbImage{};
}

// Pixels of exactly that colour outside skip.
size_t countOf(const plat::RgbImage& shot, plat::Color c, const plat::Rect& skip)
{
    const plat::Rect all{0, 0, shot.width, shot.height};
    return countNear(shot, all, c, 0) - countNear(shot, plat::intersect(skip, all), c, 0);
}

}

namespace {

struct ScaleCase {
    const char* what;
    int factor;
    int screenWidth, screenHeight;
};

std::ostream& operator<<(std::ostream& os, const ScaleCase& c) { return os << c.what; }

const auto kScaleCases = ::testing::Values(ScaleCase{"at its own size", 1, 1280, 1024}, ScaleCase{"twice the size", 2, 3840, 2160});

class RealWindowPixels : public ::testing::TestWithParam<ScaleCase> {};
class RealWindowRepaints : public ::testing::TestWithParam<ScaleCase> {};

}

// At the desktop's factor the window shows the headless frame at that device scale: pictures
// doubled and texts rendered at twice their size alike.
TEST_P(RealWindowPixels, StartScreenEqualsTheHeadlessFrame)
{
    const ScaleCase& c = GetParam();
    const plat::RgbImage expected = headlessStartScreen(c.factor);
    X11Session x(c.screenWidth, c.screenHeight);
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ScratchFolder dir("lovec-pixels");
    GameProcess game(x.displayName(), dir.path(), {{"LOVEC_SCALE", std::to_string(c.factor)}});

    std::string difference = "no window";
    plat::RgbImage shot;
    const bool same = waitFor([&] {
        if (unsigned long form1 = x.window("Form1"))
            difference = firstDifference(shot = x.capture(form1), expected);
        return difference.empty();
    });
    saveShot(shot, "start-screen-x" + std::to_string(c.factor) + ".bmp");
    EXPECT_TRUE(same) << difference;
}

INSTANTIATE_TEST_SUITE_P(E2e, RealWindowPixels, kScaleCases, NamedByWhat{});

// A level repaints only what changes, area by area, and scaled by the desktop's factor where there
// is one. Closing the window ends the game and stops everything on it but the hunter's blink; once
// it stands still, the window is painted over and told to draw itself again: the whole repaint
// must show what the parts showed.
TEST_P(RealWindowRepaints, WhatALevelRepaintedAreaByAreaEqualsAWholeRepaint)
{
    const ScaleCase& c = GetParam();
    const int k = c.factor;
    X11Session x(c.screenWidth, c.screenHeight);
    if (!x.ok())
        GTEST_SKIP() << "no Xvfb";
    ScratchFolder dir("lovec-pixels");
    GameProcess game(x.displayName(), dir.path(), {{"LOVEC_SCALE", std::to_string(k)}});
    const unsigned long form1 = x.waitWindow("Form1");
    ASSERT_NE(form1, 0u);
    const plat::RgbImage start = headlessStartScreen(k);
    ASSERT_FALSE(x.settledCapture(form1, [&](const plat::RgbImage& s) { return s.rgb == start.rgb; }).rgb.empty())
        << "the start screen";

    // The start button at 250, 550, 66 x 46. The clock, the hunter and the squirrel move; midway
    // the hunter takes the bow and turns down, which changes which of his pictures shows.
    x.xdotool("mousemove --window " + std::to_string(form1) + " " + std::to_string(283 * k) + " " +
              std::to_string(573 * k) + " click 1");
    const plat::Rect clock{650 * k, 30 * k, 240 * k, 28 * k};
    plat::RgbImage before = x.capture(form1);
    const auto clockTicks = [&](int count) {
        return waitFor([&] {
            plat::RgbImage now = x.capture(form1);
            if (!sameRegion(now, before, clock)) {
                --count;
                before = std::move(now);
            }
            return count <= 0;
        });
    };
    ASSERT_TRUE(clockTicks(5)) << "the level runs";
    if (waitFor([&] { return x.focus(form1); }))
        x.xdotool("key f s");
    ASSERT_TRUE(clockTicks(10)) << "the level goes on";

    x.requestClose(form1);
    const unsigned long form2 = x.waitWindow("Form2");
    ASSERT_NE(form2, 0u) << "the results window";
    // Where the results window lies over the game's, in the game window's pixels.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    plat::Rect covered;
    x.position(form1, x1, y1);
    x.position(form2, x2, y2);
    x.clientSize(form2, covered.width, covered.height);
    covered.left = x2 - x1;
    covered.top = y2 - y1;

    const auto any = [](const plat::RgbImage&) { return true; };
    const plat::RgbImage parts = stillCapture(x, form1, covered, any);
    ASSERT_FALSE(parts.rgb.empty()) << "the game window comes to rest";
    saveShot(parts, "repainted-in-parts-x" + std::to_string(k) + ".bmp");
    constexpr plat::Color kPainted{255, 0, 255};
    ASSERT_EQ(countOf(parts, kPainted, covered), 0u) << "the game draws nothing in the colour the window is painted over with";

    x.exposeAnew(form1, kPainted);
    const plat::RgbImage whole =
        stillCapture(x, form1, covered, [&](const plat::RgbImage& s) { return countOf(s, kPainted, covered) == 0; });
    ASSERT_FALSE(whole.rgb.empty()) << "the game draws the whole window again";
    saveShot(whole, "repainted-whole-x" + std::to_string(k) + ".bmp");
    EXPECT_EQ(firstDifference(parts, whole, covered), "") << "outside the results window at " << covered.left << ", "
                                                          << covered.top << ", " << covered.width << " x " << covered.height;
}

INSTANTIATE_TEST_SUITE_P(E2e, RealWindowRepaints, kScaleCases, NamedByWhat{});
