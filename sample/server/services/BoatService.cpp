// The estate's boat: it goes out for silver a few times, as the VIP level allows, and rests between trips.

#include <algorithm>

#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr int kLimitRows = 8100;  // + the VIP level: "param_2" is the number of trips
constexpr int kDefaultTrips = 5;
constexpr int kRestSeconds = 1800;
constexpr std::int64_t kDay = 24 * 3600;

/// The trips count again from 0 each day.
void newDay(const World& world, Player& player) {
    const std::int64_t day = world.now() / kDay;
    if (player.boatDay == day) return;
    player.boatDay = day;
    player.boatWorks = 0;
}

int tripsAllowed(const World& world, const Player& player) {
    const int trips = world.tables().param.find(std::to_string(kLimitRows + player.vip)).integer("param_2");
    return trips > 0 ? trips : kDefaultTrips;
}

int restLeft(const World& world, const Player& player) {
    return static_cast<int>(std::max<std::int64_t>(0, player.boatReadyAt - world.now()));
}

void getBoatInfo(Exchange& ex) {
    newDay(ex.world, ex.me());
    const int rest = restLeft(ex.world, ex.me());
    ex.out().object("boat", [&](JsonOut& boat) {
        boat.set("count", ex.me().boatWorks).set("cold", rest).set("coldState", rest > 0 ? 1 : 0);
    });
}

void boatWork(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    if (me.boatWorks >= tripsAllowed(ex.world, me)) return ex.refuse(text::kBoatTired);
    if (restLeft(ex.world, me) > 0) return ex.refuse(text::kBoatCooling);
    ++me.boatWorks;
    me.boatReadyAt = ex.world.now() + kRestSeconds;
    Reward catchOfTheDay;
    catchOfTheDay.silver = 500 + 50 * me.level;
    ex.out().set("count", me.boatWorks).set("cold", kRestSeconds).object("info", [&](JsonOut& info) {
        grant(ex.world.tables(), me, catchOfTheDay, info);
    });
}

const Registration kBoat("BoatService", {{"getBoatInfo", getBoatInfo}, {"boatWork", boatWork}});

}  // namespace

}  // namespace server
