#include "Random.h"

#include "Application.h"

namespace plat {

namespace {

uint64_t splitmix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

constexpr uint64_t kInitialSeed = 0x4C6F766563ull;

}

RandomSource::RandomSource() { seed(kInitialSeed); }

void RandomSource::seed(uint64_t s)
{
    for (uint64_t& word : state_)
        word = splitmix(s);
}

// xoshiro256**
uint64_t RandomSource::nextRaw()
{
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int RandomSource::next(int n)
{
    if (n <= 0)
        return 0;
    const uint64_t bound = static_cast<uint64_t>(n);
    // Draws below 2^64 mod n would make the low results likelier: they are drawn again.
    const uint64_t threshold = (0 - bound) % bound;
    uint64_t r;
    do
        r = nextRaw();
    while (r < threshold);
    return static_cast<int>(r % bound);
}

uint64_t RandomSource::fingerprint() const { return state_[0] ^ rotl(state_[1], 16) ^ rotl(state_[2], 32) ^ rotl(state_[3], 48); }

int Random(int n) { return Application::current().random().next(n); }

void Randomize()
{
    Application& app = Application::current();
    // A real counter has moved on between two re-seedings; the virtual one stands still within a
    // handler. The old state's next draw is mixed in, so a loop that re-seeds until a draw fits
    // (the hunter's placement) still moves on, and a run stays repeatable.
    const uint64_t moved = static_cast<uint64_t>(app.random().next(0x7FFFFFFF));
    // The counter less the holds of the timers: a game paused for a while re-seeds as it would have.
    app.random().seed(static_cast<uint64_t>(app.backend().reseedCounter() - app.clock().behindNs()) ^ (moved << 24));
}

}
