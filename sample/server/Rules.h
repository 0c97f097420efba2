#pragma once

// The game's arithmetic on the server's side: stats, combat power, experience and rewards. Plain functions of the
// tables and a player.

#include <cstdint>
#include <string>
#include <string_view>

#include "sample/server/Json.h"
#include "sample/server/Player.h"
#include "sample/server/Tables.h"

namespace server {

struct Stats {
    int attack = 0;
    int defense = 0;
    int hp = 0;
    int body = 0;
    int force = 0;
    int sword = 0;
};

/// A model's stats at a level and star rank: its NPC row, grown as the parameter rows of its grade and star say.
Stats statsOf(const Tables& tables, std::string_view mid, int level, int star);

/// The line-up's combat power: its heroes' stats and what they wear.
int combatPower(const Tables& tables, const Player& player);

/// The experience needed to leave `level`; 0 at the top level.
int experienceNeeded(const Tables& tables, int level);

/// What one reward set gives.
struct Reward {
    int exp = 0;
    std::int64_t gold = 0;
    std::int64_t silver = 0;
    std::int64_t power = 0;
    std::int64_t physical = 0;
    std::string matter1;  // an item
    std::string hero;     // a hero's model
    std::string skill;    // a skill for the lead hero
    std::string car;      // a mount

    bool empty() const;
};

/// A row of the reward-set table; an unknown id gives nothing.
Reward rewardOf(const Tables& tables, std::string_view dropId);

/// Gives the reward to the player, with any level-ups that its experience brings, and writes the reward object
/// that the client merges and shows: the gains, and the experience and level that result.
void grant(const Tables& tables, Player& player, const Reward& reward, JsonOut& out);

/// What growth adds to the line-up's combat power: the books, its heroes' skills, and the refining of what they wear
/// and the stones set in it.
int growthPower(const Tables& tables, const Player& player);

/// An item's refine row: the one it has reached, or its model's first.
std::string refineOf(const Tables& tables, const Player& player, const Item& item);

/// Adds a hero of that model at the player's level, on the first free place of the line-up.
Hero& recruit(Player& player, std::string mid);

/// A hero's name as every screen shows it: the role's own for the lead, its own name or else its model's for the
/// others.
std::string heroName(const Tables& tables, const Player& player, const Hero& hero);

}  // namespace server
