#include "battle/FubenRules.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/Saturating.h"
#include "engine/base/Random.h"

namespace rpg::fuben {

namespace {

constexpr engine::Point kSpotTable[kSpots] = {
    {330, 207}, {427, 114}, {572, 150}, {669, 213}, {711, 57}, {311, 33},
};

/// The walk and the first beat before the rhythm of the blows sets in.
constexpr float kOpeningSeconds = 0.6F;
constexpr int kExactUpTo = 10;
constexpr int kSpreadShare = 10;

}  // namespace

engine::Point spot(int number) {
    if (number < 0 || number >= static_cast<int>(std::size(kSpotTable))) return kSpotTable[0];
    return kSpotTable[number];
}

int spotFor(int index, engine::Random& random) {
    // In 64 bits: an index near the top of int must not overflow on the way.
    const std::int64_t moved = std::int64_t{index} + random.index(kSpots);
    return static_cast<int>(((moved % kSpots) + kSpots) % kSpots);
}

int blowsFor(engine::Random& random) {
    return random.index(kBlowChoices) + kFewestBlows;
}

float exchangeSeconds(int blows) {
    return static_cast<float>(blows) * kBlowSeconds + kOpeningSeconds;
}

int damagePerHit(int hpNow, int hpEnd, int blows) {
    if (blows < 1) blows = 1;
    return sat::toInt((std::int64_t{hpNow} - hpEnd) / blows + 1);
}

int afterHurt(int hp, int damage) {
    return sat::toInt(std::int64_t{hp} - damage);
}

int shownDamage(int damage, engine::Random& random) {
    if (damage <= kExactUpTo) return damage;
    const int spread = damage / kSpreadShare;
    return damage - spread + random.index(spread);
}

}  // namespace rpg::fuben
