/*
 * Works the inn's numbers out with saturating and clamping helpers, so extreme counts stop at the
 * edge of int.
 */
#include "side/HotelRules.h"

#include <algorithm>
#include <cstdint>

#include "core/Saturating.h"
#include "engine/base/Strings.h"

namespace rpg::hotel {

namespace {

constexpr int kVisits = 10;

// Text ids.
constexpr int kWood = 40132;
constexpr int kStone = 40133;
constexpr int kIron = 40134;

}  // namespace

int goldGuestPrice(int called) {
    // With 16 called, n is 15 and the price 3 × 6 + 5 = 23. With none, -1 / 5 is 0, leaving 5.
    const int n = sat::sub(called, 1);
    return sat::toInt(std::int64_t{n / 5} * (n / 15 + 5) + 5);
}

std::string guestsLeft(std::string_view allowance, int called) {
    if (allowance.empty()) return {};
    // An allowance of "3" after five calls gives "-2/3".
    const int left = engine::clampToInt(engine::toDouble(allowance) - called);
    return std::to_string(left) + "/" + std::string(allowance);
}

int visitsLeft(int made) {
    return std::max(0, sat::sub(kVisits, made));
}

int resourceWord(std::string_view type) {
    if (type == "1") return kWood;
    if (type == "2") return kStone;
    return kIron;
}

}  // namespace rpg::hotel
