// Skills trained with martial soul: each press costs the skill's "needWuhun" and adds its "addProcess"; a full level
// (10000) moves the skill to the row that its "next" names, and the line-up grows in combat power with it.

#include <optional>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"

namespace server {

namespace {

constexpr int kLevelProcess = 10000;

// Refusals, as text ids.
constexpr const char* kNoSoul = "49701";
constexpr const char* kSkillTop = "49702";
constexpr const char* kNoSkill = "49703";

/// A skill is known by its hero and its slot there: the hero's id followed by the slot, 1 to 9.
std::string skillId(const Hero& hero, std::size_t slot) {
    return hero.id + std::to_string(slot + 1);
}

struct Known {
    Hero* hero;
    std::size_t slot;
};

std::optional<Known> findSkill(Player& player, std::string_view id) {
    for (Hero& hero : player.heroes)
        for (std::size_t slot = 0; slot < hero.skills.size(); ++slot)
            if (skillId(hero, slot) == id) return Known{&hero, slot};
    return std::nullopt;
}

int processOf(const Player& player, const std::string& id) {
    const auto found = player.skillProcess.find(id);
    return found == player.skillProcess.end() ? 0 : found->second;
}

void getSkillInfo(Exchange& ex) {
    const Player& me = ex.me();
    ex.out().array("skills", [&](JsonOut& list) {
        for (const Hero& hero : me.heroes) {
            for (std::size_t slot = 0; slot < hero.skills.size(); ++slot) {
                const std::string id = skillId(hero, slot);
                list.pushObject([&](JsonOut& one) {
                    one.set("id", id)
                        .set("mid", hero.skills[slot])
                        .set("position", std::to_string(slot + 1))
                        .set("process", std::to_string(processOf(me, id)))
                        .set("hid", hero.id);
                });
            }
        }
    });
    ex.out().array("heros", [&](JsonOut& list) {
        for (const Hero& hero : me.heroes) {
            list.pushObject([&](JsonOut& one) {
                one.set("id", hero.id).set("mid", hero.mid).set("name", heroName(ex.world.tables(), me, hero));
            });
        }
    });
}

void upSkill(Exchange& ex) {
    Player& me = ex.me();
    const auto known = findSkill(me, ex.value(1));
    if (!known) return ex.refuse(kNoSkill);
    std::string& mid = known->hero->skills[known->slot];
    const rpg::Row row = ex.world.tables().skill.find(mid);
    const int step = row.integer("addProcess");
    if (step <= 0) return ex.refuse(kSkillTop);
    const std::int64_t cost = row.integer("needWuhun");
    if (me.power < cost) return ex.refuse(kNoSoul);

    me.power -= cost;
    const std::string id = ex.value(1);
    int process = processOf(me, id) + step;
    const std::string next = row.text("next");
    if (process >= kLevelProcess) {
        if (ex.world.tables().skill.find(next)) {
            mid = next;
            process = 0;
        } else {
            process = kLevelProcess;
        }
    }
    me.skillProcess[id] = process;
    ex.out()
        .object("info", [&](JsonOut& info) { info.set("power", -cost); })
        .set("process", std::to_string(process))
        .set("id", mid);
}

const Registration kSkill("SkillService", {{"getSkillInfo", getSkillInfo}, {"upSkill", upSkill}});

}  // namespace

}  // namespace server
