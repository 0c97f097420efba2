// The shake-phone duels: each shake of the phone finds a rival at random, for 2 ling a duel. The outcome is told
// by a row of the parameter table, whose line the client shows and whose silver the player wins.

#include <random>
#include <string>

#include "sample/server/Rules.h"
#include "sample/server/Services.h"

namespace server {

namespace {

constexpr int kCost = 2;  // ling a duel
constexpr int kFirstOutcome = 8601;
constexpr int kOutcomes = 6;
constexpr const char* kOutOfLing = "42101";

void getShakeInfo(Exchange& ex) {
    ex.out().set("ling", std::to_string(ex.me().ling));
}

void shakePk(Exchange& ex) {
    Player& me = ex.me();
    if (me.ling < kCost) return ex.refuse(kOutOfLing);
    me.ling -= kCost;
    std::uniform_int_distribution<int> pick(0, kOutcomes - 1);
    const int outcome = kFirstOutcome + pick(ex.world.random());
    Reward won;
    won.silver = ex.world.tables().param.find(std::to_string(outcome)).integer("param_2");
    ex.out().set("pid", outcome);
    if (!won.empty()) ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, won, info); });
}

const Registration kShake("RankPKService", {{"getShakeInfo", getShakeInfo}, {"shakePk", shakePk}});

}  // namespace

}  // namespace server
