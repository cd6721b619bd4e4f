// Not a test of its own: with LOVEC_RECORD_GOLDENS set to a folder, looks for a whole ten-level
// game with shopping among games played headless by a careful player that reads the game's state,
// and records the first it finds there. The game must have a tick of the hunter that kills two
// squirrels at once, so that the order of the two kills counts too. Without the variable, it says
// skipped.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Program.h"
#include "game/Meadow.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessBackend.h"
#include "replay/GameReplay.h"
#include "replay/ReplayStore.h"
#include "results/Unit2.h"
#include "support/ScratchFolder.h"

namespace {

// The heading whose next steps meet no tree and no cone in flight, nearest to a squirrel.
char carefulHeading(const TForm1& f)
{
    char best = f.heading;
    long bestScore = LONG_MAX;
    for (char h : {'D', 'S', 'A', 'W'}) {
        int left = f.LV1->Left, top = f.LV1->Top;
        long danger = 0;
        for (int step = 1; step <= 6; ++step) {
            const meadow::Place p = meadow::wrap({left, top});
            left = p.left + (h == 'D' ? 10 : h == 'A' ? -10 : 0);
            top = p.top + (h == 'S' ? 10 : h == 'W' ? -10 : 0);
            for (int k = 1; k <= 5; ++k) {
                const TForm1::Tree& t = f.tree(k);
                if (t.pictures[0]->Left < 600 && std::abs(t.pictures[0]->Left - left) < 34 && std::abs(t.pictures[0]->Top - top) < 34)
                    danger += 10 - step;
                if (t.flight->Enabled) {
                    // A cone flies 30 pixels a tick, the hunter 10: it is checked at each of his steps.
                    for (int sub = 0; sub < 2; ++sub) {
                        const int cl = t.cone[0]->Left + t.stepX * (step + sub), ct = t.cone[0]->Top + t.stepY * (step + sub);
                        if (cl - left > -14 && cl - left < 44 && ct - top > -14 && ct - top < 44)
                            danger += 10 - step;
                    }
                }
            }
        }
        long distance = LONG_MAX / 4;
        for (int k = 1; k <= 5; ++k) {
            const plat::Image* s = f.squirrel(k).pictures[0];
            if (s->Left < 600)
                distance = std::min<long>(distance, std::abs(s->Left - left) + std::abs(s->Top - top));
        }
        const long score = danger * 100000 + distance + (h == f.heading ? 0 : 3);
        if (score < bestScore) {
            bestScore = score;
            best = h;
        }
    }
    return best;
}

struct Found {
    replay::Recording recording;
    int32_t level;
    int doubleKills = 0;
};

std::optional<Found> playCarefully(uint32_t seed)
{
    ScratchFolder scratch{"lovec-golden-headless"};
    scratch.enter();
    replay::RecordingBackend* recorder = nullptr;
    plat::Headless drive([&](std::unique_ptr<plat::HeadlessBackend> inner) -> std::unique_ptr<plat::Backend> {
        auto r = std::make_unique<replay::RecordingBackend>(std::move(inner), 0);
        recorder = r.get();
        return r;
    });
    const Windows w = createWindows(drive.app());
    w.Form1->Show();
    std::optional<Found> found;
    replay::recordGame(drive.app(), *recorder, w, [&](const replay::Recording& r) {
        found = Found{r, w.Form1->level};
        drive.at(1, [&] { drive.closeViaFrame(*w.Form2); });
    });
    TForm1& f = *w.Form1;
    int doubleKills = 0;
    auto step = f.LVT->OnTimer;
    f.LVT->OnTimer = [&f, &doubleKills, step] {
        const std::string before = f.Label1->Caption;
        step();
        doubleKills += std::stoi(f.Label1->Caption.get()) - std::stoi(before) >= 2 ? 1 : 0;
    };
    // Between levels at a pace of its own: the seed decides how long the player waits.
    drive.advance(200 + seed % 700);
    int purchases = 0;
    while (!found) {
        if (!f.CasT->Enabled) {
            for (plat::SpeedButton* b : {f.SpeedButton3, f.SpeedButton3, f.SpeedButton2, f.SpeedButton4})
                if (b->Enabled) {
                    drive.click(*b);
                    ++purchases;
                    drive.advance(300);
                }
            drive.click(*f.SpeedButton1);
            drive.advance(37 + seed % 50);
            continue;
        }
        if (f.weapon != 'M')
            drive.typeText(f, "f");
        const char h = carefulHeading(f);
        if (h != f.heading)
            drive.typeText(f, std::string(1, char(h + 'a' - 'A')));
        drive.advance(50);
    }
    if (found->level != 10 || found->recording.outcome.lives <= 0 || purchases == 0 || doubleKills == 0)
        return std::nullopt;
    found->doubleKills = doubleKills;
    return found;
}

TEST(HeadlessGolden, TenLevelsWithShopping)
{
    const char* out = std::getenv("LOVEC_RECORD_GOLDENS");
    if (!out || !*out)
        GTEST_SKIP() << "LOVEC_RECORD_GOLDENS names no folder to record the golden replays into";
    const std::filesystem::path folder = std::filesystem::absolute(out);
    for (uint32_t seed = 0; seed < 2000; ++seed) {
        if (std::optional<Found> f = playCarefully(seed)) {
            replay::writeReplay((folder / "ten-levels.replay").string(), f->recording);
            std::cout << "seed " << seed << ", " << f->doubleKills << " double kills: " << replay::describe(f->recording.outcome);
            return;
        }
    }
    FAIL() << "no careful game of 2000 lasted ten levels with a double kill";
}

}
