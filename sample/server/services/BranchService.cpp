// Branch quests run as timed idle runs; the town's panel speeds a run up with gold or collects what it brought.

#include <algorithm>

#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr int kSecondsPerGold = 40;

void finish(Exchange& ex) {
    Player& me = ex.me();
    const std::int64_t left = me.branchEnd - ex.world.now();
    if (me.branchEnd < 0 || left <= 0) return ex.refuse(text::kNotYet);
    const std::int64_t cost = left / kSecondsPerGold + 1;
    if (me.gold < cost) return ex.refuse(text::kNoGold);
    me.gold -= cost;
    me.branchEnd = ex.world.now();
    ex.out().object("info", [&](JsonOut& info) { info.set("gold", std::to_string(-cost)); });
}

void getGift(Exchange& ex) {
    Player& me = ex.me();
    if (me.branchEnd < 0 || me.branchEnd > ex.world.now()) return ex.refuse(text::kNotYet);
    me.branchEnd = -1;
    Reward reward;
    reward.exp = 30 * me.level;
    reward.silver = 200 * me.level;
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, reward, info); });
}

const Registration kBranch("BranchService", {{"finish", finish}, {"getGift", getGift}});

}  // namespace

}  // namespace server
