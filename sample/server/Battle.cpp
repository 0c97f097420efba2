/*
 * Works out fights on the server and writes their course as JSON for playback. lineUp and foe
 * build the fighters; duel then sends them forward one pair at a time, while dungeonFight lets all
 * who stand trade blows in each pass. Both use strike for damage and take the teams by value, so
 * lost hit points never reach the player's heroes. fightAgainst wraps a duel for a player and puts
 * mounts, reports and prize into one "pk" object. The random generator is passed through by
 * reference, so the order of rolls shapes the outcome.
 */
#include "sample/server/Battle.h"

#include <algorithm>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/World.h"

namespace server {

namespace {

constexpr int kMaxGas = 8;       // a full gauge
constexpr int kDefaultCost = 4;  // gas of a skill whose row names none
// Limits the turns of one pairing in a duel; past it the larger share of hit points decides.
constexpr int kStepsPerRound = 80;
// Limits the passes of a dungeon fight, which may therefore end with both sides standing.
constexpr int kDungeonSteps = 40;

// Hit kinds as the playback marks them.
enum HitKind { kPlain = 0, kCut = 1, kMiss = 2, kShort = 3 };

struct Hit {
    HitKind kind = kPlain;
    int damage = 0;
};

double roll(std::mt19937& random) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(random);
}

// Attack 100 with body, force and sword summing to 60 gives 120; a middle roll of 0.5 keeps it at
// 120, and defense 40 takes off 20, leaving 100. Against `hpAll` 300 the result is never below 10.
int baseDamage(const Fighter& from, const Fighter& to, std::mt19937& random) {
    const double attack = from.stats.attack + (from.stats.body + from.stats.force + from.stats.sword) / 3.0;
    const double raw = attack * (0.9 + 0.2 * roll(random)) - to.stats.defense * 0.5;
    // Every blow takes at least a few hundredths of the target, so that every battle ends.
    return std::max({1, static_cast<int>(raw), to.hpAll / 30});
}

// One roll picks the kind: 8 percent miss, 12 cut, 10 short, the rest plain. The damage is rolled
// even for a miss, so each strike uses the same rolls. Damage 7 becomes 10 as a cut and 3 as a
// short blow. `share` scales the blow, which is kept at 1 or more before the kind is applied.
Hit strike(const Fighter& from, const Fighter& to, double share, std::mt19937& random) {
    const double chance = roll(random);
    Hit hit;
    const int damage = std::max(1, static_cast<int>(baseDamage(from, to, random) * share));
    if (chance < 0.08) {
        hit.kind = kMiss;
    } else if (chance < 0.2) {
        hit.kind = kCut;
        hit.damage = damage * 3 / 2;
    } else if (chance < 0.3) {
        hit.kind = kShort;
        hit.damage = std::max(1, damage / 2);
    } else {
        hit.damage = damage;
    }
    return hit;
}

// An `id` of 0 means no skill, and duel then never spends gas on one.
struct Skill {
    int id = 0;
    int cost = kDefaultCost;
    double power = 1.5;  // the whole skill's damage against one plain blow
};

// Only the fighter's first skill is used in battle. Table values of 0 or less keep the defaults.
Skill skillOf(const Tables& tables, const Fighter& fighter) {
    Skill skill;
    if (fighter.skills.empty()) return skill;
    skill.id = engine::toInt(fighter.skills.front());
    const rpg::Row row = tables.skill.find(fighter.skills.front());
    // A cost above the full gauge could never be paid, so it is capped there.
    if (row.integer("gas") > 0) skill.cost = std::min(kMaxGas, row.integer("gas"));
    // The table gives power in percent: 240 becomes 2.4 plain blows.
    if (row.number("weili") > 0) skill.power = row.number("weili") / 100.0;
    return skill;
}

// The team's hit points are pooled, with the fallen still counted in the total: 50 of 100 and 0 of
// 100 give 0.25. An empty team gives 0.
double remaining(const std::vector<Fighter>& team) {
    double hp = 0, all = 0;
    for (const Fighter& fighter : team) {
        hp += fighter.hp;
        all += fighter.hpAll;
    }
    return all > 0 ? hp / all : 0;
}

Fighter fighterOf(const Tables& tables, const std::string& id, const std::string& name, const std::string& mid,
                  int level, int star) {
    Fighter fighter;
    fighter.id = id;
    fighter.name = name;
    fighter.mid = mid;
    fighter.level = level;
    fighter.star = star;
    fighter.stats = statsOf(tables, mid, level, star);
    // At least 1, since `hpAll` is a divisor later and a fighter must enter the battle alive.
    fighter.hpAll = std::max(1, fighter.stats.hp);
    fighter.hp = fighter.hpAll;
    return fighter;
}

}  // namespace

// Heroes with position 0 or less stay out. The rest are sorted by position, which is the order in
// which duel sends them forward. The pointers into `player.heroes` are used only within this call.
std::vector<Fighter> lineUp(const Tables& tables, const Player& player) {
    std::vector<const Hero*> heroes;
    for (const Hero& hero : player.heroes) {
        if (hero.position > 0) heroes.push_back(&hero);
    }
    std::ranges::sort(heroes, {}, &Hero::position);
    std::vector<Fighter> team;
    for (const Hero* hero : heroes) {
        Fighter fighter =
            fighterOf(tables, hero->id, heroName(tables, player, *hero), hero->mid, hero->level, hero->star);
        fighter.position = std::to_string(hero->position);
        fighter.skills = hero->skills;
        team.push_back(std::move(fighter));
    }
    return team;
}

// Builds an opponent from its table row, with at least one star, and with a skill only if the row
// names one above 0. The caller chooses the id.
Fighter foe(const Tables& tables, const std::string& mid, int level, std::string id) {
    const rpg::Row model = tables.npc.find(mid);
    Fighter fighter = fighterOf(tables, id, model.text("name"), mid, level, std::max(1, model.integer("star")));
    if (model.integer("skill") > 0) fighter.skills.push_back(model.text("skill"));
    return fighter;
}

// Writes the hit points as they are at the time of the call. Level and star go out as strings, hit
// points as numbers.
void writeFighter(const Fighter& fighter, JsonOut& out) {
    out.set("id", fighter.id)
        .set("name", fighter.name)
        .set("mid", fighter.mid)
        .set("level", std::to_string(fighter.level))
        .set("star", std::to_string(fighter.star))
        .set("position", fighter.position)
        .set("hp", fighter.hp)
        .set("hp_all", fighter.hpAll)
        .array("skill", [&](JsonOut& skills) {
            for (const std::string& skill : fighter.skills) skills.push(skill);
        });
}

// Returns and writes "win": 1 to 3 for a victory of the left side, 4 or 5 for a defeat. The winner
// of a pairing stays on with the hit points it has left and meets the next opponent. Both line-ups
// are written first, before any blow changes them.
int duel(const Tables& tables, std::vector<Fighter> left, std::vector<Fighter> right, std::mt19937& random,
         JsonOut& pk) {
    pk.array("left", [&](JsonOut& list) {
          for (const Fighter& fighter : left) list.pushObject([&](JsonOut& out) { writeFighter(fighter, out); });
      }).array("right", [&](JsonOut& list) {
        for (const Fighter& fighter : right) list.pushObject([&](JsonOut& out) { writeFighter(fighter, out); });
    });

    std::size_t l = 0, r = 0;
    bool leftActs = true;
    pk.array("reports", [&](JsonOut& reports) {
        while (l < left.size() && r < right.size()) {
            Fighter& a = left[l];
            Fighter& b = right[r];
            const Skill skills[2] = {skillOf(tables, a), skillOf(tables, b)};
            // Both gauges start empty in every pairing, also for a fighter who stayed on from the
            // last one.
            int gas[2] = {0, 0};
            reports.pushObject([&](JsonOut& report) {
                report.object("info", [&](JsonOut& info) {
                    info.object("left", [&](JsonOut& out) { writeFighter(a, out); });
                    info.object("right", [&](JsonOut& out) { writeFighter(b, out); });
                });
                report.array("pk", [&](JsonOut& steps) {
                    for (int step = 0; step < kStepsPerRound && a.hp > 0 && b.hp > 0; ++step) {
                        const int me = leftActs ? 0 : 1;
                        Fighter& from = leftActs ? a : b;
                        Fighter& to = leftActs ? b : a;
                        const Skill& skill = skills[me];
                        const bool useSkill = skill.id > 0 && gas[me] >= skill.cost;
                        std::vector<Hit> hits;
                        if (useSkill) {
                            gas[me] -= skill.cost;
                            // The skill's power is split over three strikes, each with its own
                            // kind: 1.5 makes three blows of 0.5.
                            for (int i = 0; i < 3; ++i) hits.push_back(strike(from, to, skill.power / 3, random));
                        } else {
                            hits.push_back(strike(from, to, 1.0, random));
                            // A plain blow gives 2 gas to the striker and 1 to the target. If both
                            // skills cost 4, the one who begins has 5 at its third turn and uses
                            // it then; the other has 4 at its second.
                            gas[me] = std::min(kMaxGas, gas[me] + 2);
                            gas[1 - me] = std::min(kMaxGas, gas[1 - me] + 1);
                        }
                        std::string hitText;
                        for (const Hit& hit : hits) {
                            // Capped at what the target has left, so hit points stop at exactly 0,
                            // which the tests for a fallen fighter rely on.
                            const int dealt = std::min(hit.damage, to.hp);
                            to.hp -= dealt;
                            if (!hitText.empty()) hitText += '^';
                            // Two hits, a plain one for 25 and a miss, read "1|0|25^1|2|0".
                            hitText += engine::concat("1|", static_cast<int>(hit.kind), '|', dealt);
                            // Strikes after the fatal one were already rolled but are left out of
                            // the report.
                            if (to.hp == 0) break;
                        }
                        // Order, the actor's and the target's hit points after the step, the skill, the hits, and
                        // the left and the right gauge.
                        steps.push(engine::concat(leftActs ? 1 : 0, ',', from.hp, ',', to.hp, ',',
                                                  useSkill ? skill.id : 0, ',', hitText, ',', gas[0], ',', gas[1]));
                        leftActs = !leftActs;
                    }
                });
            });
            // A round cut short by its length goes to the fighter with more of its hit points left.
            const bool leftLost = a.hp == 0 || (b.hp > 0 && a.hp * 1.0 / a.hpAll < b.hp * 1.0 / b.hpAll);
            // Equal shares at the step limit go to the left. The loser's hit points are cleared
            // even if some were left, so that `remaining` does not count them, and one index moves
            // on each time, which ends the outer loop.
            if (leftLost) {
                a.hp = 0;
                ++l;
                leftActs = false;  // the newcomer waits for the first blow
            } else {
                b.hp = 0;
                ++r;
                leftActs = true;
            }
        }
    });

    // An empty right team counts as beaten at once, even if the left is empty too.
    const bool won = r == right.size();
    // Graded by the share the winning side kept: two heroes of 100, one fallen and one at 70, keep
    // 0.35 and give 2. A defeat is 5 if the right kept at least half, otherwise 4.
    const int result = won ? (remaining(left) >= 0.6   ? 1
                              : remaining(left) >= 0.3 ? 2
                                                       : 3)
                           : (remaining(right) >= 0.5 ? 5 : 4);
    pk.set("win", result);
    return result;
}

// Both teams are written before the first pass, so the lists show the hit points they came with.
bool dungeonFight(std::vector<Fighter> left, std::vector<Fighter> right, std::mt19937& random, JsonOut& out) {
    out.array("left",
              [&](JsonOut& list) {
                  for (const Fighter& fighter : left)
                      list.pushObject([&](JsonOut& one) { writeFighter(fighter, one); });
              })
        .array("right", [&](JsonOut& list) {
            for (const Fighter& fighter : right) list.pushObject([&](JsonOut& one) { writeFighter(fighter, one); });
        });
    // Returns pointers into the team's vector, which must not grow or shrink while they are in
    // use.
    const auto alive = [](std::vector<Fighter>& team) {
        std::vector<Fighter*> standing;
        for (Fighter& fighter : team) {
            if (fighter.hp > 0) standing.push_back(&fighter);
        }
        return standing;
    };
    out.array("pk", [&](JsonOut& steps) {
        for (int step = 0; step < kDungeonSteps; ++step) {
            // Gathered anew for each pass, so the fallen drop out and the pairs shift.
            const auto ours = alive(left);
            const auto theirs = alive(right);
            if (ours.empty() || theirs.empty()) break;
            steps.pushArray([&](JsonOut& exchanges) {
                for (std::size_t i = 0; i < ours.size(); ++i) {
                    Fighter& a = *ours[i];
                    // Opponents are shared out in turn: five of ours against two meet 0, 1, 0, 1,
                    // 0. If ours are fewer, the surplus opponents sit this pass out.
                    Fighter& b = *theirs[i % theirs.size()];
                    // An opponent shared by several of ours may have fallen earlier in the same
                    // pass.
                    if (a.hp == 0 || b.hp == 0) continue;
                    const int leftHp = a.hp, rightHp = b.hp;
                    b.hp = std::max(0, b.hp - strike(a, b, 1.0, random).damage);
                    // The answering blow comes even if the first one was fatal, so both can fall
                    // in one exchange.
                    a.hp = std::max(0, a.hp - strike(b, a, 1.0, random).damage);
                    exchanges.pushObject([&](JsonOut& exchange) {
                        exchange.set("left", a.id)
                            .set("right", b.id)
                            .set("leftHp", leftHp)
                            .set("rightHp", rightHp)
                            .set("leftAll", a.hpAll)
                            .set("rightAll", b.hpAll)
                            .set("leftRest", a.hp)
                            .set("rightRest", b.hp);
                    });
                }
            });
        }
    });
    // With the right side down the left wins, even if it fell in the same pass. If both still
    // stand after the last pass, the left needs the strictly larger share.
    const bool won = alive(right).empty() || (!alive(left).empty() && remaining(left) > remaining(right));
    out.set("win", won ? 1 : 0);
    return won;
}

void writeMounts(const Tables& tables, const std::string& leftCar, const std::string& rightCar, JsonOut& pk) {
    // A mount's row moves on with each upgrade; the picture it rides as stays that of its kind.
    const auto model = [&](const std::string& car) { return std::string(tables.car.find(car).text("icon_id")); };
    // A car id that is not above 0 means no mount, and its key is left out.
    if (engine::toInt(leftCar) > 0) pk.set("lma", model(leftCar));
    if (engine::toInt(rightCar) > 0) pk.set("rma", model(rightCar));
}

// Fights with the player's current line-up and returns duel's result. The prize is asked for after
// the duel because it depends on that result.
int fightAgainst(World& world, Player& player, std::vector<Fighter> foes, const std::string& foeCar,
                 const std::function<Reward(int result)>& prizeFor, JsonOut& answer) {
    int result = 0;
    answer.object("pk", [&](JsonOut& pk) {
        writeMounts(world.tables(), player.car, foeCar, pk);
        result = duel(world.tables(), lineUp(world.tables(), player), std::move(foes), world.random(), pk);
        const Reward prize = prizeFor(result);
        // An empty prize grants nothing and leaves "drop" out of the answer.
        if (!prize.empty()) pk.object("drop", [&](JsonOut& drop) { grant(world.tables(), player, prize, drop); });
    });
    return result;
}

}  // namespace server
