#pragma once

// The game's features as the parameter table lists them, rows 801 on: each row names a feature, the level it opens at
// and how much it helps, and leads to the screen where the feature is played. The combat-power overview and the help
// screen both offer these rows as shortcuts.

#include <optional>

#include "core/Screens.h"

namespace rpg::features {

/// The first feature row, and the last one that leads somewhere.
inline constexpr int kFirstRow = 801;
inline constexpr int kLastRow = 818;

/// The screen of a feature row; nothing for a row outside 801 to 818.
std::optional<ScreenId> screenOf(int row);

}  // namespace rpg::features
