#pragma once

// The arithmetic of the arena, its score board and the tournament bracket: the daily rank gift, the board's rows and
// badges, and where the bracket draws its places and the paths they have won. Plain functions, tested alone.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace rpg::pvp {

/// The daily rank gift for the rank `old` at `level`: it falls with the rank's logarithm to the base 1.5 and grows
/// 1.2% a level; never below 1000. `old` is 1 or more.
int rankGift(int old, int level);

/// The score board shows three entries a row.
inline constexpr std::size_t kPerRow = 3;
/// The rows of `entries`, the last one perhaps part full.
unsigned boardRows(std::size_t entries);
/// The first entry of the table's cell `idx`: cell 0 lies at the bottom, so the top cell shows the first entries.
std::size_t boardRowStart(unsigned idx, unsigned rows);
/// The font size of a refilled board label: 35 up to 15 bytes, then smaller so that the line keeps its width.
float boardLabelSize(std::size_t bytes);
/// The place badge's digit frames, left to right: one for places below 10, two up to 99.
std::vector<std::string> placeDigits(int place);

/// The bracket's eight places of a group: 0..3 up the left column, 4..7 up the right one.
inline constexpr int kPlaces = 8;
inline constexpr int kGroups = 5;
/// The point of place `j` shifted by `by`.
engine::Point placePoint(int j, engine::Point by);
/// The second offset when the right column has one of its own.
inline engine::Point placePoint(int j, engine::Point left, engine::Point right) {
    return placePoint(j, j < 4 ? left : right);
}

/// One stretch of a path won, drawn as a white bar by its lower-left corner.
struct PathBar {
    engine::Size size;
    engine::Point corner;
};
/// The bars of place `j` of group `group` (0..4) that has won `win` matches: out of the first match, towards the
/// semi-final and into the final. The fifth group plays its final three times, so only more than three wins reach
/// its top.
std::vector<PathBar> winPath(int group, int j, unsigned win);

/// The place of a group's leader: the first with the most wins.
int groupLeader(const std::vector<unsigned>& wins);

}  // namespace rpg::pvp
