/*
 * Checks that the sat arithmetic stops at the end of its range where plain signed arithmetic would
 * overflow, which C++ leaves undefined. Each test walks a table of operand pairs and compares sum,
 * difference and product with results worked out by hand, first for int and then for 64 bits. Rows
 * whose true result fits must come out exact.
 */
#include <cstdint>
#include <limits>

#include <gmock/gmock.h>

#include "core/Saturating.h"

namespace rpg {
namespace {

constexpr int kMost = std::numeric_limits<int>::max();
constexpr int kLeast = std::numeric_limits<int>::min();
constexpr std::int64_t kMost64 = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kLeast64 = std::numeric_limits<std::int64_t>::min();

TEST(Saturating, SumsDifferencesAndProductsStopAtTheLimits) {
    struct Case {
        int a, b, sum, difference, product;
    };
    const Case cases[] = {
        {3, 4, 7, -1, 12},
        {kMost, 1, kMost, kMost - 1, kMost},
        {kLeast, 1, kLeast + 1, kLeast, kLeast},
        {kLeast, -1, kLeast, kLeast + 1, kMost},
        {kMost, kLeast, -1, kMost, kLeast},
        {kLeast, kLeast, kLeast, 0, kMost},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sat::add(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(sat::sub(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(sat::mul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
    // 2^31 is 2147483648, one more than the largest int, so narrowing must give 2147483647 and not
    // wrap to a negative number.
    EXPECT_EQ(sat::toInt(std::int64_t{1} << 31), kMost);
    EXPECT_EQ(sat::toInt(kLeast64), kLeast);
}

// In the last row 2^32 + 2^32 must be an exact 2^33, which no longer fits 32 bits, while the
// product 2^64 stops at the maximum.
TEST(Saturating, SixtyFourBitsStopAtTheirLimitsToo) {
    struct Case {
        std::int64_t a, b, sum, difference, product;
    };
    const Case cases[] = {
        {3, 4, 7, -1, 12},
        {kMost64, 1, kMost64, kMost64 - 1, kMost64},
        {kLeast64, 1, kLeast64 + 1, kLeast64, kLeast64},
        {kLeast64, -1, kLeast64, kLeast64 + 1, kMost64},
        {kMost64, kLeast64, -1, kMost64, kLeast64},
        {std::int64_t{1} << 32, std::int64_t{1} << 32, std::int64_t{1} << 33, 0, kMost64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sat::add64(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(sat::sub64(c.a, c.b), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ(sat::mul64(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

}  // namespace
}  // namespace rpg
