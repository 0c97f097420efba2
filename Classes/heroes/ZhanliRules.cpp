/*
 * Computes each result from the arguments and the constants below, with nothing stored between
 * calls. Fractions are worked out in double and brought back to integers by truncated; rating
 * makes a percentage that ratingColour maps to a band. The other functions pick a mount row, a
 * text id or a guide step.
 */
#include "heroes/ZhanliRules.h"

#include <algorithm>
#include <cmath>

#include "core/Saturating.h"

namespace rpg::zhanli {

namespace {

constexpr double kHpShare = 0.75;
constexpr std::int64_t kAttackWeight = 3;
constexpr std::int64_t kWeiliDivisor = 1800;

struct Band {
    int from;
    engine::Color3 colour;
};
/// From the highest band down.
constexpr Band kBands[] = {
    {80, {255, 120, 0}}, {60, {255, 0, 255}}, {40, {0, 130, 255}}, {20, {85, 255, 0}}, {0, {255, 255, 255}},
};

constexpr int kNoMountNext = 3001;
constexpr int kBestMount = 3079;
constexpr int kLastTier = 7;
constexpr int kTierStep = 10;

constexpr int kRaiseGrade = 40239;
constexpr int kRefine = 40240;

/// The integer part of a double, kept inside 64 bits.
std::int64_t truncated(double value) {
    // Just under 2 to the 63rd, about 9.22e18; casting a double beyond that is undefined.
    constexpr double kLimit = 9.0e18;
    return static_cast<std::int64_t>(std::clamp(std::trunc(value), -kLimit, kLimit));
}

}  // namespace

// Cut once, after the sum: attack 10, defense 5 and 7 hit points give 30 + 5 + 5.25 = 40.25, so
// 40.
std::int64_t heroPower(std::int64_t attack, std::int64_t defense, std::int64_t hp) {
    return truncated(static_cast<double>(kAttackWeight) * static_cast<double>(attack) + static_cast<double>(defense) +
                     kHpShare * static_cast<double>(hp));
}

// Attack 20 + 5, defense 0 + 8 and hit points 10 + 0 give 75 + 0 + 7.5, so 82.
std::int64_t itemPower(const ItemStats& item) {
    std::int64_t power = 0;
    if (item.baseAttack > 0) power += kAttackWeight * (std::int64_t{item.baseAttack} + item.addAttack);
    if (item.baseDefense > 0) power += std::int64_t{item.baseDefense} + item.addDefense;
    if (item.baseHp > 0)
        power = truncated(static_cast<double>(power) +
                          kHpShare * static_cast<double>(std::int64_t{item.baseHp} + item.addHp));
    return power;
}

// Dividing last matters: 450 * 100 / 1800 is 25, while 450 / 1800 would already be 0.
std::int64_t skillPower(std::int64_t body, std::int64_t force, std::int64_t sword, std::int64_t weili) {
    return sat::mul64(sat::add64(sat::add64(body, force), sword), weili) / kWeiliDivisor;
}

int rating(std::int64_t value, double target) {
    // Written as a negation so that a NaN target rates 0 too.
    if (!(target > 0)) return 0;
    const double share = static_cast<double>(value) * 100 / target;
    return static_cast<int>(std::clamp<std::int64_t>(truncated(share), 0, 100));
}

engine::Color3 ratingColour(int rating) {
    // The first match wins, so kBands must stay in falling order: 59 passes 80 and 60 and takes
    // the band from 40.
    for (const Band& band : kBands)
        if (rating >= band.from) return band.colour;
    return kBands[std::size(kBands) - 1].colour;
}

// The tens digit is the tier: 3025 has tier 2 and leads to 3031, 3069 has tier 6 and leads to
// 3071.
std::string nextMount(int mount) {
    if (mount <= 0) return std::to_string(kNoMountNext);
    const int tier = (mount % 100) / kTierStep;
    if (tier >= kLastTier) return std::to_string(kBestMount);
    return std::to_string(kNoMountNext + kTierStep * (tier + 1));
}

int equipmentAdvice(int grade, int duan, int needGrade, int needDuan) {
    if (grade < needGrade) return kRaiseGrade;
    if (duan < needDuan) return kRefine;
    return 0;
}

LostHint lostHintOf(int code) {
    // By code from 1: heroes, gear, three kinds of skill lack, then stones.
    constexpr LostHint kHints[] = {
        {40290, 720001, false}, {40291, 720003, false}, {40292, 720005, false},
        {40293, 720005, false}, {40294, 720005, false}, {40295, 720007, true},
    };
    constexpr LostHint kOther{0, 720001, false};
    if (code < 1 || code > static_cast<int>(std::size(kHints))) return kOther;
    return kHints[code - 1];
}

}  // namespace rpg::zhanli
