// The tower: nine floors, each kept by a guard to beat, three attacks a day, a reward box on each floor won, and a
// shop that sells skills for iron or gold.

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr std::string_view kTower = "1901";  // its row of the branch table
constexpr int kFloors = 9;
constexpr int kAttacksPerDay = 3;
constexpr std::int64_t kDay = 24 * 3600;

// Why the tower says no.
constexpr const char* kNoAttacks = "49501";
constexpr const char* kAllWon = "49502";
constexpr const char* kNotReached = "49503";
constexpr const char* kBoxTaken = "49504";
constexpr const char* kNotSold = "49505";
constexpr const char* kNoIron = "49506";
constexpr const char* kOtherLevel = "49507";

// The boxes: items 910001 to 910009 up to level 69, a thousand further for each ten levels above.
constexpr int kFirstBox = 910001;
constexpr int kBoxSetStep = 1000;

/// The shop: the skills of parameter row 102 (param_2 to param_11) and of row 104 (param_2 to param_6).
struct Offer {
    const char* row;
    int first;
    int last;
};
constexpr Offer kOffers[] = {{"102", 2, 11}, {"104", 2, 6}};

void newDay(const World& world, Player& me) {
    const std::int64_t day = world.now() / kDay;
    if (me.towerDay == day) return;
    me.towerDay = day;
    me.towerAttacks = 0;
}

bool onOffer(const Tables& tables, std::string_view skill) {
    for (const Offer& offer : kOffers) {
        const rpg::Row row = tables.param.find(offer.row);
        for (int column = offer.first; column <= offer.last; ++column) {
            if (row.text("param_" + std::to_string(column)) == skill) return true;
        }
    }
    return false;
}

/// The guards of a floor: the team of its target row, at the row's level.
std::vector<Fighter> guardsOf(const Tables& tables, const rpg::Row& guard, int playerLevel) {
    const int level = guard.integer("level") > 0 ? guard.integer("level") : playerLevel;
    std::vector<Fighter> guards;
    const std::string team = guard.text("team");
    for (const std::string_view mid : engine::split(team, '|')) {
        if (engine::toInt(mid) <= 0) continue;
        Fighter fighter = foe(tables, std::string(mid), level, engine::concat("guard", guards.size() + 1));
        fighter.position = std::to_string(guards.size() + 1);
        guards.push_back(std::move(fighter));
    }
    if (guards.empty()) guards.push_back(foe(tables, guard.text("iconId"), level, "guard1"));
    // The first is the floor's master, whom the tower's banner names; the others are his men.
    if (!guard.text("name").empty()) guards.front().name = guard.text("name");
    return guards;
}

void getTowerInfo(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    ex.out().object("info", [&](JsonOut& info) {
        // The stage shown is the next floor to attack, or the top floor once all are won.
        info.set("mid", kTower)
            .set("stage", std::to_string(std::min(me.towerFloors, kFloors - 1)))
            .set("iron", std::to_string(me.iron))
            .set("count", std::to_string(me.towerAttacks))
            .set("max", std::to_string(me.towerFloors));
        for (int box = 0; box < kFloors; ++box) info.set("r" + std::to_string(box), me.towerBoxes[box] ? "1" : "0");
    });
    ex.out().array("skills", [&](JsonOut& skills) {
        for (const Hero& hero : me.heroes) {
            for (const std::string& skill : hero.skills) skills.push(skill);
        }
        for (const std::string& skill : me.towerSkills) skills.push(skill);
    });
}

void attackTower(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    if (me.towerFloors >= kFloors) return ex.refuse(kAllWon);
    if (me.towerAttacks >= kAttacksPerDay) return ex.refuse(kNoAttacks);
    const Tables& tables = ex.world.tables();
    const int floor = me.towerFloors + 1;
    const rpg::Row guard = tables.target.find(tables.branch.find(kTower).text("npc" + std::to_string(floor)));
    if (!guard) return ex.refuse(text::kBadRequest);

    ++me.towerAttacks;
    const int result = fightAgainst(
        ex.world, me, guardsOf(tables, guard, me.level), "0",
        [&](int outcome) {
            Reward reward;
            if (outcome > kLostAbove) return reward;
            reward.exp = 20 * me.level;
            reward.silver = 150 * floor;
            return reward;
        },
        ex.out());
    if (result <= kLostAbove) me.towerFloors = floor;
}

void receiveBox(Exchange& ex) {
    Player& me = ex.me();
    const int id = engine::toInt(ex.value(1));
    const int box = id % kBoxSetStep - 1;
    if (box < 0 || box >= kFloors) return ex.refuse(text::kBadRequest);
    // Division truncates toward zero, so the first set serves every level below 70.
    if (id != (me.level - 60) / 10 * kBoxSetStep + kFirstBox + box) return ex.refuse(kOtherLevel);
    if (me.towerFloors < box + 1) return ex.refuse(kNotReached);
    if (me.towerBoxes[box]) return ex.refuse(kBoxTaken);

    me.towerBoxes[box] = true;
    const int set = (id - kFirstBox) / kBoxSetStep + 1;
    const int iron = 20 * (box + 1) * set;
    me.iron += iron;
    Reward reward;
    reward.silver = 300 * (box + 1);
    ex.out().object("info", [&](JsonOut& info) {
        grant(ex.world.tables(), me, reward, info);
        info.set("iron", iron);
    });
}

void buyTowerSkill(Exchange& ex) {
    Player& me = ex.me();
    const std::string& id = ex.value(1);
    const rpg::Row skill = ex.world.tables().skill.find(id);
    if (!skill || !onOffer(ex.world.tables(), id) || std::ranges::find(me.towerSkills, id) != me.towerSkills.end())
        return ex.refuse(kNotSold);

    // A skill with gas costs that much iron; one without costs its gold.
    const int ironPrice = skill.integer("gas");
    const int goldPrice = skill.integer("gold");
    if (ironPrice > 0 && me.iron < ironPrice) return ex.refuse(kNoIron);
    if (ironPrice <= 0 && me.gold < goldPrice) return ex.refuse(text::kNoGold);
    me.towerSkills.push_back(id);
    ex.out().object("info", [&](JsonOut& info) {
        if (ironPrice > 0) {
            me.iron -= ironPrice;
            info.set("iron", -ironPrice);
        } else {
            me.gold -= goldPrice;
            info.set("gold", std::to_string(-goldPrice));
        }
    });
}

const Registration kTowerService("TowerService", {
                                                     {"getTowerInfo", getTowerInfo},
                                                     {"attackTower", attackTower},
                                                     {"receiveBox", receiveBox},
                                                     {"buyTowerSkill", buyTowerSkill},
                                                 });

}  // namespace

}  // namespace server
