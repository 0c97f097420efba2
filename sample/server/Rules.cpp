/*
 * Computes stats, combat power and rewards from table rows and a player's state. combatPower()
 * starts from growthPower(), which covers books, skills, refining and stones, then adds the stats
 * of each placed hero and the plain values of worn items, so the two must count different things.
 * A Reward is read by rewardOf() and applied by grant(), which levels up through
 * experienceNeeded(), adds heroes through recruit() and writes what the client is told. Health
 * counts at a fifth wherever it becomes power.
 */
#include "sample/server/Rules.h"

#include <algorithm>
#include <cmath>

namespace server {

namespace {

// The line-up has three places; later heroes wait on the bench.
constexpr int kLineUpPlaces = 3;

// A model without a row still fights, with these.
constexpr Stats kBaseStats = {40, 15, 300, 10, 10, 10};

// Quadratic growth, floored once at the end: with 0.5 per level, a base of 3 and 4 levels it is (3
// + 4 * 0.5) * 4 = 20.
int grown(double perLevel, double base, double levels) {
    return static_cast<int>(std::floor((base + levels * perLevel) * levels));
}

std::int64_t amount(const rpg::Row& row, std::string_view column) {
    return static_cast<std::int64_t>(row.number(column));
}

// A cell whose number is 0 or less becomes an empty string, the mark for "nothing" that empty()
// and grant() test.
std::string id(const rpg::Row& row, std::string_view column) {
    const std::string text = row.text(column);
    return row.integer(column) > 0 ? text : std::string();
}

}  // namespace

Stats statsOf(const Tables& tables, std::string_view mid, int level, int star) {
    const rpg::Row model = tables.npc.find(mid);
    if (!model) {
        Stats stats = kBaseStats;
        // Level 11 gives 10 steps: attack 40 + 60 = 100, defense 15 + 30 = 45, health 300 + 400 =
        // 700. The star plays no part here.
        const int levels = std::max(0, level - 1);
        stats.attack += 6 * levels;
        stats.defense += 3 * levels;
        stats.hp += 40 * levels;
        return stats;
    }
    Stats stats{model.integer("attack"), model.integer("defense"), model.integer("hp"),
                model.integer("body"),   model.integer("force"),   model.integer("sword")};
    const int grade = model.integer("grade");
    // Star 1 is rank 0, as is star 0, so grade 2 with 3 stars reads parameter row 900 + 20 + 2 =
    // 922.
    const int rank = star > 0 ? star - 1 : star;
    const rpg::Row growth = tables.param.find(std::to_string(900 + 10 * grade + rank));
    const double n = std::max(0, level - 1);
    if (growth && n > 0) {
        stats.attack += grown(growth.number("param_2"), growth.number("param_3"), n);
        stats.defense += grown(growth.number("param_4"), growth.number("param_5"), n);
        stats.hp += grown(growth.number("param_6"), growth.number("param_7"), n);
        const int type = model.integer("type");
        const auto statGrowth = [&](int statType) {
            // A type from 1 to 3 grows its own stat by param_13 and param_12 and the other two by
            // param_11 and param_10; a type outside that range grows all three at the own rate.
            const bool own = type < 1 || type > 3 || type == statType;
            const double a = growth.number(own ? "param_13" : "param_11");
            const double b = growth.number(own ? "param_12" : "param_10");
            return static_cast<int>(std::floor(n * a + n * b * n));
        };
        stats.body += statGrowth(1);
        stats.force += statGrowth(2);
        stats.sword += statGrowth(3);
    }
    return stats;
}

int combatPower(const Tables& tables, const Player& player) {
    std::int64_t power = growthPower(tables, player);
    for (const Hero& hero : player.heroes) {
        if (hero.position <= 0) continue;
        const Stats stats = statsOf(tables, hero.mid, hero.level, hero.star);
        power += stats.attack + stats.defense + stats.hp / 5 + stats.body + stats.force + stats.sword;
        // What the hero wears adds its values.
        for (const Item& item : player.items) {
            if (item.heroId != hero.id) continue;
            const rpg::Row model = tables.matter.find(item.mid);
            power += model.integer("attack") + model.integer("defense") + model.integer("hp") / 5;
        }
    }
    // Summed in 64 bits and capped, so the cast to int can't overflow.
    return static_cast<int>(std::min<std::int64_t>(power, 999999999));
}

int experienceNeeded(const Tables& tables, int level) {
    // A missing row for the next level marks the top. The minimum of 1 below keeps a row with zero
    // experience from being mistaken for it.
    if (!tables.level.find(std::to_string(level + 1))) return 0;
    return std::max(1, tables.level.find(std::to_string(level)).integer("exp"));
}

bool Reward::empty() const {
    return exp == 0 && gold == 0 && silver == 0 && power == 0 && physical == 0 && matter1.empty() && hero.empty() &&
           skill.empty() && car.empty();
}

Reward rewardOf(const Tables& tables, std::string_view dropId) {
    const rpg::Row row = tables.drop.find(dropId);
    Reward reward;
    if (!row) return reward;
    // A positive oriexp wins over exp.
    reward.exp = row.integer(row.integer("oriexp") > 0 ? "oriexp" : "exp");
    reward.gold = amount(row, "gold");
    reward.silver = amount(row, "silver");
    reward.power = amount(row, "power");
    reward.physical = amount(row, "physical");
    reward.matter1 = id(row, "matter1");
    reward.hero = id(row, "hero");
    reward.skill = id(row, "skill");
    reward.car = id(row, "car");
    return reward;
}

void grant(const Tables& tables, Player& player, const Reward& reward, JsonOut& out) {
    if (reward.exp > 0) {
        player.exp += reward.exp;
        // Surplus carries over: 90 held plus 50 gained at a level needing 100 leaves 40 toward the
        // next, and the loop goes on while that is enough. At the top level need is 0, so
        // experience just accumulates.
        for (int need = experienceNeeded(tables, player.level); need > 0 && player.exp >= need;
             need = experienceNeeded(tables, player.level)) {
            player.exp -= need;
            ++player.level;
        }
        // Heroes already above the player's level keep theirs.
        for (Hero& hero : player.heroes) hero.level = std::max(hero.level, player.level);
        out.set("oriexp", reward.exp).set("exp", player.exp).set("level", player.level);
    }
    if (reward.silver != 0) {
        player.silver += reward.silver;
        out.set("silver", reward.silver);
    }
    if (reward.gold != 0) {
        player.gold += reward.gold;
        out.set("gold", std::to_string(reward.gold));  // the summary shows gold only as text
    }
    if (reward.power != 0) {
        player.power += reward.power;
        out.set("power", reward.power);
    }
    if (reward.physical != 0) {
        player.physical += reward.physical;
        out.set("physical", reward.physical);
    }
    if (!reward.matter1.empty()) {
        player.items.push_back({player.newId(), reward.matter1, {}});
        out.set("matter1", reward.matter1);
    }
    // Recruiting comes before the skill, so a player's first hero, gained here, can receive the
    // skill of the same reward.
    if (!reward.hero.empty()) {
        recruit(player, reward.hero);
        out.set("hero", reward.hero);
    }
    if (!reward.skill.empty() && !player.heroes.empty()) {
        auto& skills = player.heroes.front().skills;
        // A skill the lead already has isn't added twice, yet it is still reported.
        if (std::ranges::find(skills, reward.skill) == skills.end()) skills.push_back(reward.skill);
        out.set("skill", reward.skill);
    }
    if (!reward.car.empty()) {
        player.car = reward.car;
        out.set("car", reward.car);
    }
}

std::string heroName(const Tables& tables, const Player& player, const Hero& hero) {
    // Compares addresses, so the hero passed must be the element of player.heroes itself; a copy
    // of the lead would not be recognised.
    if (&hero == player.lead()) return player.name;
    return hero.name.empty() ? tables.npc.find(hero.mid).text("name") : hero.name;
}

Hero& recruit(Player& player, std::string mid) {
    int position = 0;
    // Takes the lowest free place: with 1 and 3 held the hero gets 2; with all three held position
    // stays 0, the bench.
    for (int place = 1; place <= kLineUpPlaces && position == 0; ++place) {
        if (std::ranges::none_of(player.heroes, [place](const Hero& hero) { return hero.position == place; }))
            position = place;
    }
    Hero hero;
    hero.id = player.newId();
    hero.mid = std::move(mid);
    hero.level = player.level;
    hero.position = position;
    player.heroes.push_back(std::move(hero));
    // The reference holds only until player.heroes next grows or is reordered.
    return player.heroes.back();
}

int growthPower(const Tables& tables, const Player& player) {
    // The books: the first six raise every hero's values, the first of them its health; the last two count once.
    const auto effect = [&](std::size_t slot) {
        // Each slot has its own block of a thousand rows: slot 2 at level 4 reads row 3004.
        return tables.book.find(std::to_string(1000 * (slot + 1) + player.bookLevels[slot])).integer("effect");
    };
    std::int64_t perHero = effect(0) / 5;
    for (std::size_t slot = 1; slot < 6; ++slot) perHero += effect(slot);
    std::int64_t power = effect(6) + effect(7);
    for (const Hero& hero : player.heroes) {
        if (hero.position <= 0) continue;
        power += perHero;
        for (const std::string& skill : hero.skills) power += tables.skill.find(skill).integer("weili");
        for (const Item& item : player.items) {
            if (item.heroId != hero.id) continue;
            const rpg::Row refine = tables.refine.find(refineOf(tables, player, item));
            power += refine.integer("attack") + refine.integer("defense") + refine.integer("hp") / 5;
            const auto set = player.sockets.find(item.id);
            // Skips only the stones: the item's refining is already counted above.
            if (set == player.sockets.end()) continue;
            for (const std::string& stone : set->second) {
                const rpg::Row row = tables.stone.find(stone);
                power += row.integer("attack") + row.integer("defense") + row.integer("hp") / 5;
            }
        }
    }
    return static_cast<int>(std::min<std::int64_t>(power, 999999999));
}

std::string refineOf(const Tables& tables, const Player& player, const Item& item) {
    const auto reached = player.refines.find(item.id);
    if (reached != player.refines.end()) return reached->second;
    return tables.matter.find(item.mid).text("refineID");
}

}  // namespace server
