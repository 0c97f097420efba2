// The stone workshop: stones made from nothing (five a day free, then for gold), and three stones of one kind
// combined into one of the next level, for certain when gold is paid and by luck when it is not.

#include <algorithm>
#include <map>
#include <random>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"

namespace server {

namespace {

// Handles the stone requests on the player's own list of stones, where each stone is one id and
// duplicates are separate entries. Single makes are counted per day, so the handlers that use the
// count first bring it to the current day. Both ways of making draw from the same random pick,
// while combining takes three equal entries out and may put one new id in. A refused request
// leaves gold and stones as they were.
constexpr int kFreeMakes = 5;
constexpr std::int64_t kMakePrice = 9;
constexpr std::int64_t kTenMakesPrice = 81;
constexpr int kTenMakes = 10;
constexpr std::int64_t kDay = 24 * 3600;
/// Equipment of these types takes stones: weapons, armour, helmets.
constexpr int kLastSocketedType = 3;

// Refusals, as text ids.
constexpr const char* kNoGold = "41002";
constexpr const char* kTooFew = "49706";
constexpr const char* kStoneTop = "49707";

/// The makes count again from 0 each day.
void newDay(const World& world, Player& player) {
    // Whole days of the world's clock: with 86400 seconds to a day, second 86399 is day 0 and
    // second 86400 is day 1.
    const std::int64_t day = world.now() / kDay;
    if (player.stoneMakeDay == day) return;
    player.stoneMakeDay = day;
    player.stoneMakes = 0;
}

/// A stone of the first level, of any kind.
std::string madeStone(World& world) {
    std::vector<std::string_view> first;
    for (const std::string_view id : world.tables().stone.ids())
        if (world.tables().stone.find(id).integer("level") == 1) first.push_back(id);
    // Without this check size() - 1 would wrap round to a huge number and the pick would read
    // outside the list. The callers take the empty result as no stone.
    if (first.empty()) return {};
    return std::string(first[std::uniform_int_distribution<std::size_t>(0, first.size() - 1)(world.random())]);
}

void getStoneInfo(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    // Turns the list into one row per id: two of "101" and one of "102" give two rows, numbered 2
    // and 1. The map orders ids as text.
    std::map<std::string, int> counts;
    for (const std::string& stone : me.stones) ++counts[stone];
    ex.out().array("stones", [&](JsonOut& list) {
        for (const auto& [mid, number] : counts)
            list.pushObject([&](JsonOut& one) { one.set("mid", mid).set("number", std::to_string(number)); });
    });
    ex.out().set("stoneCount", std::to_string(me.stoneMakes));
    ex.out().array("matters", [&](JsonOut& list) {
        for (const Item& item : me.items) {
            if (ex.world.tables().matter.find(item.mid).integer("type") > kLastSocketedType) continue;
            // Looked up with find, so that showing an item adds no socket entry; an item without
            // one is answered with three "0".
            const auto set = me.sockets.find(item.id);
            list.pushObject([&](JsonOut& one) {
                one.set("id", item.id)
                    .set("mid", item.mid)
                    .set("hid", item.heroId.empty() ? "0" : item.heroId)
                    .set("rid", refineOf(ex.world.tables(), me, item));
                for (std::size_t socket = 0; socket < 3; ++socket)
                    one.set("stone" + std::to_string(socket + 1),
                            set == me.sockets.end() ? std::string("0") : set->second[socket]);
            });
        }
    });
}

void makeStone(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    // The count is read before this make is added, so counts 0 to 4 are free and the sixth make of
    // the day costs 9.
    const std::int64_t cost = me.stoneMakes < kFreeMakes ? 0 : kMakePrice;
    if (me.gold < cost) return ex.refuse(kNoGold);
    const std::string stone = madeStone(ex.world);
    if (stone.empty()) return ex.refuse(kStoneTop);
    me.gold -= cost;
    ++me.stoneMakes;
    me.stones.push_back(stone);
    ex.out().set("new", stone);
    if (cost > 0) ex.out().object("info", [&](JsonOut& info) { info.set("gold", -cost); });
}

// Ten makes cost 81, as much as nine paid single ones. They neither use up the free makes nor
// raise the day's count.
void makeStoneTen(Exchange& ex) {
    Player& me = ex.me();
    if (me.gold < kTenMakesPrice) return ex.refuse(kNoGold);
    me.gold -= kTenMakesPrice;
    ex.out().array("stones", [&](JsonOut& list) {
        for (int i = 0; i < kTenMakes; ++i) {
            const std::string stone = madeStone(ex.world);
            if (stone.empty()) continue;
            me.stones.push_back(stone);
            list.push(stone);
        }
    });
    ex.out().object("info", [&](JsonOut& info) { info.set("gold", -kTenMakesPrice); });
}

void fixStone(Exchange& ex) {
    Player& me = ex.me();
    const std::string old = ex.value(1);
    if (std::ranges::count(me.stones, old) < 3) return ex.refuse(kTooFew);
    const std::string next = std::to_string(engine::toInt(old) + 1);
    const rpg::ConfigTable& stones = ex.world.tables().stone;
    // The next level is the id plus one, which counts only if that row exists and has the same
    // type. Where "105" is the last of its type, "106" is missing or belongs to another, and the
    // request is refused.
    if (!stones.find(next) || stones.find(next).integer("type") != stones.find(old).integer("type"))
        return ex.refuse(kStoneTop);
    const bool paid = ex.value(2) == "1";
    const std::int64_t price = paid ? stones.find(old).integer("gold") : 0;
    if (me.gold < price) return ex.refuse(kNoGold);

    me.gold -= price;
    // Takes out one entry per turn, since the id may be held more than three times. The count
    // checked above ensures that find never gives the end, which erase must not be handed.
    for (int i = 0; i < 3; ++i) me.stones.erase(std::ranges::find(me.stones, old));
    // Paying skips the random draw altogether. Unpaid, the chance is one half, and the three
    // stones are gone either way; a failure shows in the answer as "old" without "new".
    const bool made = paid || std::bernoulli_distribution(0.5)(ex.world.random());
    ex.out().set("old", old);
    if (made) {
        me.stones.push_back(next);
        ex.out().set("new", next);
    }
    if (price > 0) ex.out().object("info", [&](JsonOut& info) { info.set("gold", -price); });
}

const Registration kStone("StoneService", {
                                              {"getStoneInfo", getStoneInfo},
                                              {"makeStone", makeStone},
                                              {"makeStoneTen", makeStoneTen},
                                              {"fixStone", fixStone},
                                          });

}  // namespace

}  // namespace server
