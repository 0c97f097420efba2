/*
 * Builds the JSON pieces of the driver's answers without a library: `jsonString` goes through the
 * text one UTF-8 character at a time, and `jsonNumber` rounds before it prints.
 */
#include "hosts/headless/Json.h"

#include <charconv>
#include <cmath>

#include "engine/base/Strings.h"

namespace host {

namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

}  // namespace

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (const std::string_view character : engine::utf8Characters(text)) {
        const char c = character.front();
        if (character.size() > 1) {
            out += character;
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // A single byte this high is no character of its own in UTF-8, so it is replaced.
                if (static_cast<unsigned char>(c) >= 0x80) {
                    out += kReplacementCharacter;
                } else if (static_cast<unsigned char>(c) < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string jsonNumber(double value) {
    if (!std::isfinite(value)) return "0";
    // 1.23456 becomes 1.235. -0.0004 rounds to minus zero, which the comparison below turns into a
    // plain 0.
    const double rounded = std::round(value * 1000) / 1000;
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rounded == 0 ? 0.0 : rounded);
    return std::string(buffer, result.ptr);
}

}  // namespace host
