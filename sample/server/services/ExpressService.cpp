// The escort convoys: a player's convoy of one of five cart kinds, re-rolled twice a day for free and then for gold,
// takes half an hour on the road, where other players may rob it in a duel; once it has arrived its reward waits to
// be taken. The built-in rivals always have a convoy on the road.

#include <array>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kEscortSeconds = 1800;
constexpr int kKinds = 5;
constexpr int kFreeRefreshes = 2;
constexpr int kRefreshGold = 10;
constexpr int kRobsADay = 5;
constexpr std::size_t kNewsKept = 3;
constexpr std::int64_t kRewardPerKind = 2000;  // silver of an arrived convoy, by its kind
constexpr std::int64_t kPrizePerKind = 300;    // silver that robbing a convoy wins, by its kind

constexpr const char* kConvoyOut = "49871";  // the convoy is on the road, or waits for its reward to be taken
constexpr const char* kNotOnRoad = "49872";  // that convoy is not on the road
constexpr const char* kRobbedOut = "49873";  // no more robberies today

void catchUp(World& world, Player& player) {
    const std::int64_t day = world.now() / kDay;
    if (player.expressDay == day) return;
    player.expressDay = day;
    player.expressRefreshes = 0;
    player.expressRobs = 0;
}

/// 0 without an escort, the seconds left while one runs, -1 once it has arrived.
int convoyTime(const World& world, const Player& player) {
    if (player.expressEnd == 0) return 0;
    const std::int64_t left = player.expressEnd - world.now();
    return left > 0 ? static_cast<int>(left) : -1;
}

int kindOf(const Player& player) {
    if (player.rival) return 1 + engine::toInt(player.uid) % kKinds;
    return player.expressType;
}

bool onRoad(const World& world, const Player& player) {
    return player.rival || convoyTime(world, player) > 0;
}

/// The convoys on the road but the player's own.
void writeOthers(World& world, const Player& me, JsonOut& out) {
    out.array("others", [&](JsonOut& others) {
        for (const Player& player : world.players()) {
            if (&player == &me || !player.hasRole() || !onRoad(world, player)) continue;
            others.pushObject([&](JsonOut& convoy) {
                convoy.set("type", std::to_string(kindOf(player)));
                convoy.set("uid", player.uid);
                convoy.set("name", player.name);
                convoy.set("level", std::to_string(player.level));
                convoy.set("mid", player.mid);
                convoy.set("robbedNum", std::to_string(player.expressNews.size()));
                convoy.set("robNum", std::to_string(player.expressRobs));
            });
        }
    });
}

void getExpressInfo(Exchange& ex) {
    Player& me = ex.me();
    catchUp(ex.world, me);
    // Convoys start and are robbed all day: both windows close at the day's end.
    const std::int64_t dayLeft = kDay - ex.world.now() % kDay;
    ex.out().set("deadStart", dayLeft);
    ex.out().set("deadCut", dayLeft);
    const int time = convoyTime(ex.world, me);
    ex.out().object("express", [&](JsonOut& express) {
        express.set("count", std::to_string(me.expressRefreshes));
        express.set("type", std::to_string(me.expressType));
        express.set("updateTime", "0");
        express.set("protectTime", "0");
        express.set("robNum", std::to_string(me.expressRobs));
        express.set("robbedNum", std::to_string(me.expressNews.size()));
        express.set("receive", time < 0 ? "1" : "0");
        express.set("time", time);
    });
}

void refreshVehicle(Exchange& ex) {
    Player& me = ex.me();
    catchUp(ex.world, me);
    if (me.expressEnd != 0) return ex.refuse(kConvoyOut);
    if (me.expressRefreshes >= kFreeRefreshes) {
        if (me.gold < kRefreshGold) return ex.refuse(text::kNoGold);
        me.gold -= kRefreshGold;
    }
    ++me.expressRefreshes;
    me.expressType = std::uniform_int_distribution<int>(1, kKinds)(ex.world.random());
    ex.out().set("vehicle", me.expressType);
}

void startExpress(Exchange& ex) {
    Player& me = ex.me();
    if (me.expressEnd == 0) {
        me.expressEnd = ex.world.now() + kEscortSeconds;
        me.expressNews.clear();
    }
    ex.out().object("self", [&](JsonOut& self) { self.set("time", convoyTime(ex.world, me)); });
    writeOthers(ex.world, me, ex.out());
}

void finishExpress(Exchange& ex) {
    Player& me = ex.me();
    if (convoyTime(ex.world, me) >= 0) return ex.refuse(text::kNotYet);
    me.expressEnd = 0;
    Reward reward;
    reward.silver = kRewardPerKind * me.expressType;
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, reward, info); });
}

void getExpressRobInfo(Exchange& ex) {
    Player& me = ex.me();
    ex.out().array("exprob", [&](JsonOut& lines) {
        for (const auto& [robber, silver] : me.expressNews) {
            lines.pushObject([&](JsonOut& line) {
                line.set("robname", robber);
                line.set("silvernum", silver);
            });
        }
    });
    writeOthers(ex.world, me, ex.out());
}

void cutExpress(Exchange& ex) {
    Player& me = ex.me();
    catchUp(ex.world, me);
    Player* owner = ex.world.find(ex.value(1));
    if (owner == nullptr || owner == &me || !owner->hasRole()) return ex.refuse(text::kNoPlayer);
    if (!onRoad(ex.world, *owner)) return ex.refuse(kNotOnRoad);
    if (me.expressRobs >= kRobsADay) return ex.refuse(kRobbedOut);
    ++me.expressRobs;
    const std::int64_t prize = kPrizePerKind * kindOf(*owner);
    const int result = fightAgainst(
        ex.world, me, lineUp(ex.world.tables(), *owner), owner->car,
        [prize](int result) {
            Reward won;
            if (result <= kLostAbove) won.silver = prize;
            return won;
        },
        ex.out());
    if (result > kLostAbove || owner->rival) return;
    owner->expressNews.push_back({me.name, std::to_string(prize)});
    if (owner->expressNews.size() > kNewsKept) owner->expressNews.erase(owner->expressNews.begin());
}

const Registration kExpress("ExpressService", {{"getExpressInfo", getExpressInfo},
                                               {"refreshVehicle", refreshVehicle},
                                               {"startExpress", startExpress},
                                               {"finishExpress", finishExpress},
                                               {"getExpressRobInfo", getExpressRobInfo},
                                               {"cutExpress", cutExpress}});

}  // namespace

}  // namespace server
