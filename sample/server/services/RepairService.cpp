// Refining equipment with silver: each refine costs the "silver" of the item's refine row and moves it to the next
// row, until the last stage; what the line-up wears adds its refine bonuses to its combat power. Stones are set into
// the three sockets of weapons, armour and helmets, and taken out again, here too.

#include <algorithm>
#include <array>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"

namespace server {

namespace {

// Refusals, as text ids.
constexpr const char* kNoSilver = "41003";
constexpr const char* kNoItem = "49704";
constexpr const char* kRefineTop = "49705";
constexpr const char* kNoStone = "49708";
constexpr const char* kSocketsFull = "49709";
constexpr const char* kSocketEmpty = "49710";

/// Weapons, armour and helmets are refined; the rest of the bag is not.
constexpr int kLastRefined = 3;

/// The refine row after `refine`: the next id, while it stays within the same ladder of stages.
std::string nextRefine(const Tables& tables, std::string_view refine) {
    const rpg::Row now = tables.refine.find(refine);
    const std::string next = std::to_string(engine::toInt(refine) + 1);
    const rpg::Row then = tables.refine.find(next);
    if (!now || !then || then.integer("duan") < now.integer("duan")) return {};
    return next;
}

void getRepairInfo(Exchange& ex) {
    const Player& me = ex.me();
    const Tables& tables = ex.world.tables();
    ex.out().array("matters", [&](JsonOut& list) {
        for (const Item& item : me.items) {
            list.pushObject([&](JsonOut& one) {
                one.set("id", item.id)
                    .set("mid", item.mid)
                    .set("hid", item.heroId.empty() ? std::string("0") : item.heroId)
                    .set("position", item.heroId.empty() ? "0" : "1")
                    .set("rid", refineOf(tables, me, item));
                const auto set = me.sockets.find(item.id);
                for (std::size_t socket = 0; socket < 3; ++socket)
                    one.set("stone" + std::to_string(socket + 1),
                            set == me.sockets.end() ? std::string("0") : set->second[socket]);
            });
        }
    });
    ex.out().array("heros", [&](JsonOut& list) {
        for (const Hero& hero : me.heroes) {
            const std::string name = heroName(tables, me, hero);
            list.pushObject([&](JsonOut& one) { one.set("id", hero.id).set("mid", hero.mid).set("name", name); });
        }
    });
    ex.out().array("stones", [&](JsonOut& list) {
        for (const std::string& stone : me.stones) list.push(stone);
    });
}

void repairMatter(Exchange& ex) {
    Player& me = ex.me();
    const Tables& tables = ex.world.tables();
    const auto item = std::ranges::find(me.items, ex.value(1), &Item::id);
    if (item == me.items.end()) return ex.refuse(kNoItem);
    if (tables.matter.find(item->mid).integer("type") > kLastRefined) return ex.refuse(kRefineTop);
    const std::string refine = refineOf(tables, me, *item);
    const std::string next = nextRefine(tables, refine);
    if (next.empty()) return ex.refuse(kRefineTop);
    const std::int64_t cost = tables.refine.find(refine).integer("silver");
    if (me.silver < cost) return ex.refuse(kNoSilver);

    me.silver -= cost;
    me.refines[item->id] = next;
    ex.out().object("info", [&](JsonOut& info) { info.set("silver", -cost); }).set("id", next);
}

/// An item that takes stones, by the request's second value.
Item* socketed(Exchange& ex) {
    Player& me = ex.me();
    const auto item = std::ranges::find(me.items, ex.value(1), &Item::id);
    if (item == me.items.end() || ex.world.tables().matter.find(item->mid).integer("type") > kLastRefined)
        return nullptr;
    return &*item;
}

std::array<std::string, 3>& socketsOf(Player& player, const Item& item) {
    return player.sockets.try_emplace(item.id, std::array<std::string, 3>{"0", "0", "0"}).first->second;
}

void upStone(Exchange& ex) {
    Player& me = ex.me();
    const Item* item = socketed(ex);
    if (item == nullptr) return ex.refuse(kNoItem);
    const std::string stone = ex.value(2);
    const auto held = std::ranges::find(me.stones, stone);
    if (held == me.stones.end()) return ex.refuse(kNoStone);
    auto& sockets = socketsOf(me, *item);
    const auto free = std::ranges::find_if(sockets, [](const std::string& set) { return engine::toInt(set) <= 0; });
    if (free == sockets.end()) return ex.refuse(kSocketsFull);
    *free = stone;
    me.stones.erase(held);
    ex.out().set("stone", stone).set("seat", static_cast<int>(free - sockets.begin()) + 1);
}

void downStone(Exchange& ex) {
    Player& me = ex.me();
    const Item* item = socketed(ex);
    if (item == nullptr) return ex.refuse(kNoItem);
    const int seat = engine::toInt(ex.value(2));
    if (seat < 1 || seat > 3) return ex.refuse(kSocketEmpty);
    std::string& set = socketsOf(me, *item)[static_cast<std::size_t>(seat - 1)];
    if (engine::toInt(set) <= 0) return ex.refuse(kSocketEmpty);
    me.stones.push_back(set);
    set = "0";
    ex.out().set("seat", std::to_string(seat));
}

const Registration kRepair("RepairService", {
                                                {"getRepairInfo", getRepairInfo},
                                                {"repairMatter", repairMatter},
                                                {"upStone", upStone},
                                                {"downStone", downStone},
                                            });

}  // namespace

}  // namespace server
