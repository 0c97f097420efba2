// Refining equipment with silver: each refine costs the "silver" of the item's refine row and moves it to the next
// row, until the last stage; what the line-up wears adds its refine bonuses to its combat power.

#include <algorithm>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"

namespace server {

namespace {

// Refusals, as text ids.
constexpr const char* kNoSilver = "41003";
constexpr const char* kNoItem = "49704";
constexpr const char* kRefineTop = "49705";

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
            });
        }
    });
    ex.out().array("heros", [&](JsonOut& list) {
        for (const Hero& hero : me.heroes) {
            const std::string name = &hero == me.lead() ? me.name : tables.npc.find(hero.mid).text("name");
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

const Registration kRepair("RepairService", {{"getRepairInfo", getRepairInfo}, {"repairMatter", repairMatter}});

}  // namespace

}  // namespace server
