// Not a test of its own: with LOVEC_RECORD_GOLDENS set to a folder, plays the games of the golden
// replays in the real window, as a player who watches the screen would, and records them there
// (tests/fixtures/replays holds the result; its ten-level game comes from a player that reads the
// game's state, in record_ten_level_golden.cpp). Without it, it says skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "GameProcess.h"
#include "Screenshots.h"
#include "Waiting.h"
#include "X11Session.h"
#include "assets/Assets.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using Place = std::pair<int, int>;

// What the player sees: the hunter, the squirrels, the spruces, on one capture of the window.
struct Sight {
    std::optional<Place> hunter;
    std::vector<Place> squirrels, trees, cones;
};

class Player {
public:
    Player(X11Session& x, unsigned long window) : x_(x), window_(window) {}

    // Each actor shows colours no other picture has: the hunter's coat, the squirrel's fur, the
    // spruce's needles. A place is the middle of a clump of such pixels.
    Sight look()
    {
        const plat::RgbImage shot = x_.capture(window_);
        Sight s;
        std::vector<std::pair<Place, int>> hunter, squirrels, trees, cones;
        auto add = [](std::vector<std::pair<Place, int>>& clumps, int px, int py) {
            for (auto& [sum, n] : clumps)
                if (std::abs(sum.first / n - px) < 40 && std::abs(sum.second / n - py) < 40) {
                    sum.first += px;
                    sum.second += py;
                    ++n;
                    return;
                }
            clumps.push_back({{px, py}, 1});
        };
        for (int py = 0; py < 500 && py < shot.height; ++py)
            for (int px = 0; px < 600 && px < shot.width; ++px) {
                const plat::Color c = shot.pixel(px, py);
                if (c == plat::Color{66, 138, 52})
                    add(hunter, px, py);
                else if (c == plat::Color{218, 104, 46} || c == plat::Color{206, 90, 38})
                    add(squirrels, px, py);
                else if (c == plat::Color{48, 114, 62} || c == plat::Color{28, 78, 46})
                    add(trees, px, py);
                else if (c == plat::Color{84, 52, 27} || c == plat::Color{156, 96, 46})
                    add(cones, px, py);
            }
        auto middles = [](const std::vector<std::pair<Place, int>>& clumps, int least) {
            std::vector<Place> out;
            for (const auto& [sum, n] : clumps)
                if (n >= least)
                    out.push_back({sum.first / n, sum.second / n});
            return out;
        };
        const std::vector<Place> h = middles(hunter, 20);
        if (!h.empty())
            s.hunter = h.front();
        s.squirrels = middles(squirrels, 40);
        s.trees = middles(trees, 60);
        s.cones = middles(cones, 8);
        return s;
    }

    void key(const std::string& k) { x_.xdotool("key " + k); }
    void click(int cx, int cy) { x_.xdotool("mousemove --window " + std::to_string(window_) + " " + std::to_string(cx) + " " + std::to_string(cy) + " click 1"); }
    void start() { click(283, 573); }

    // Heads for the place along the axis where it is farther, keeping 40 pixels off the trees
    // unless the place is a tree.
    void headFor(const Place& from, const Place& to, const std::vector<Place>& avoid)
    {
        const int dx = to.first - from.first, dy = to.second - from.second;
        char want = std::abs(dx) >= std::abs(dy) ? (dx > 0 ? 'd' : 'a') : (dy > 0 ? 's' : 'w');
        auto blocked = [&](char k) {
            const int nx = from.first + (k == 'd' ? 30 : k == 'a' ? -30 : 0), ny = from.second + (k == 's' ? 30 : k == 'w' ? -30 : 0);
            for (const Place& t : avoid)
                if (std::abs(t.first - nx) < 40 && std::abs(t.second - ny) < 40)
                    return true;
            return false;
        };
        if (blocked(want))
            want = (want == 'd' || want == 'a') ? (dy > 0 ? 's' : 'w') : (dx > 0 ? 'd' : 'a');
        if (blocked(want))
            want = (want == 'd' || want == 'a') ? (dy > 0 ? 'w' : 's') : (dx > 0 ? 'a' : 'd');
        if (want != heading_) {
            key(std::string(1, want));
            heading_ = want;
        }
    }

    // Plays for seconds of real time: each look, step() says what to do.
    void playFor(double seconds, const std::function<void(const Sight&)>& step)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(long(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            const Sight s = look();
            step(s);
        }
    }

    void setHeading(char h) { heading_ = h; }

private:
    X11Session& x_;
    unsigned long window_;
    std::optional<Place> hunter_;
    char heading_ = 'd';
};

Place nearest(const Place& from, const std::vector<Place>& of)
{
    Place best = of.front();
    for (const Place& p : of)
        if (std::abs(p.first - from.first) + std::abs(p.second - from.second) < std::abs(best.first - from.first) + std::abs(best.second - from.second))
            best = p;
    return best;
}

// Chases squirrels (trees avoided): with the sword it kills them, with the bow they hurt.
std::function<void(const Sight&)> chase(Player& p)
{
    return [&p](const Sight& s) {
        if (!s.hunter)
            return;
        // A cone close by: out of its way, across the line it comes along.
        for (const Place& c : s.cones) {
            const int dx = c.first - s.hunter->first, dy = c.second - s.hunter->second;
            if (std::abs(dx) < 110 && std::abs(dy) < 110) {
                const Place away = std::abs(dx) >= std::abs(dy) ? Place{s.hunter->first, s.hunter->second + (dy > 0 ? -200 : 200)}
                                                                : Place{s.hunter->first + (dx > 0 ? -200 : 200), s.hunter->second};
                p.headFor(*s.hunter, away, s.trees);
                return;
            }
        }
        if (!s.squirrels.empty())
            p.headFor(*s.hunter, nearest(*s.hunter, s.squirrels), s.trees);
    };
}

// Plays step() until the lives shown on the right-hand panel change, that is until the hunter is
// hurt (nothing else changes them during a level), then waits out his blink.
void untilHurt(Player& p, X11Session& x, unsigned long window, const std::function<void(const Sight&)>& step)
{
    const plat::Rect lives{740, 150, 60, 30};
    const plat::RgbImage before = x.capture(window);
    waitFor([&] {
        const Sight s = p.look();
        if (s.hunter)
            step(s);
        return !sameRegion(before, x.capture(window), lives);
    });
    p.playFor(1.6, [](const Sight&) {});
}

class GoldenReplays : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* out = std::getenv("LOVEC_RECORD_GOLDENS");
        if (!out || !*out)
            GTEST_SKIP() << "LOVEC_RECORD_GOLDENS names no folder to record the golden replays into";
        if (!x.ok())
            GTEST_SKIP() << "no Xvfb";
        folder = out;
    }

    // Records one game: play() gets the player once the game window shows; the game ends when the
    // results window opens (play() may close the game window for that).
    void record(const std::string& name, const std::function<void(Player&, unsigned long)>& play)
    {
        ScratchFolder dir{"lovec-golden"};
        const fs::path file = fs::absolute(folder / (name + ".replay"));
        GameProcess game(x.displayName(), dir.path(), {}, {"--record", file.string()});
        const unsigned long form1 = x.waitWindow("Form1");
        ASSERT_NE(form1, 0u);
        x.settledCapture(form1, startScreenDrawn);
        ASSERT_TRUE(waitFor([&] { return x.focus(form1); }));
        Player p(x, form1);
        play(p, form1);
        if (!x.window("Form2"))
            x.requestClose(form1);
        EXPECT_TRUE(waitFor([&] { return fs::exists(file); })) << game.errorOutput();
    }

    X11Session x{1280, 1024};
    fs::path folder;
};

TEST_F(GoldenReplays, ClosedMidLevel)
{
    record("closed-mid-level", [](Player& p, unsigned long) {
        p.start();
        p.playFor(4, chase(p));
        p.key("f");
        p.playFor(3, [&p](const Sight& s) {
            if (s.hunter && !s.squirrels.empty())
                p.key("e");
        });
    });
}

TEST_F(GoldenReplays, LostInLevelOne)
{
    record("lost-in-level-1", [this](Player& p, unsigned long) {
        p.start();
        p.key("f");  // with the bow, a squirrel's touch hurts
        waitFor([&] {
            chase(p)(p.look());
            return x.window("Form2") != 0;
        });
    });
}

// Level 1 with the sword for gold, an arrow bought, then level 2: into the spruce at once (it
// throws its first cone 4 s after the start), then with the bow into the squirrel, then with the
// sword to and fro until a cone hits.
TEST_F(GoldenReplays, EveryKindOfHurt)
{
    record("every-kind-of-hurt", [this](Player& p, unsigned long window) {
        p.start();
        p.playFor(62, chase(p));
        p.click(662, 450);  // "šípy"
        p.start();
        p.setHeading(0);
        untilHurt(p, x, window, [&](const Sight& s) {
            if (!s.trees.empty())
                p.headFor(*s.hunter, s.trees.front(), {});
        });
        p.key("f");
        p.setHeading(0);
        untilHurt(p, x, window, [&](const Sight& s) {
            if (!s.squirrels.empty())
                p.headFor(*s.hunter, nearest(*s.hunter, s.squirrels), s.trees);
        });
        p.key("f");
        int flip = 0;
        waitFor([&] {
            p.look();
            if (++flip % 8 == 0)
                p.key(flip % 16 == 0 ? "a" : "d");
            return x.window("Form2") != 0;
        });
    });
}

}
