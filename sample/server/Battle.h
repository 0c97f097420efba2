#pragma once

// The battles: a small simulation of the fighters' values, seeded by the world, written as the reports that the
// client plays back.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "sample/server/Json.h"
#include "sample/server/Player.h"
#include "sample/server/Rules.h"
#include "sample/server/Tables.h"

namespace server {

struct Fighter {
    std::string id;
    std::string name;
    std::string mid;
    std::string position;
    int level = 1;
    int star = 1;
    Stats stats;
    int hp = 0;
    int hpAll = 0;
    std::vector<std::string> skills;
};

/// The player's line-up, in the order of its places; the player's own role is named after the player.
std::vector<Fighter> lineUp(const Tables& tables, const Player& player);

/// One fighter of a model from the NPC table.
Fighter foe(const Tables& tables, const std::string& mid, int level, std::string id);

/// Result codes of a duel: 1 to 3 are wins, the higher the closer; 4 and 5 are losses.
constexpr int kLostAbove = 3;

/// Fights the two teams one against one, the winner of a round staying on with the hit points left to it, and writes
/// "win", "left", "right" and "reports" into `pk`. Returns the result code.
int duel(const Tables& tables, std::vector<Fighter> left, std::vector<Fighter> right, std::mt19937& random,
         JsonOut& pk);

/// Fights the two teams all at once, step by step, and writes "left", "right", "pk" and "win" into `out`. Returns
/// whether the left team won.
bool dungeonFight(std::vector<Fighter> left, std::vector<Fighter> right, std::mt19937& random, JsonOut& out);

/// A fighter as the client reads one.
void writeFighter(const Fighter& fighter, JsonOut& out);

class World;

/// Writes the mounts of a duel's two sides as "lma" and "rma": the model of each ridden mount, for the sides that ride.
void writeMounts(const Tables& tables, const std::string& leftCar, const std::string& rightCar, JsonOut& pk);

/// Fights the player's line-up against `foes` and writes the answer's "pk". The player gets the reward that
/// `prizeFor` gives for the result code, written as the report's "drop". Returns the result code.
int fightAgainst(World& world, Player& player, std::vector<Fighter> foes, const std::string& foeCar,
                 const std::function<Reward(int result)>& prizeFor, JsonOut& answer);

}  // namespace server
