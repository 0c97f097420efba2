#pragma once

// Arithmetic on numbers that came from outside (an answer, a table): every result stops at the limits of its type
// instead of overflowing, so that no value can make a price, a count or a line of text undefined. Within the limits
// each result is the exact one.

#include <cstdint>
#include <limits>

namespace rpg::sat {

/// `value` stopped at the limits of `int`.
constexpr int toInt(std::int64_t value) {
    using Limits = std::numeric_limits<int>;
    if (value > Limits::max()) return Limits::max();
    if (value < Limits::min()) return Limits::min();
    return static_cast<int>(value);
}

// On `int`: every sum, difference and product of two fits 64 bits.

constexpr int add(int a, int b) {
    return toInt(std::int64_t{a} + b);
}
constexpr int sub(int a, int b) {
    return toInt(std::int64_t{a} - b);
}
constexpr int mul(int a, int b) {
    return toInt(std::int64_t{a} * b);
}

// On 64 bits.

constexpr std::int64_t add64(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
constexpr std::int64_t sub64(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}
constexpr std::int64_t mul64(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

}  // namespace rpg::sat
