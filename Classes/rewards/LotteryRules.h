#pragma once

// The lottery wheel's arithmetic: how far the pointer turns to stop on the sector that the server drew, how long the
// turn takes, and how quickly the prizes of a draw follow one another.

#include <cstddef>

namespace rpg::lottery {

inline constexpr int kSectors = 10;
inline constexpr int kSectorDegrees = 360 / kSectors;
/// The pointer stops this many degrees into its sector at the least, and fewer than this past that.
inline constexpr int kStopMargin = 2;
inline constexpr int kStopSpread = 32;
/// Whole turns before the stop: 1 to this many.
inline constexpr int kMostTurns = 3;

/// Clockwise degrees from the pointer's rotation `rotation` to a stop in sector `seat` (1 to 10) after `turns` whole
/// turns, `spread` (0 to 31) degrees past the least stop. The stop lies 2 to 33 degrees past the start of the sector,
/// sector 1 starting at rotation 0.
int spinDegrees(float rotation, int seat, int turns, int spread);

/// Seconds the turn of `turns` whole turns takes.
float spinSeconds(int turns);

/// Whether a seat names a sector of the wheel.
bool isSector(int seat);

/// The pause between two prizes of a draw of `prizes` prizes: a hundred-draw hurries.
float prizePause(std::size_t prizes);

}  // namespace rpg::lottery
