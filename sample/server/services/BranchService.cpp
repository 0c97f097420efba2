// Branch quests: walked on their map checkpoint by checkpoint, or booked as timed idle runs, which the town's panel
// speeds up with gold or collects.

#include <algorithm>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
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

// The list: page p holds the quests p0000 to p0040, in the order they are finished.
constexpr int kPages = 3;
constexpr int kQuestsPerPage = 5;
constexpr int kCheckpoints = 5;
constexpr int kSecondsPerRun = 900;
constexpr int kFewestBooked = 2;
constexpr const char* kQuestRunning = "49511";  // a quest or booked runs are under way
constexpr const char* kQuestLocked = "49512";   // that quest is not reached yet
constexpr const char* kWalkFirst = "49513";     // only quests walked once can be booked

/// A run's gold price after `done` runs: it rises every five.
int runPrice(int done) {
    return done / 5 * (done / 15 + 5) + 5;
}

int questAt(int index) {
    return (index / kQuestsPerPage + 1) * 10000 + 10 * (index % kQuestsPerPage);
}

/// A quest's place in the list's order, or -1 for no quest.
int indexOf(int quest) {
    const int page = quest / 10000;
    const int slot = quest % 10000 / 10;
    if (quest % 10 != 0 || page < 1 || page > kPages || slot >= kQuestsPerPage) return -1;
    return (page - 1) * kQuestsPerPage + slot;
}

/// The list value of page `page`: the page, and ten for each of its quests finished; five more once all are.
std::string listValue(const Player& me, int page) {
    const int done = std::clamp(me.branchDone - (page - 1) * kQuestsPerPage, 0, kQuestsPerPage);
    return std::to_string(page * 10000 + std::min(done, kQuestsPerPage - 1) * 10 + (done == kQuestsPerPage ? 5 : 0));
}

int newestPage(const Player& me) {
    return std::min(me.branchDone / kQuestsPerPage + 1, kPages);
}

void writeList(const Player& me, int page, JsonOut& out) {
    out.set("target", me.branchTarget).set("mid", listValue(me, page)).set("number", std::to_string(me.branchRuns));
}

/// Pays a price in gold; false, with the refusal given, when the player has too little.
bool pay(Exchange& ex, int price, JsonOut& info) {
    if (ex.me().gold < price) {
        ex.refuse(text::kNoGold);
        return false;
    }
    ex.me().gold -= price;
    info.set("gold", std::to_string(-price));
    return true;
}

bool busy(const Player& me, const World& world) {
    return me.branchTarget != "0" || me.branchEnd > world.now();
}

void getBranchInfo(Exchange& ex) {
    writeList(ex.me(), newestPage(ex.me()), ex.out());
}

void show(Exchange& ex) {
    const int page = engine::toInt(ex.value(1)) / 10;
    if (page < 1 || page > kPages) return ex.refuse(text::kBadRequest);
    // A page opens at level 10 p + 10, as the list's arrow asks of the page before.
    if (page > 1 && ex.me().level < 10 * (page - 1) + 20) return ex.refuse(text::kLevelLow);
    writeList(ex.me(), page, ex.out());
}

void begin(Exchange& ex) {
    Player& me = ex.me();
    const int index = indexOf(engine::toInt(ex.value(1)));
    if (index < 0) return ex.refuse(text::kBadRequest);
    if (index > me.branchDone) return ex.refuse(kQuestLocked);
    if (busy(me, ex.world)) return ex.refuse(kQuestRunning);
    if (me.gold < runPrice(me.branchRuns)) return ex.refuse(text::kNoGold);
    ex.out().object("info", [&](JsonOut& info) { pay(ex, runPrice(me.branchRuns), info); });
    ++me.branchRuns;
    me.branchTarget = std::to_string(questAt(index) + 1);
    ex.out().set("id", me.branchTarget).set("number", std::to_string(me.branchRuns));
}

void beginMore(Exchange& ex) {
    Player& me = ex.me();
    const int index = indexOf(engine::toInt(ex.value(1)));
    const int runs = engine::toInt(ex.value(2));
    if (index < 0 || runs < kFewestBooked) return ex.refuse(text::kBadRequest);
    if (index >= me.branchDone) return ex.refuse(kWalkFirst);
    if (busy(me, ex.world)) return ex.refuse(kQuestRunning);
    int price = 0;
    for (int run = 0; run < runs; ++run) price += runPrice(me.branchRuns + run);
    if (me.gold < price) return ex.refuse(text::kNoGold);
    ex.out().object("info", [&](JsonOut& info) { pay(ex, price, info); });
    me.branchRuns += runs;
    me.branchEnd = ex.world.now() + static_cast<std::int64_t>(runs) * kSecondsPerRun;
    ex.out().set("time", runs * kSecondsPerRun);
}

void play(Exchange& ex) {
    Player& me = ex.me();
    if (ex.value(1) != me.branchTarget || me.branchTarget == "0") return ex.refuse(text::kNotThisStep);
    const int point = engine::toInt(me.branchTarget);
    const int quest = point / 10 * 10;
    const int checkpoint = point % 10;
    const Tables& tables = ex.world.tables();
    const rpg::Row guard =
        tables.target.find(tables.branch.find(std::to_string(quest)).text("npc" + std::to_string(checkpoint)));
    std::vector<Fighter> foes;
    const int level = std::max(1, guard.integer("level"));
    const std::string team = guard.text("team");
    for (const std::string_view mid : engine::split(team, '|')) {
        if (engine::toInt(mid) > 0)
            foes.push_back(foe(tables, std::string(mid), level, "foe" + std::to_string(foes.size() + 1)));
    }
    if (foes.empty()) foes.push_back(foe(tables, guard ? guard.text("iconId") : me.mid, level, "foe1"));
    for (std::size_t i = 0; i < foes.size(); ++i) foes[i].position = std::to_string(i + 1);

    const int result = fightAgainst(
        ex.world, me, std::move(foes), "0",
        [&](int outcome) {
            Reward reward;
            if (outcome > kLostAbove) return reward;
            reward.exp = 10 * me.level;
            reward.silver = 50 * me.level;
            return reward;
        },
        ex.out());
    if (result > kLostAbove) {
        ex.out().set("target", me.branchTarget);
        return;
    }
    if (checkpoint < kCheckpoints) {
        me.branchTarget = std::to_string(point + 1);
        ex.out().set("target", me.branchTarget);
        return;
    }
    // The last checkpoint ends the quest; the newest one finished moves the list on.
    me.branchTarget = "0";
    if (indexOf(quest) == me.branchDone) ++me.branchDone;
    ex.out().set("target", me.branchTarget).set("mid", listValue(me, quest / 10000));
}

void stopBranch(Exchange& ex) {
    ex.me().branchTarget = "0";
    ex.out().set("target", "0");
}

const Registration kBranch("BranchService", {
                                                {"finish", finish},
                                                {"getGift", getGift},
                                                {"getBranchInfo", getBranchInfo},
                                                {"show", show},
                                                {"begin", begin},
                                                {"beginMore", beginMore},
                                                {"play", play},
                                                {"stopBranch", stopBranch},
                                            });

}  // namespace

}  // namespace server
