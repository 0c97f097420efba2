// The lake: a plane of plots, one for every player, whose id is the player's. The map asks who owns the plots in
// view; a duel against a plot's owner costs ling, and a win takes some of the owner's silver.

#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr int kDuelCost = 3;  // ling a duel against a plot's owner
constexpr const char* kOutOfLing = "42101";
constexpr const char* kOwnPlot = "49881";  // a player does not duel at home
/// The most plots one request may ask about: a view holds 14 x 14 cells.
constexpr std::size_t kMostPlots = 196;

void getLakeInfo(Exchange& ex) {
    ex.out().set("ling", std::to_string(ex.me().ling));
}

/// "users": for each plot asked for that a player with a role owns, "uid|level|name|model".
void getLakeMap(Exchange& ex) {
    const auto plots = engine::split(ex.value(0), '|');
    if (plots.size() > kMostPlots) return ex.refuse(text::kBadRequest);
    ex.out().array("users", [&](JsonOut& users) {
        for (const auto plot : plots) {
            const Player* owner = ex.world.find(plot);
            if (owner == nullptr || !owner->hasRole()) continue;
            users.pushObject([&](JsonOut& user) {
                user.set("id", owner->uid);
                user.set("info", engine::concat(owner->uid, '|', owner->level, '|', owner->name, '|', owner->mid));
            });
        }
    });
}

void getPieceData(Exchange& ex) {
    Player& me = ex.me();
    Player* owner = ex.world.find(ex.value(1));
    if (owner == nullptr || !owner->hasRole()) return ex.refuse(text::kNoPlayer);
    if (owner == &me) return ex.refuse(kOwnPlot);
    if (me.ling < kDuelCost) return ex.refuse(kOutOfLing);
    me.ling -= kDuelCost;
    const std::int64_t purse = std::min<std::int64_t>(owner->silver / 20, 50 * static_cast<std::int64_t>(owner->level));
    const int result = fightAgainst(
        ex.world, me, lineUp(ex.world.tables(), *owner), owner->car,
        [purse](int result) {
            Reward prize;
            if (result <= kLostAbove) prize.silver = purse;
            return prize;
        },
        ex.out());
    if (result <= kLostAbove) owner->silver -= purse;
}

const Registration kLake("LakeService", {{"getLakeInfo", getLakeInfo},
                                         {"getLakeMap", {getLakeMap, Access::Session}},
                                         {"getPieceData", getPieceData}});

}  // namespace

}  // namespace server
