#pragma once

// The arena's ladder: every role holds a rank, the built-in rivals first, the strongest on top, and each player
// after them in the order they come. Its scores feed the score board and its top forty the tournament.

#include <string_view>
#include <vector>

#include "sample/server/Player.h"

namespace server {

class World;

/// Gives a rank to every role that has none, and returns the ranked roles from rank 1 down.
std::vector<Player*> ladder(World& world);

/// The score a role starts the ladder with.
int startingScore(const Player& player);

/// The arena's daily rank gift of martial soul for a rank, at the player's level: a rank of 150 or worse earns the
/// least, 1000.
int rankGift(int rank, int level);

}  // namespace server
