#pragma once

// The arithmetic of the combat-power overview: the power of a hero, an item and a skill, the 0 to 100 rating of a
// power against its target and the colour of its band, the mount that comes next, the advice on a piece of
// equipment and the hint after a lost story battle. Sums are made in 64 bits.

#include <cstdint>
#include <string>

#include "engine/base/Geometry.h"

namespace rpg::zhanli {

/// A hero's power: three times the attack plus the defense, and three quarters of the hit points, truncated.
std::int64_t heroPower(std::int64_t attack, std::int64_t defense, std::int64_t hp);

/// What an item adds, from its model (base) and its refine level (add).
struct ItemStats {
    int baseAttack = 0;
    int addAttack = 0;
    int baseDefense = 0;
    int addDefense = 0;
    int baseHp = 0;
    int addHp = 0;
};
/// An item's power: its attack (base and refine) counts three times, its defense once and its hit points three
/// quarters; a stat whose base is 0 or less counts nothing.
std::int64_t itemPower(const ItemStats& item);

/// A skill's power on its hero: the hero's body, force and sword, times the skill's power, over 1800.
std::int64_t skillPower(std::int64_t body, std::int64_t force, std::int64_t sword, std::int64_t weili);

/// A power as a share of its target, in whole percent from 0 to 100. A target of 0 or less rates 0: there is
/// nothing to measure against.
int rating(std::int64_t value, double target);

/// The colour of a rating's band of twenty.
engine::Color3 ratingColour(int rating);

/// The mount row that the player can aim for next: the first of the next line of mounts, "3001" without a mount,
/// and the best one, "3079", from the last line.
std::string nextMount(int mount);

/// The advice text on a worn item: raise its grade, else refine it, else none (0).
int equipmentAdvice(int grade, int duan, int needGrade, int needDuan);

/// What the overview says after a lost story battle: a text (0: none), the tutorial step to start, and whether the
/// equipment tab is shown first.
struct LostHint {
    int text = 0;
    int step = 0;
    bool equipmentTab = false;
};
/// For a code above 0.
LostHint lostHintOf(int code);

}  // namespace rpg::zhanli
