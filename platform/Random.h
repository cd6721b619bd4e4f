#pragma once
#include <cstdint>

namespace plat {

// Uniform pseudo-random integers. Every application starts from the same fixed state, so a run
// that nobody re-seeds repeats itself; Randomize seeds from the clock's high-resolution counter
// (virtual on the headless backend, so re-seeding is deterministic there too).
class RandomSource {
public:
    RandomSource();
    void seed(uint64_t s);
    // Uniform 0..n-1 without modulo bias; 0 when n <= 0.
    int next(int n);
    // A digest of the state: two sources with the same fingerprint draw alike.
    uint64_t fingerprint() const;

private:
    uint64_t state_[4];
    uint64_t nextRaw();
};

// The current application's source.
int Random(int n);
void Randomize();

}
