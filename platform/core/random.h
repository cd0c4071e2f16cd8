#pragma once
// Seeded random numbers with the game's two range forms. Own arithmetic (not <random>'s
// distributions, whose results differ between standard libraries) so a seed replays anywhere.
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    // From min up to max, max excluded; returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // From min to max, both included.
    float Range(float min, float maxInclusive);
    // In [0, 1].
    float Value();
    // Identifies where the stream stands: equal fingerprints draw the same numbers from here on.
    [[nodiscard]] std::uint64_t Fingerprint() const { return state_[0] ^ (state_[1] * 0x9E3779B97F4A7C15ull); }

private:
    std::uint64_t Next();
    std::uint64_t state_[2]{};
};

}  // namespace platform
