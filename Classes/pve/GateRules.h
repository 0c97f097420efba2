#pragma once

// The gate's rules apart from any scene: the hand signs and what a turn's result makes of them, and which recruits
// a player is offered.

#include <string_view>

namespace rpg {

/// The three hand signs. Stone beats scissors, cloth beats stone, scissors beat cloth.
enum class Sign : int { Scissors = 1, Stone = 2, Cloth = 3 };

/// A sign code of a button or a hand, or nothing for another value.
bool isSign(int code);

/// The sign that beats `sign`, and the one that `sign` beats.
Sign beaterOf(Sign sign);
Sign beatenBy(Sign sign);

/// What the gate's hand shows after the player showed `own`, given the server's "win": 0 or less lost, 1 won, 2 or
/// more a draw; and the frame of the result's picture.
struct TurnShown {
    Sign rival;
    const char* picture;
};
TurnShown showTurn(Sign own, int result);

/// The recruit offers: tier 1, or 4 above level 49; six a tab from these npc ids.
inline constexpr int kMenOffers = 31100;
inline constexpr int kWomenOffers = 31110;
inline constexpr int kOffersPerTab = 6;
int offerTier(int level);

}  // namespace rpg
