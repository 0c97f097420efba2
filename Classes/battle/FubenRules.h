#pragma once

// The choreography of a dungeon fight, apart from any scene: where a pair of fighters meets, how many blows they
// trade, how long that takes, and what each blow takes off and shows.

#include "engine/base/Geometry.h"

namespace engine {
class Random;
}

namespace rpg::fuben {

/// The meeting spots on the field, by number; any other number gives spot 0.
inline constexpr int kSpots = 6;
engine::Point spot(int number);

/// The spot of the exchange at `index` of its step: its place in the step moved on by a fresh draw.
int spotFor(int index, engine::Random& random);

/// Blows an exchange lasts: 3 to 7.
inline constexpr int kFewestBlows = 3;
inline constexpr int kBlowChoices = 5;
int blowsFor(engine::Random& random);

/// Every blow after the first comes this many seconds after the one before.
inline constexpr float kBlowSeconds = 1.8F;
/// The seconds an exchange of `blows` blows lasts, from the walk to the last beat that both fighters share.
float exchangeSeconds(int blows);

/// What each of `blows` hurts takes off: an equal share of the loss plus one, so that the last hurt reaches the end
/// value or passes it. A gain gives 0 or less. Made in 64 bits and held within an int.
int damagePerHit(int hpNow, int hpEnd, int blows);

/// Hit points after a hurt, held within an int.
int afterHurt(int hp, int damage);

/// The figure a hurt shows: the damage itself up to 10, above that a value drawn from damage - damage / 10 to
/// damage - 1, so that the blows of one exchange do not all read alike.
int shownDamage(int damage, engine::Random& random);

}  // namespace rpg::fuben
