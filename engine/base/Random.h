#pragma once

// A seedable source of non-negative 31-bit random integers, the form every random choice of the game draws.

#include <cstdint>

namespace engine {

/// The same seed gives the same sequence on every machine, which lets a scripted run repeat itself.
class Random {
public:
    static constexpr std::int64_t kRange = std::int64_t{1} << 31;

    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    void reseed(std::uint64_t seed) {
        state_ = 0;
        step();
        state_ += seed;
        step();
    }

    /// In [0, 2^31).
    int next() { return static_cast<int>(step() >> 1); }

    /// An index in [0, n): the draw modulo n. 0 when n is not positive.
    int index(int n) { return n > 0 ? next() % n : 0; }

    /// In [0, 1): the draw divided by 2^31.
    double fraction() { return static_cast<double>(next()) / static_cast<double>(kRange); }

    /// The game's own source, used on the main thread; hosts seed it at start.
    static Random& shared();

private:
    // A permuted congruential generator: 64 bits of state, 32 bits out.
    std::uint32_t step() {
        const std::uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto shifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
        const auto rotation = static_cast<std::uint32_t>(old >> 59U);
        return (shifted >> rotation) | (shifted << ((32U - rotation) & 31U));
    }

    std::uint64_t state_ = 0;
};

}  // namespace engine
