#pragma once

// The arithmetic of the lake's two contests: the rob-the-rich sides' shares, the streak bonus and the talk log's
// lines, and the rows of the alliance-leader pyramid with the seats that may be attacked from each. Plain functions,
// tested alone.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace rpg::contest {

/// One side's share of the contest, in hundredths: its wins weighed by the size of the other side, as 32-bit
/// unsigned arithmetic. With no contestant on either side both shares are 0.
std::uint32_t share(std::uint32_t wins, std::uint32_t otherCount, std::uint32_t ownCount);

/// What a streak of `streak` wins adds to the player's power: 10000 at 10, 20000 at 20, 30000 from 30 on; 0 else.
int streakBonus(int streak);

/// The talk log shows the newest lines, this many at most.
inline constexpr std::size_t kTalkLines = 8;
/// Where line `i` of `n` stands in the talk log: the newest at y 303, each older one 30 lower.
engine::Point talkLinePosition(std::size_t i, std::size_t n);

/// The pyramid: row 1 the leader's seat, then rows of two, three and four seats.
inline constexpr int kRows = 4;
inline constexpr int kSeats = 10;
/// The first seat of row `row` (1 to 4).
inline constexpr int firstSeatOf(int row) {
    return row * (row - 1) / 2;
}
/// The row (1 to 4) of seat `seat` (0 to 9).
int rowOfSeat(int seat);
/// Whether the player, holding `mySeat` (-1 none), may attack the seats of `row`: every row above his own.
bool mayAttackRow(int mySeat, int row);
/// The target-table row of the guardian who takes a seat that its holder left; empty for the leader's seat.
std::string guardianOf(int seat);

}  // namespace rpg::contest
