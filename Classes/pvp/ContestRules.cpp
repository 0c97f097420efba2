/*
 * Computes contest shares, streak bonuses and pyramid rows without any state.
 */
#include "pvp/ContestRules.h"

#include <cstdint>

namespace rpg::contest {

std::uint32_t share(std::uint32_t wins, std::uint32_t otherCount, std::uint32_t ownCount) {
    const std::uint32_t everyone = otherCount + ownCount;
    if (everyone == 0) return 0;
    return wins * otherCount * 100U / everyone;
}

int streakBonus(int streak) {
    if (streak == 10) return 10000;
    if (streak == 20) return 20000;
    if (streak >= 30) return 30000;
    return 0;
}

engine::Point talkLinePosition(std::size_t i, std::size_t n) {
    return {340, 333 - 30 * static_cast<float>(n - i)};
}

// Tries the rows from the last one up: seat 5 lies below 6, the start of row 4, but not below 3,
// so it is in row 3.
int rowOfSeat(int seat) {
    for (int row = kRows; row > 1; --row)
        if (seat >= firstSeatOf(row)) return row;
    return 1;
}

bool mayAttackRow(int mySeat, int row) {
    // 8 seat + 1 >= (2 row + 1)^2 holds exactly when the seat lies below `row`.
    const std::int64_t side = 2 * std::int64_t{row} + 1;
    // For row 3 the right side is 49: seat 6 gives 49 and may attack, seat 5 gives 41 and may not.
    return mySeat < 0 || 8 * std::int64_t{mySeat} + 1 >= side * side;
}

std::string guardianOf(int seat) {
    switch (rowOfSeat(seat)) {
        case 2: return "42013";
        case 3: return "42012";
        case 4: return "42011";
        default: return {};
    }
}

}  // namespace rpg::contest
