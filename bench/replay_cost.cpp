// What recording costs: the same whole ten-level games on the headless backend, each played once
// as it is and once recorded, in virtual game seconds per CPU second; then the CPU time that
// verifying a recorded game takes, for the golden replays of the test fixtures. Prints figures,
// asserts nothing.
//
//   replay_cost [games] [replay files...]     (default 20 games)
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Program.h"
#include "game/Unit1.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessBackend.h"
#include "replay/GameReplay.h"
#include "replay/ReplayStore.h"
#include "results/Unit2.h"
#include "support/ScratchFolder.h"

namespace {

double cpuNow()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct Run {
    double virtualS, cpuS;
    size_t bytes;
};

// One whole game of ten levels with keys every 20..300 ms and the shop between levels; the hunter
// is given lives enough never to die.
Run wholeGame(uint32_t seed, bool recorded)
{
    replay::RecordingBackend* recorder = nullptr;
    plat::Headless drive([&](std::unique_ptr<plat::HeadlessBackend> inner) -> std::unique_ptr<plat::Backend> {
        if (!recorded)
            return inner;
        auto r = std::make_unique<replay::RecordingBackend>(std::move(inner), 0);
        recorder = r.get();
        return r;
    });
    const Windows w = createWindows(drive.app());
    w.Form1->Show();
    size_t bytes = 0;
    if (recorder)
        replay::recordGame(drive.app(), *recorder, w, [&](const replay::Recording& r) { bytes = replay::encode(r).size(); });
    auto shown = w.Form2->OnShow;
    w.Form2->OnShow = [&, shown] {
        shown();
        drive.at(0, [&] { drive.closeViaFrame(*w.Form2); });
    };
    TForm1& f = *w.Form1;
    f.lives = 100000;
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    static const char keys[] = "adswfeADSWFEee";
    const double cpu0 = cpuNow();
    for (int level = 1; level <= 10; ++level) {
        for (plat::SpeedButton* b : {f.SpeedButton3, f.SpeedButton2, f.SpeedButton4})
            if (b->Enabled && pick(0, 1))
                drive.click(*b);
        drive.click(*f.SpeedButton1);
        while (f.CasT->Enabled) {
            drive.advance(pick(20, 300));
            drive.typeText(f, std::string(1, keys[pick(0, int(sizeof keys) - 2)]));
        }
    }
    return {double(drive.now()) / 1000.0, cpuNow() - cpu0, bytes};
}

}

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i)
        files.push_back(std::filesystem::absolute(argv[i]).string());
    ScratchFolder scratch{"lovec-bench-replay"};
    scratch.enter();

    double plainV = 0, plainC = 0, recV = 0, recC = 0;
    size_t bytes = 0;
    for (int g = 0; g < games; ++g) {
        // Alternating, so that a change of the machine's speed meets both alike.
        const Run a = wholeGame(uint32_t(g), g % 2 == 1);
        const Run b = wholeGame(uint32_t(g), g % 2 == 0);
        const Run& plain = g % 2 == 1 ? b : a;
        const Run& rec = g % 2 == 1 ? a : b;
        plainV += plain.virtualS;
        plainC += plain.cpuS;
        recV += rec.virtualS;
        recC += rec.cpuS;
        bytes += rec.bytes;
    }
    std::printf("%d whole games of ten levels, keys every 20..300 ms\n", games);
    std::printf("  as it is:  %.0f game seconds per CPU second\n", plainV / plainC);
    std::printf("  recorded:  %.0f game seconds per CPU second (%.3f of the time as it is), %.1f KB a game\n", recV / recC,
                recC / plainC, double(bytes) / games / 1024.0);

    for (const std::string& file : files) {
        replay::Recording rec;
        try {
            rec = replay::readReplay(file);
        } catch (const replay::ReplayError& e) {
            std::fprintf(stderr, "replay_cost: %s\n", e.what());
            return 1;
        }
        double best = 1e9;
        bool matches = true;
        for (int n = 0; n < 5; ++n) {
            const double c0 = cpuNow();
            matches = replay::verify(rec).matches && matches;
            best = std::min(best, cpuNow() - c0);
        }
        std::printf("verify %s (%.0f s of game, %zu items): %.2f ms of CPU, best of 5, including the program's start%s\n", file.c_str(),
                    double(rec.outcome.endMs) / 1000.0, rec.items.size(), best * 1000.0, matches ? "" : " (DOES NOT MATCH)");
    }
    return 0;
}
