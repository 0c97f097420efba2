#pragma once

// The arithmetic of the home estate and its hall, apart from any scene: the boat's trips, the hall's stores, and
// where the hall's places and prisoners stand.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace rpg {

/// "left/allowed": the trips the boat has left of those allowed, where `allowed` is written as the table has it.
std::string boatCountText(std::string_view allowed, int tripsDone);

/// A store of the hall (decimal text) after a change; a store that is not a number counts as 0.
std::string addToStore(std::string_view store, int change);

/// The size of the hall's places line: 30 points, smaller for a text longer than 30 bytes, so that it keeps to its
/// column.
int placesFontSize(std::string_view text);

/// Place `index` of the hall and the prisoner's cell over it, five in a row.
engine::Point slotPosition(std::size_t index);
engine::Point cellPosition(std::size_t index);

/// The cell of `count` that a touch at `at` hits, if any. A cell takes touches in the 92 x 92 above and right of
/// its corner, so neighbours overlap by a little; the later cell, which lies over that strip, wins.
std::optional<std::size_t> cellAt(engine::Point at, std::size_t count);

}  // namespace rpg
