#pragma once

// Text as it comes from files and peers: nothing here overflows, depends on the locale or trusts its input.

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The leading decimal integer (blanks, a sign, digits), or 0 without one. Stops at the type's limits.
int toInt(std::string_view text);
std::int64_t toInt64(std::string_view text);

/// The leading decimal number, exponent form included, or 0 without a finite one.
double toDouble(std::string_view text);

/// Truncates toward zero and stops at the limits of `int`; not-a-number gives 0.
int clampToInt(double value);

/// The non-empty pieces between separators: a run of separators counts as one. The pieces point into `text`.
std::vector<std::string_view> split(std::string_view text, char separator);

/// The UTF-8 characters of `text`, one piece each. A byte that starts no valid character is a piece of its own.
std::vector<std::string_view> utf8Characters(std::string_view text);

/// The longest start of `text` that has at most `maxBytes` bytes and ends on a character boundary.
std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes);

/// Takes the first character off a non-empty `text`. A byte that starts no valid character reads as U+FFFD.
char32_t takeCodePoint(std::string_view& text);

inline void appendTo(std::string& out, std::string_view piece) {
    out += piece;
}

inline void appendTo(std::string& out, char piece) {
    out += piece;
}

void appendTo(std::string& out, std::integral auto piece) {
    out += std::to_string(piece);
}

/// Joins texts, characters and integers: `concat("matter/", iconId, ".png")`.
std::string concat(const auto&... pieces) {
    std::string out;
    (appendTo(out, pieces), ...);
    return out;
}

/// Lets an unordered container with `std::string` keys be searched by `std::string_view`.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace engine
