/*
 * Checks that the random generator repeats its sequence for a given seed and that its draws fill
 * their ranges evenly without leaving them.
 */
#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"

namespace {

using engine::Random;

TEST(Random, SameSeedSameSequenceAndOtherSeedsDiffer) {
    Random first(42);
    Random second(42);
    Random other(43);
    std::vector<int> drawn;
    int differences = 0;
    for (int i = 0; i < 100; ++i) {
        drawn.push_back(first.next());
        EXPECT_EQ(drawn.back(), second.next());
        differences += drawn.back() != other.next() ? 1 : 0;
    }
    // Two seeds may agree on a draw by chance, so a few matches out of 100 are allowed.
    EXPECT_GT(differences, 90);
    first.reseed(42);
    for (const int value : drawn) EXPECT_EQ(first.next(), value);
}

TEST(Random, DrawsStayInTheirRangesAndCoverThem) {
    Random random(7);
    std::array<int, 6> faces{};
    bool highBit = false;
    for (int i = 0; i < 6000; ++i) {
        const int value = random.next();
        ASSERT_GE(value, 0);
        // Values from 2^30 up need the highest of the 31 bits.
        highBit = highBit || value >= (1 << 30);
        const int face = random.index(6);
        ASSERT_GE(face, 0);
        ASSERT_LT(face, 6);
        ++faces[face];
        const double fraction = random.fraction();
        ASSERT_GE(fraction, 0.0);
        ASSERT_LT(fraction, 1.0);
    }
    EXPECT_TRUE(highBit);  // all 31 bits are used
    // 6000 draws over six faces average 1000 each.
    for (const int count : faces) EXPECT_NEAR(count, 1000, 150);
    // An empty or negative range yields 0.
    EXPECT_EQ(random.index(0), 0);
    EXPECT_EQ(random.index(-3), 0);
}

}  // namespace
