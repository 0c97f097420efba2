#pragma once

// A small pseudo-random generator with a fixed seed a picture, so that every run draws the same pack.

#include <cstdint>
#include <string_view>

namespace pack {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed != 0 ? seed : 0x9e3779b97f4a7c15ull) {}
    explicit Random(std::string_view name) : Random(hash(name)) {}

    /// FNV-1a: stable across runs and machines.
    static std::uint64_t hash(std::string_view text) {
        std::uint64_t h = 0xcbf29ce484222325ull;
        for (const unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
        return h;
    }

    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545f4914f6cdd1dull;
    }

    /// In [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double range(double low, double high) { return low + (high - low) * uniform(); }
    /// In [0, n), for n above 0.
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t state_;
};

}  // namespace pack
