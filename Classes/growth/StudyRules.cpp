/*
 * Stateless functions turn a kind, a level or a count into yields, prices and short labels.
 */
#include "growth/StudyRules.h"

#include <cmath>
#include <cstdint>

#include "core/Saturating.h"

namespace rpg::study {

int hoursOf(int kind) {
    return kind >= 1 && kind <= kKinds ? kHours[kind - 1] : kHours.back();
}

Gains gainsOf(int level, int hours) {
    // The exponent is single precision, as the yields have always been worked out.
    const double growth = std::pow(static_cast<double>(hours), static_cast<double>(0.6F));
    // At level 10 for 4 hours the growth is about 2.297, so 1500 becomes 3446 and 7000 becomes
    // 16081.
    const auto grown = [growth](std::int64_t base) {
        return static_cast<std::int64_t>(static_cast<double>(base) * growth);
    };
    return {grown(100 * std::int64_t{level} + 500), grown(300 * std::int64_t{level} + 4000)};
}

int speedUpPrice(int bought) {
    // After 15 of them the price is 3 × (1 + 5) + 5 = 23.
    return sat::toInt(std::int64_t{bought / 5} * (bought / 15 + 5) + 5);
}

std::string usesLeft(int used) {
    // Widened first, so that a very negative count cannot overflow.
    return std::to_string(10 - std::int64_t{used}) + "/10";
}

std::string kindLabel(std::string_view type) {
    for (int kind = 1; kind <= kKinds; ++kind)
        if (type == std::to_string(kind)) return std::to_string(kHours[kind - 1]) + "h";
    return {};
}

}  // namespace rpg::study
