// The pseudo-random source: repeatable from its fixed start and after re-seeding on the headless
// clock, in range, and even.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/Random.h"
#include "platform/headless/Headless.h"

namespace {

std::vector<int> draws(int n, int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(plat::Random(n));
    return out;
}

}

TEST(RandomSource, EveryApplicationStartsFromTheSameState)
{
    std::vector<int> first, second;
    {
        plat::Headless drive;
        first = draws(559, 50);
    }
    {
        plat::Headless drive;
        second = draws(559, 50);
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, std::vector<int>(50, first[0])) << "the draws vary";
}

TEST(RandomSource, RandomizeSeedsFromTheVirtualCounter)
{
    auto afterReseedAt = [](int64_t ms) {
        plat::Headless drive;
        drive.advance(ms);
        plat::Randomize();
        return draws(1000, 20);
    };
    EXPECT_EQ(afterReseedAt(1234), afterReseedAt(1234));
    EXPECT_NE(afterReseedAt(1234), afterReseedAt(1235));
    plat::Headless drive;
    EXPECT_NE(afterReseedAt(1234), draws(1000, 20)) << "re-seeding leaves the fixed start";
}

TEST(RandomSource, DrawsStayInRangeAndCoverItEvenly)
{
    plat::RandomSource r;
    for (int n : {-5, 0})
        EXPECT_EQ(r.next(n), 0) << n;
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(r.next(1), 0);

    std::array<int, 7> counts{};
    const int total = 70000;
    for (int i = 0; i < total; ++i) {
        const int v = r.next(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        ++counts[v];
    }
    for (int c : counts)
        EXPECT_NEAR(c, total / 7, total / 7 / 10) << "each value about a seventh of the time";

    // Near the top of the range the rejection keeps the upper half as likely as the lower one.
    const int big = 0x60000000;
    int upper = 0;
    for (int i = 0; i < 20000; ++i)
        upper += r.next(big) >= big / 2;
    EXPECT_NEAR(upper, 10000, 500);
}
