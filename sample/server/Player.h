#pragma once

// What the server keeps of one player: the role, its resources, its heroes and its estate.

#include <cstdint>
#include <string>
#include <vector>

namespace server {

struct Hero {
    std::string id;
    std::string mid;  // row of the NPC table
    int level = 1;
    int star = 1;
    int position = 0;  // place in the line-up, 1 to 5; 0 is on the bench
    std::vector<std::string> skills;
};

struct Item {
    std::string id;
    std::string mid;     // row of the item table
    std::string heroId;  // who wears it; empty in the bag
};

struct Prisoner {
    std::string id;  // the prisoner's place in this hall
    std::string uid;
    std::string name;
    int level = 1;
    std::string mid;
    int work = 0;              // 0 idle; 1 wood, 2 stone, 3 iron
    std::int64_t workEnd = 0;  // server time at which the work is done
};

struct Player {
    std::string uid;
    std::string uin;  // the platform's user id; empty for built-in rivals
    std::string name;
    std::string mid;  // the role's model, 40001 to 40006
    bool rival = false;

    int level = 1;
    int exp = 0;  // experience within the level
    std::int64_t gold = 0;
    std::int64_t silver = 0;
    std::int64_t physical = 0;      // stamina
    std::int64_t staminaSince = 0;  // server time from which stamina is regained
    std::int64_t power = 0;         // martial soul
    std::int64_t social = 0;
    std::int64_t ganwu = 0;  // insight
    int vip = 0;
    int iron = 0;
    std::string story;
    int storyLosses = 0;  // battles lost in a row at the current story step
    std::string car = "0";
    std::string area;  // the town area last entered
    int ling = 20;     // tokens for the lake's contests and the shake duels

    std::vector<Hero> heroes;
    std::vector<Item> items;
    std::vector<std::string> stones;  // rows of the stone table, in the bag

    // The estate.
    int boatWorks = 0;  // trips on the server's day `boatDay`
    std::int64_t boatDay = 0;
    std::int64_t boatReadyAt = 0;
    std::string hall;
    std::int64_t wood = 0, stone = 0, hallIron = 0;
    std::vector<Prisoner> prisoners;

    // Rewards that wait for their time.
    int onlineStep = 1;  // above 8: all taken
    std::int64_t onlineReadyAt = 0;
    bool highGiftTaken = false;
    bool firstRecharge = false;
    std::int64_t branchEnd = -1;  // -1: no branch run

    int lastId = 0;  // heroes, items and prisoners are numbered per player

    bool hasRole() const { return !name.empty(); }
    std::string newId() { return std::to_string(++lastId); }
    const Hero* lead() const { return heroes.empty() ? nullptr : &heroes.front(); }
};

}  // namespace server
