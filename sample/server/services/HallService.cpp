// The estate's great hall: its level, its stores of wood, stone and iron, and the prisoners who work for it.

#include <algorithm>

#include "engine/base/Strings.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

// A job lasts four hours whatever the store; 14400 seconds are added to the server clock when it
// starts.
constexpr std::int64_t kWorkSeconds = 4 * 3600;
// These numbers are also what the client sends and receives as "work". Zero is kept for an idle
// prisoner, so no store may use it.
constexpr int kWood = 1, kStone = 2, kIron = 3;

/// What one finished work brings: more at a higher hall.
std::int64_t yield(const World& world, const Player& player, int work) {
    // A level below 1 counts as 1, so finished work always brings something. At level 3 a job
    // gives 900 wood or stone, or 450 iron.
    const int level = std::max(1, world.tables().param.find(player.hall).integer("param_1"));
    return (work == kIron ? 150 : 300) * level;
}

void writeHall(const World& world, const Player& player, JsonOut& out) {
    out.object("hall", [&](JsonOut& hall) {
        hall.set("mu", std::to_string(player.wood))
            .set("si", std::to_string(player.stone))
            .set("ti", std::to_string(player.hallIron))
            .set("hall", player.hall);
    });
    // Read once, so that the times of all prisoners in one answer are measured from the same
    // moment.
    const std::int64_t now = world.now();
    out.array("outside", [&](JsonOut& list) {
        for (const Prisoner& prisoner : player.prisoners) {
            list.pushObject([&](JsonOut& one) {
                // "time" is the seconds left, held at 0 once the end has passed. A prisoner with a
                // nonzero "work" and a "time" of 0 is done but still waits for finishWork.
                one.set("id", prisoner.id)
                    .set("uid", prisoner.uid)
                    .set("name", prisoner.name)
                    .set("level", std::to_string(prisoner.level))
                    .set("mid", prisoner.mid)
                    .set("work", std::to_string(prisoner.work))
                    .set("time", static_cast<int>(std::max<std::int64_t>(0, prisoner.workEnd - now)));
            });
        }
    });
}

// Returns a pointer into the player's own list, or null for an unknown id. It must not be kept
// across a change to that list's size.
Prisoner* prisonerOf(Player& player, std::string_view id) {
    const auto found = std::ranges::find(player.prisoners, id, &Prisoner::id);
    return found == player.prisoners.end() ? nullptr : &*found;
}

void getHallInfo(Exchange& ex) {
    writeHall(ex.world, ex.me(), ex.out());
}

void upgradeHall(Exchange& ex) {
    Player& me = ex.me();
    const rpg::Row level = ex.world.tables().param.find(me.hall);
    // "param_10" names the row of the next level; a value of 0 or less marks the top.
    if (level.integer("param_10") <= 0) return ex.refuse(text::kHallTop);
    const std::int64_t wood = level.integer("param_7"), stone = level.integer("param_8"),
                       iron = level.integer("param_9");
    // All three stores are checked before any is charged, so a refusal leaves the player
    // unchanged.
    if (me.wood < wood || me.stone < stone || me.hallIron < iron) return ex.refuse(text::kHallStores);
    me.wood -= wood;
    me.stone -= stone;
    me.hallIron -= iron;
    me.hall = level.text("param_10");
    // "info" carries the changes, negative for what was spent, not the new totals.
    ex.out()
        .object("info", [&](JsonOut& info) { info.set("mu", -wood).set("si", -stone).set("tie", -iron); })
        .set("hall", me.hall);
}

void doWork(Exchange& ex) {
    Prisoner* prisoner = prisonerOf(ex.me(), ex.value(1));
    if (prisoner == nullptr) return ex.refuse(text::kNoPrisoner);
    const int work = engine::toInt(ex.value(2));
    // finishWork treats whatever is neither wood nor stone as iron, so other numbers must be
    // stopped here.
    if (work < kWood || work > kIron) return ex.refuse(text::kBadRequest);
    // A finished job also counts as busy until it is collected; otherwise a new one would
    // overwrite its yield.
    if (prisoner->work > 0) return ex.refuse(text::kPrisonerBusy);
    prisoner->work = work;
    prisoner->workEnd = ex.world.now() + kWorkSeconds;
    ex.out().set("work", std::to_string(work));
}

void finishWork(Exchange& ex) {
    Player& me = ex.me();
    Prisoner* prisoner = prisonerOf(me, ex.value(1));
    if (prisoner == nullptr) return ex.refuse(text::kNoPrisoner);
    // An idle prisoner gets the same refusal as one still at work.
    if (prisoner->work <= 0 || prisoner->workEnd > ex.world.now()) return ex.refuse(text::kPrisonerBusy);
    // The hall's level now counts, not the one when the work began, so an upgrade in between
    // raises the yield.
    const std::int64_t amount = yield(ex.world, me, prisoner->work);
    const char* store = prisoner->work == kWood ? "mu" : prisoner->work == kStone ? "si" : "tie";
    (prisoner->work == kWood ? me.wood : prisoner->work == kStone ? me.stone : me.hallIron) += amount;
    // Cleared only after the amount, key and store have been chosen from it, and before writeHall,
    // so that the answer shows the prisoner idle. It also keeps a job from being paid twice.
    prisoner->work = 0;
    prisoner->workEnd = 0;
    writeHall(ex.world, me, ex.out());
    ex.out().object("info", [&](JsonOut& info) { info.set(store, amount); });
}

void freePrisoner(Exchange& ex) {
    Player& me = ex.me();
    if (prisonerOf(me, ex.value(1)) == nullptr) return ex.refuse(text::kNoPrisoner);
    // The prisoner leaves with any work in hand; nothing is credited for a job not yet collected.
    std::erase_if(me.prisoners, [&](const Prisoner& prisoner) { return prisoner.id == ex.value(1); });
    ex.out().set("result", 1);
}

const Registration kHall("HallService", {
                                            {"getHallInfo", getHallInfo},
                                            {"upgradeHall", upgradeHall},
                                            {"doWork", doWork},
                                            {"finishWork", finishWork},
                                            {"freePrisoner", freePrisoner},
                                        });

}  // namespace

}  // namespace server
