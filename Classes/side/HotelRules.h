#pragma once

// The inn's arithmetic, apart from any scene: what the next gold guest costs, how many are left, and which word a
// visitor's gift is counted in.

#include <string>
#include <string_view>

namespace rpg::hotel {

/// The gold that a guest costs after `called` of them today: ((n − 1) / 5) × ((n − 1) / 15 + 5) + 5, in whole
/// divisions toward zero, so the first six cost 5.
int goldGuestPrice(int called);

/// "left/allowance": the allowance as the table writes it, less those called, not held at 0. Empty without an
/// allowance.
std::string guestsLeft(std::string_view allowance, int called);

/// Visits left of the day's ten after `made`, never below 0.
int visitsLeft(int made);

/// The text id of the word that a visitor's gift is counted in: wood for "1", stone for "2", iron for the rest.
int resourceWord(std::string_view type);

}  // namespace rpg::hotel
