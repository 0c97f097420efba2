// Masters: every player has each master of the master table. Silver or gold raises the relation with one, one gift
// or ten at a time, each gift sometimes counting double; a master teaches its skills once the relation reaches
// their need, each skill once.

#include <random>
#include <set>

#include "engine/base/Strings.h"
#include "sample/server/Services.h"

namespace server {

namespace {

/// What one kind of add costs and gives: kinds 1 and 2 pay silver, 3 and 4 gold; 2 and 4 give ten gifts at once.
struct Gift {
    bool gold;
    std::int64_t price;
    int gifts;
    int gain;
};
constexpr Gift kGifts[] = {{false, 1000, 1, 10}, {false, 10000, 10, 10}, {true, 10, 1, 50}, {true, 100, 10, 50}};
/// One gift in this many of a ten-gift add counts double.
constexpr int kLuckyOneIn = 5;

// Refusals, as text ids.
constexpr const char* kNoGold = "41002";
constexpr const char* kNoMaster = "49721";
constexpr const char* kNoSilver = "49722";
constexpr const char* kRelationFull = "49723";
constexpr const char* kNoSuchSkill = "49724";
constexpr const char* kKnown = "49725";
constexpr const char* kRelationLow = "49726";

/// A master's id is its place in the table, from 1.
std::string masterId(std::size_t index) {
    return std::to_string(index + 1);
}

std::string_view masterRow(const World& world, std::string_view id) {
    const auto& rows = world.tables().master.ids();
    const int index = engine::toInt(id) - 1;
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return {};
    return rows[static_cast<std::size_t>(index)];
}

std::int64_t relationOf(const Player& player, std::string_view row) {
    const auto found = player.masterRelations.find(row);
    return found == player.masterRelations.end() ? 0 : found->second;
}

/// Every skill the player knows, on a hero or in the bag.
std::set<std::string> knownSkills(const Player& player) {
    std::set<std::string> known;
    for (const Hero& hero : player.heroes) known.insert(hero.skills.begin(), hero.skills.end());
    for (const SkillCard& card : player.skills) known.insert(card.mid);
    return known;
}

/// A skill counts as known when any level of it is: the same id but for the last digit.
bool knows(const Player& player, std::string_view skill) {
    const int family = engine::toInt(skill) / 10;
    for (const std::string& known : knownSkills(player))
        if (engine::toInt(known) / 10 == family) return true;
    return false;
}

void getMasterInfo(Exchange& ex) {
    const Player& me = ex.me();
    ex.out().array("skills", [&](JsonOut& list) {
        for (const std::string& skill : knownSkills(me)) list.push(skill);
    });
    ex.out().array("masters", [&](JsonOut& list) {
        const auto& rows = ex.world.tables().master.ids();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            list.pushObject([&](JsonOut& one) {
                one.set("mid", rows[i]).set("id", masterId(i)).set("relation", std::to_string(relationOf(me, rows[i])));
            });
        }
    });
}

void add(Exchange& ex) {
    Player& me = ex.me();
    const std::string_view row = masterRow(ex.world, ex.value(1));
    const int kind = engine::toInt(ex.value(2));
    if (row.empty() || kind < 1 || kind > static_cast<int>(std::size(kGifts))) return ex.refuse(kNoMaster);
    const std::int64_t cap = ex.world.tables().master.find(row).integer("allrelation");
    const std::int64_t relation = relationOf(me, row);
    if (relation >= cap) return ex.refuse(kRelationFull);
    const Gift& gift = kGifts[kind - 1];
    std::int64_t& purse = gift.gold ? me.gold : me.silver;
    if (purse < gift.price) return ex.refuse(gift.gold ? kNoGold : kNoSilver);

    purse -= gift.price;
    std::int64_t gained = 0;
    ex.out().array("add", [&](JsonOut& list) {
        for (int i = 0; i < gift.gifts; ++i) {
            const bool lucky =
                gift.gifts > 1 && std::uniform_int_distribution<int>(1, kLuckyOneIn)(ex.world.random()) == 1;
            const int value = lucky ? gift.gain * 2 : gift.gain;
            gained += value;
            list.pushObject([&](JsonOut& one) { one.set("k", lucky ? "2" : "1").set("v", std::to_string(value)); });
        }
    });
    me.masterRelations[std::string(row)] = std::min(cap, relation + gained);
    ex.out().object("info", [&](JsonOut& info) { info.set(gift.gold ? "gold" : "silver", -gift.price); });
}

void learn(Exchange& ex) {
    Player& me = ex.me();
    const std::string_view row = masterRow(ex.world, ex.value(1));
    const int which = engine::toInt(ex.value(2));
    if (row.empty()) return ex.refuse(kNoMaster);
    const rpg::Row master = ex.world.tables().master.find(row);
    const std::string number = std::to_string(which);
    const std::string skill = master.text("skill" + number);
    if ((which != 1 && which != 2) || engine::toInt(skill) <= 0 || !ex.world.tables().skill.find(skill))
        return ex.refuse(kNoSuchSkill);
    if (knows(me, skill)) return ex.refuse(kKnown);
    if (relationOf(me, row) < master.integer("need" + number)) return ex.refuse(kRelationLow);

    // A skill learned waits in the skill bag, for the hero screen to give to a hero.
    me.skills.push_back({me.newId(), skill, "", 0});
    ex.out().set("skill", skill);
}

const Registration kMaster("MasterService", {{"getMasterInfo", getMasterInfo}, {"add", add}, {"learn", learn}});

}  // namespace

}  // namespace server
