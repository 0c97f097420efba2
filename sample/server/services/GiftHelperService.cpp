// The help screen's counters of what waits for the player today: the gift pop-up's daily gifts still to take, the
// arena's rank gift, the boat's trips left and whether the pavilion is open to the player.

#include <algorithm>
#include <cstdint>
#include <string>

#include "sample/server/Services.h"

namespace server {

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kSevenDays = 7;
constexpr int kBoatRows = 8100;  // + the VIP level: "param_2" is the number of trips a day
constexpr int kDefaultTrips = 5;
constexpr const char* kPavilionLock = "806";

/// The day's sign-in, the seven-day run's next gift and, for a VIP, the VIP gift: each counts while not yet taken.
int dailyGifts(std::int64_t today, const Player& me) {
    int open = 0;
    if (me.signInLast != today) ++open;
    if (me.sevenDaysTaken < kSevenDays && me.sevenDayLast != today) ++open;
    if (me.vip > 0 && me.vipGiftDay != today) ++open;
    return open;
}

/// The arena's gift is for the rank held as the day began, once a day; a day not yet seen by the arena starts
/// afresh from the rank held now.
int rankGift(std::int64_t today, const Player& me) {
    if (me.arenaDay == today) return !me.rankGiftTaken && me.giftRank >= 1 ? 1 : 0;
    return me.arenaDay >= 0 && me.arenaRank >= 1 ? 1 : 0;
}

int boatTrips(const World& world, std::int64_t today, const Player& me) {
    const int allowed = world.tables().param.find(std::to_string(kBoatRows + me.vip)).integer("param_2");
    const int made = me.boatDay == today ? me.boatWorks : 0;
    return std::max(0, (allowed > 0 ? allowed : kDefaultTrips) - made);
}

void giftHelper(Exchange& ex) {
    const Player& me = ex.me();
    const std::int64_t today = ex.world.now() / kDay;
    const bool pavilion = me.level >= ex.world.tables().param.find(kPavilionLock).integer("param_2");
    ex.out()
        .set("daily", dailyGifts(today, me))
        .set("rank", rankGift(today, me))
        .set("boat", boatTrips(ex.world, today, me))
        .set("girl", pavilion ? 1 : 0);
}

const Registration kGiftHelper("GiftService", {{"giftHelper", giftHelper}});

}  // namespace

}  // namespace server
