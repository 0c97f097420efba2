// The gate: a run of hand-sign turns bought with silver at one of three difficulties, social points for each turn
// won, points bought with gold, and heroes recruited for points.

#include <algorithm>
#include <map>
#include <random>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

// Parameter rows 301 to 303 are the difficulties: param_3 the silver a run costs, param_4 the points of a turn won.
// Row 305: param_2 to param_4 the points that a recruit of each price costs, param_5 the gold of a purchase and
// param_6 the points it buys.
constexpr int kFirstDifficulty = 301;
constexpr int kDifficulties = 3;
constexpr const char* kPrices = "305";
constexpr int kTurns = 5;

// The recruits on offer: two tabs of six from these npc rows, the first from `kHighTier` at higher levels.
constexpr int kMenOffers = 31100;
constexpr int kWomenOffers = 31110;
constexpr int kOffers = 6;
constexpr int kHighTierLevel = 49;

// What a turn came to, as the client reads "win".
constexpr int kLost = 0, kWon = 1, kDraw = 2;

constexpr const char* kRunOn = "49311";       // a run is already under way
constexpr const char* kNoRun = "49312";       // no run is under way
constexpr const char* kNoSilver = "49313";    // too little silver for the run
constexpr const char* kNoPoints = "49314";    // too few social points for the recruit
constexpr const char* kNotOffered = "49315";  // that recruit is not on offer

struct Run {
    int difficulty = 0;
    int turnsLeft = 0;
};

/// The runs under way, by player id.
using Runs = std::map<std::string, Run, std::less<>>;

Run* runOf(World& world, std::string_view uid) {
    auto& runs = world.serviceState<Runs>();
    const auto found = runs.find(uid);
    return found == runs.end() ? nullptr : &found->second;
}

void writeStatus(const Run& run, JsonOut& out) {
    out.object("status", [&](JsonOut& status) {
        status.set("level", run.difficulty).set("turn", kTurns - run.turnsLeft + 1).set("left", run.turnsLeft);
    });
}

rpg::Row prices(const World& world) {
    return world.tables().param.find(kPrices);
}

void getGateInfo(Exchange& ex) {
    if (const Run* run = runOf(ex.world, ex.me().uid)) writeStatus(*run, ex.out());
}

void startGate(Exchange& ex) {
    Player& me = ex.me();
    const int difficulty = engine::toInt(ex.value(1));
    if (difficulty < 0 || difficulty >= kDifficulties || ex.value(1).empty()) return ex.refuse(text::kBadRequest);
    if (runOf(ex.world, me.uid) != nullptr) return ex.refuse(kRunOn);
    const std::int64_t cost =
        ex.world.tables().param.find(std::to_string(kFirstDifficulty + difficulty)).integer("param_3");
    if (me.silver < cost) return ex.refuse(kNoSilver);
    me.silver -= cost;
    Run& run = ex.world.serviceState<Runs>()[me.uid];
    run = {difficulty, kTurns};
    writeStatus(run, ex.out());
    ex.out().object("info", [&](JsonOut& info) { info.set("silver", -cost); });
}

/// The server decides the turn alone: the client's sign only draws the hands. A lost turn ends the run, as does the
/// last one.
void playGate(Exchange& ex) {
    Player& me = ex.me();
    Run* run = runOf(ex.world, me.uid);
    if (run == nullptr) return ex.refuse(kNoRun);
    const int result = std::uniform_int_distribution<int>(kLost, kDraw)(ex.world.random());
    --run->turnsLeft;
    ex.out().set("win", result);
    if (result == kWon) {
        const int gain =
            ex.world.tables().param.find(std::to_string(kFirstDifficulty + run->difficulty)).integer("param_4");
        me.social += gain;
        ex.out().object("info", [&](JsonOut& info) { info.set("social", gain); });
    }
    if (result == kLost || run->turnsLeft <= 0) {
        ex.world.serviceState<Runs>().erase(me.uid);
        return;
    }
    writeStatus(*run, ex.out());
}

void buyResource(Exchange& ex) {
    Player& me = ex.me();
    const rpg::Row row = prices(ex.world);
    const std::int64_t gold = row.integer("param_5");
    const int points = row.integer("param_6");
    if (me.gold < gold) return ex.refuse(text::kNoGold);
    me.gold -= gold;
    me.social += points;
    ex.out().object("info", [&](JsonOut& info) { info.set("gold", std::to_string(-gold)).set("social", points); });
}

/// The price of an offer: the left frame's three (the first three of a tab) cost one price, the right frame's the
/// next; the higher tier starts one price up.
int priceOf(const World& world, int offer, bool highTier) {
    const char* columns[] = {"param_2", "param_3", "param_4"};
    return prices(world).integer(columns[(highTier ? 1 : 0) + (offer >= kOffers / 2 ? 1 : 0)]);
}

void buyNpc(Exchange& ex) {
    Player& me = ex.me();
    const int npc = engine::toInt(ex.value(1));
    const bool highTier = me.level > kHighTierLevel;
    const int tier = highTier ? 4 : 1;
    int offer = -1;
    for (const int base : {kMenOffers, kWomenOffers})
        if (npc >= base + tier && npc < base + tier + kOffers) offer = npc - base - tier;
    if (offer < 0 || ex.world.tables().npc.find(std::to_string(npc)).text("name").empty())
        return ex.refuse(kNotOffered);
    const int price = priceOf(ex.world, offer, highTier);
    if (me.social < price) return ex.refuse(kNoPoints);
    me.social -= price;
    Reward reward;
    reward.hero = std::to_string(npc);
    ex.out().object("info", [&](JsonOut& info) {
        info.set("social", -price);
        grant(ex.world.tables(), me, reward, info);
    });
}

const Registration kGate("GateService", {
                                            {"getGateInfo", getGateInfo},
                                            {"startGate", startGate},
                                            {"playGate", playGate},
                                            {"buyResource", buyResource},
                                            {"buyNpc", buyNpc},
                                        });

}  // namespace

}  // namespace server
