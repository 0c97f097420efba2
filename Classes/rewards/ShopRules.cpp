/*
 * Pure integer formulas without state.
 */
#include "rewards/ShopRules.h"

namespace rpg::shop {

std::int64_t risingPrice(std::int64_t bought) {
    // With none bought, -1 / 5 truncates to 0 and leaves 2; with 16 bought, 3 * (1 + 3) + 2 = 14.
    const std::int64_t before = bought - 1;
    return (before / 5) * (before / 15 + 3) + 2;
}

std::int64_t staminaPrice(std::int64_t bought) {
    return bought * 5 + 5;
}

std::int64_t silverAmount(int level, std::int64_t bought) {
    return (level + bought) * 50 + 4000;
}

std::int64_t soulAmount(int level, std::int64_t bought) {
    return (level + bought) * 50 + 3000;
}

}  // namespace rpg::shop
