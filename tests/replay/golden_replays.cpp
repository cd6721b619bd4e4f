// Whole games recorded in the real window verify headless to what they recorded: no change of the
// rules may alter them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "replay/GameReplay.h"
#include "replay/ReplayStore.h"
#include "support/CaseNames.h"

namespace fs = std::filesystem;

namespace {

struct Golden {
    const char* file;
    int32_t level, lives;  // how the game ended, as a check that the file is the game it names
    friend void PrintTo(const Golden& g, std::ostream* os) { *os << g.file; }
};

const Golden kGoldens[] = {
    {"closed-mid-level.replay", 1, 3},
    {"lost-in-level-1.replay", 1, 0},
    {"every-kind-of-hurt.replay", 2, 0},
    {"ten-levels.replay", 10, 2},
};

class GoldenReplay : public ::testing::TestWithParam<Golden> {};

TEST_P(GoldenReplay, VerifiesHeadless)
{
    const char* fixtures = std::getenv("LOVEC_FIXTURES");
    ASSERT_NE(fixtures, nullptr) << "LOVEC_FIXTURES names the fixtures folder";
    const fs::path path = fs::path(fixtures) / "replays" / GetParam().file;
    const replay::Recording recording = replay::readReplay(path.string());
    EXPECT_EQ(recording.outcome.level, GetParam().level);
    EXPECT_EQ(recording.outcome.lives, GetParam().lives);
    const replay::Verdict v = replay::verify(recording);
    EXPECT_TRUE(v.matches) << v.difference;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, GoldenReplay, ::testing::ValuesIn(kGoldens), [](const auto& golden) { return caseNameOfFile(golden.param.file); });

}
