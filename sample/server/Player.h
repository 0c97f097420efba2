#pragma once

// What the server keeps of one player: the role, its resources, its heroes and its estate.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace server {

struct Hero {
    std::string id;
    std::string mid;  // row of the NPC table
    int level = 1;
    int exp = 0;  // experience within the level, for heroes whose level is their own
    int star = 1;
    int starExp = 0;                  // 0 to 100; at 100 the star rank rises
    int position = 0;                 // place in the line-up, 1 to 3; 0 is on the bench
    std::vector<std::string> skills;  // models of the skills in its slots, in slot order
    std::string name;                 // a name of its own, as a rival's helpers have; empty: its model's
};

struct Item {
    std::string id;
    std::string mid;     // row of the item table
    std::string heroId;  // who wears it; empty in the bag
    int slot = 0;        // the wearer's equipment slot, 1 to 4; 0 until the hero screen gives it one
};

/// A skill the player owns: in a slot of a hero, or in the skill bag.
struct SkillCard {
    std::string id;
    std::string mid;     // row of the skill table
    std::string heroId;  // who holds it; empty in the bag
    int slot = 0;        // 1 to 3 on its hero; 0 in the bag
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
    int storyLosses = 0;      // battles lost in a row at the current story step
    bool storyEnded = false;  // the story's last step has been played once: again, it gives nothing
    std::string car = "0";
    std::string area;             // the town area last entered
    std::uint64_t enteredAt = 0;  // when, in the order of every entry
    int ling = 20;                // tokens for the lake's contests and the shake duels

    std::vector<Hero> heroes;
    std::vector<Item> items;
    std::vector<SkillCard> skills;    // kept in step with the heroes' skill lists by the hero screen's service
    std::vector<std::string> stones;  // rows of the stone table, in the bag

    // The estate.
    int boatWorks = 0;  // trips on the server's day `boatDay`
    std::int64_t boatDay = 0;
    std::int64_t boatReadyAt = 0;
    std::string hall;
    std::int64_t wood = 0, stone = 0, hallIron = 0;
    std::vector<Prisoner> prisoners;

    // The tower.
    int towerFloors = 0;   // floors won, 0 to 9; the next attack is on the floor above
    int towerAttacks = 0;  // attacks on the server's day `towerDay`
    std::int64_t towerDay = 0;
    std::array<bool, 9> towerBoxes{};      // each floor's box, once taken
    std::vector<std::string> towerSkills;  // rows of the skill table bought in the tower's shop

    // Rewards that wait for their time.
    int onlineStep = 1;  // above 8: all taken
    std::int64_t onlineReadyAt = 0;
    bool highGiftTaken = false;
    bool firstRecharge = false;
    std::int64_t branchEnd = -1;  // -1: no branch run
    // The branch quests walked on their map.
    std::string branchTarget = "0";  // the quest point: quest id + the checkpoint ahead (1 to 5); "0" none
    int branchRuns = 0;              // runs walked or booked, which set the next run's price
    int branchDone = 0;              // quests finished, in the list's order

    // Growth: each skill's progress toward its next level (of 10000), by skill id, and each item's refine row, by
    // item id, for those that have moved on from where they started.
    std::map<std::string, int, std::less<>> skillProcess;
    std::map<std::string, std::string, std::less<>> refines;
    // The stones set in each item's three sockets, by item id; "0" is an empty socket.
    std::map<std::string, std::array<std::string, 3>, std::less<>> sockets;
    int stoneMakes = 0;  // makes on the server's day `stoneMakeDay`
    std::int64_t stoneMakeDay = 0;
    // The gift pop-up and the events.
    std::int64_t cardDay = -1;            // the server's day that `cards` were dealt
    std::vector<std::string> cards;       // by card: the reward row it gave, "0" while face down
    std::vector<std::string> tasksTaken;  // growth tasks whose reward was taken, by id
    std::int64_t vipGiftDay = -1;         // the server's day the VIP gift was last taken
    std::vector<std::string> codesUsed;   // gift codes redeemed
    std::vector<std::string> eventSteps;  // event steps claimed, as "event.step"
    int sevenDaysTaken = 0;               // gifts of the seven-day run taken, one a day
    std::int64_t sevenDayLast = -1;       // the server's day the last of them was taken
    std::int64_t signInMonth = -1;        // the server's month (30 days) of `signIns`
    int signIns = 0;
    std::int64_t signInLast = -1;       // the server's day of the last sign-in
    std::vector<int> signInTiersTaken;  // sign-in gifts taken this month, by tier 1 to 5
    // The arena ranking.
    int arenaRank = 0;  // 0: not on the ladder yet
    int arenaScore = 0;
    int arenaFights = 0;  // challenges used on the server's day `arenaDay`
    int arenaBought = 0;  // challenges bought that day
    std::int64_t arenaDay = -1;
    int giftRank = 0;  // the rank the day's gift is for, the rank held as the day began
    bool rankGiftTaken = false;
    // The escort convoys (EscortTreasureScene).
    int expressType = 1;       // the cart kind, 1 to 5
    int expressRefreshes = 0;  // re-rolls on the server's day `expressDay`
    int expressRobs = 0;       // convoys robbed that day
    std::int64_t expressDay = -1;
    std::int64_t expressEnd = 0;  // server time the escort arrives; 0: none out, or its reward taken
    std::vector<std::array<std::string, 2>> expressNews;  // who robbed the convoy and the silver taken, newest last

    // The shop: what each of its rows has sold on the server's day `shopDay`.
    int shopSilver = 0;
    int shopSoul = 0;
    int shopStamina = 0;
    std::int64_t shopDay = -1;

    // The lottery wheel (LotteryScene).
    std::int64_t lotteryDay = -1;   // the server's day of `lotteryDraws` and `lotteryFree`
    int lotteryDraws = 0;           // draws that day, free or bought
    int lotteryFree = 0;            // free spins used that day
    int lotteryYesterday = 0;       // draws on the day before `lotteryDay`
    bool lotteryGiftTaken = false;  // yesterday's gift, taken on `lotteryDay`
    // Friend requests sent from profiles (OtherInfoScene), by the other player's id.
    std::vector<std::string> friendRequests;

    // Messages sent from the feedback form (BugScene), as typed.
    std::vector<std::string> suggestions;

    // The rob-the-rich contest (DizhurandomScene) and the alliance-leader seats (PresentMonarchScene).
    int robSide = -1;  // the side of this round, 0 or 1; -1 before joining it
    int robWins = 0, robLosses = 0, robStreak = 0;
    std::int64_t robReadyAt = 0;    // server time from which the next challenge may be fought
    std::int64_t seatMetDay = -1;   // the server's day the leader was last met
    std::int64_t seatGiftDay = -1;  // the server's day the alliance gift was last taken

    // The masters and book screens.
    // The relation built with each master, by its master-table row; each of the eight books' level (0 to 9) and
    // experience toward the next.
    std::map<std::string, std::int64_t, std::less<>> masterRelations;
    std::array<int, 8> bookLevels{};
    std::array<int, 8> bookExp{};

    // The cultivation screen.
    int studyKind = 0;           // 1 to 4 while a cultivation runs or waits to be collected; 0: none
    std::int64_t studyEnd = 0;   // server time at which it is done
    std::int64_t studyDay = -1;  // the server's day of the three counts below
    int studyRaids = 0;          // interruptions made that day
    int studyRaided = 0;         // times interrupted that day
    int studySpeedUps = 0;       // speed-ups bought that day

    // The inn.
    std::int64_t innDay = -1;             // the server's day of the counts below
    int innVisits = 0;                    // friends' inns visited that day
    int goldGuests = 0;                   // gold guests called that day
    std::vector<std::string> innVisited;  // the friends visited that day, by id
    // Who stayed at the player's inn that day, in order: name, model, resource (1 wood, 2 stone, 3 iron), amount.
    std::vector<std::array<std::string, 4>> innGuests;

    // The tour, the pavilion and the mounts.
    struct TourPlace {
        int count = 0;   // tours left today; place 1 needs none
        int number = 0;  // cards flipped in the tour under way; 0 when none is
        std::array<std::string, 8> boxes{"0", "0", "0", "0", "0", "0", "0", "0"};  // each card's reward row
    };
    std::array<TourPlace, 5> tours{};
    std::int64_t tourDay = -1;         // the server's day on which the tours left were last filled
    std::string girl;                  // the pavilion girl's row of the parameter table; empty until the first visit
    int girlWorks = 0, girlShows = 0;  // on the server's day `girlDay`
    std::int64_t girlDay = -1;
    std::int64_t girlWorkReadyAt = 0, girlShowReadyAt = 0;
    struct Mount {
        std::string id;   // the player's own number for it
        std::string mid;  // its row of the car table, which moves on with each upgrade
    };
    std::vector<Mount> mounts;

    int lastId = 0;  // heroes, items and prisoners are numbered per player

    bool hasRole() const { return !name.empty(); }
    std::string newId() { return std::to_string(++lastId); }
    const Hero* lead() const { return heroes.empty() ? nullptr : &heroes.front(); }
};

}  // namespace server
