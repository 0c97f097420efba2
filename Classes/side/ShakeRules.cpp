/*
 * Pure functions without shared state: the decision for one look at the shake flag, and two text
 * helpers.
 */
#include "side/ShakeRules.h"

#include <charconv>

namespace rpg::shake {

Check check(bool shaken, int ling, bool known) {
    Check step;
    step.wobble = shaken;
    if (shaken && ling >= kCost) {
        step.duel = true;
    } else if (known && ling < kCost) {
        step.outOfLing = true;
    }
    return step;
}

std::optional<int> lingOf(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is no digit, so "12a" is refused because its end
    // was not reached.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::string prepend(std::string_view list, std::string_view line) {
    std::string out(line);
    out += "\n    ";
    out += list;
    return out;
}

}  // namespace rpg::shake
