/*
 * Parses numbers and walks UTF-8 without throwing on malformed text. The integer parsers share one
 * template, and splitting into characters relies on the code point reader taking at least one byte
 * per call, which is what ends its loop.
 */
#include "engine/base/Strings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Skips what C allows before a number and `std::from_chars` does not.
std::string_view numberStart(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    // "+-5" keeps its plus, so parsing fails and gives 0 rather than -5.
    if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
    return text;
}

template <class Integer>
Integer leadingInteger(std::string_view text) {
    text = numberStart(text);
    Integer value = 0;
    // Without digits the value stays at its initial 0. Only overflow needs a choice of limit, made
    // by the sign: "-99999999999" as int gives the minimum.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc::result_out_of_range) {
        return value;
    }
    return text.starts_with('-') ? std::numeric_limits<Integer>::min() : std::numeric_limits<Integer>::max();
}

bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

int toInt(std::string_view text) {
    return leadingInteger<int>(text);
}

std::int64_t toInt64(std::string_view text) {
    return leadingInteger<std::int64_t>(text);
}

double toDouble(std::string_view text) {
    text = numberStart(text);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    // Texts such as "inf" and "nan" parse successfully and are turned into 0 here.
    return std::isfinite(value) ? value : 0;
}

int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    using Limits = std::numeric_limits<int>;
    // Clamping comes first because casting a double outside the range of int is undefined.
    return static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(separator), text.size());
        if (end > 0) pieces.push_back(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return pieces;
}

char32_t takeCodePoint(std::string_view& text) {
    // Indexed by byte length: a smaller code was encoded longer than necessary and is refused, as
    // C0 80 is for 0.
    constexpr std::array<char32_t, 5> kSmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
    const std::string_view whole = text;
    const auto lead = static_cast<unsigned char>(whole.front());
    // Takes one byte up front, so every failure below consumes exactly that byte and decoding
    // resumes at the next. Success replaces the view with the rest after the full character.
    text.remove_prefix(1);
    if (lead < 0x80) return lead;

    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0xC0 || lead > 0xF4 || length > whole.size()) return kReplacementCharacter;
    // Keeps the payload bits of the lead byte. For E2 82 AC the length is 3 and the mask 0x0F,
    // leaving 2; six bits from each following byte then make 0x20AC.
    char32_t code = lead & (0x7FU >> length);
    for (const char byte : whole.substr(1, length - 1)) {
        if (!isContinuation(byte)) return kReplacementCharacter;
        code = code << 6 | (static_cast<unsigned char>(byte) & 0x3FU);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (code < kSmallestOfLength[length] || code > 0x10FFFF || surrogate) return kReplacementCharacter;
    text = whole.substr(length);
    return code;
}

std::vector<std::string_view> utf8Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    while (!text.empty()) {
        const std::string_view before = text;
        takeCodePoint(text);
        characters.push_back(before.substr(0, before.size() - text.size()));
    }
    return characters;
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    // Past this check the byte at the cut exists and can be examined. Cutting C3 A9 at 1 would
    // split it, so the cut moves back to 0.
    if (text.size() <= maxBytes) return text;
    while (maxBytes > 0 && isContinuation(text[maxBytes])) --maxBytes;
    return text.substr(0, maxBytes);
}

}  // namespace engine
