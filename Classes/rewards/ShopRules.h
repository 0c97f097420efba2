#pragma once

// The shop's figures: what the next purchase of a row costs in gold and what it gives, from the number of that row
// already bought, which the server counts. The server decides the real price; these are what the rows show.

#include <cstdint>

namespace rpg::shop {

/// The rows, by the number that their buy buttons carry and that a purchase sends.
enum class Kind : int { Silver = 1, Soul = 2, Stamina = 3 };

/// Stamina always comes in fives.
inline constexpr int kStaminaAmount = 5;

/// Silver and martial soul: 2 gold for the first six, then more for every five bought, and faster after fifteen.
/// Wide enough that no count the server sends overflows.
std::int64_t risingPrice(std::int64_t bought);
/// Stamina: 5 gold more for each bought.
std::int64_t staminaPrice(std::int64_t bought);
/// What the next purchase gives: 50 more for each level and each one bought.
std::int64_t silverAmount(int level, std::int64_t bought);
std::int64_t soulAmount(int level, std::int64_t bought);

}  // namespace rpg::shop
