// The inn: each day a few of the town's rivals stay at the player's inn and leave wood, stone or iron; the player
// visits friends' inns, ten a day, for silver, and calls gold guests, as many a day as the VIP level allows, who
// pay in all three stores.

#include <algorithm>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kVisitsADay = 10;
constexpr std::size_t kGuestsADay = 4;
constexpr std::size_t kMaxFriends = 12;  // as the friends list has them
constexpr const char* kAllowanceRow = "9105";

// Why the inn says no.
constexpr const char* kNoVisitsLeft = "49861";
constexpr const char* kVisitedToday = "49862";
constexpr const char* kNoGoldGuestsLeft = "49863";

void newDay(World& world, Player& me) {
    const std::int64_t day = world.now() / kDay;
    if (me.innDay == day) return;
    me.innDay = day;
    me.innVisits = 0;
    me.goldGuests = 0;
    me.innVisited.clear();
    me.innGuests.clear();
    // The day's guests: rivals by turns, each leaving one kind of store.
    const auto& rivals = world.rivals();
    const std::size_t guests = std::min(kGuestsADay, rivals.size());
    for (std::size_t i = 0; i < guests; ++i) {
        const Player& rival = *rivals[(i + static_cast<std::size_t>(day)) % rivals.size()];
        const int kind = static_cast<int>(i % 3) + 1;
        const int amount = 20 * rival.level;
        (kind == 1 ? me.wood : kind == 2 ? me.stone : me.hallIron) += amount;
        me.innGuests.push_back({rival.name, rival.mid, std::to_string(kind), std::to_string(amount)});
    }
}

/// The friends whose inns may be visited: the friends list's rivals, less those visited today.
std::vector<const Player*> friendsOf(World& world, const Player& me) {
    std::vector<const Player*> friends;
    const auto& rivals = world.rivals();
    for (std::size_t i = 0; i < rivals.size() && i < kMaxFriends; ++i) {
        const Player& rival = *rivals[i];
        if (rival.uid != me.uid && std::ranges::find(me.innVisited, rival.uid) == me.innVisited.end())
            friends.push_back(&rival);
    }
    return friends;
}

std::string iconOf(const Tables& tables, const std::string& mid) {
    const std::string icon = tables.npc.find(mid).text("iconId");
    return icon.empty() ? mid : icon;
}

void getHotelInfo(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const Tables& tables = ex.world.tables();
    JsonOut& out = ex.out();
    out.array("visit", [&](JsonOut& list) {
        for (const auto& [name, mid, kind, amount] : me.innGuests) {
            list.pushObject([&](JsonOut& one) {
                // The amount is shown as it stands, before the word of its store.
                one.set("name", name).set("icon", iconOf(tables, mid)).set("type", kind).set("value", amount + " ");
            });
        }
    });
    out.set("count", std::to_string(me.goldGuests))
        .set("visitCount", std::to_string(me.innVisits))
        .set("mu", std::to_string(me.wood))
        .set("si", std::to_string(me.stone))
        .set("ti", std::to_string(me.hallIron));
    out.array("friends", [&](JsonOut& list) {
        for (const Player* other : friendsOf(ex.world, me)) {
            list.pushObject([&](JsonOut& one) {
                one.set("frienduid", other->uid)
                    .set("name", other->name)
                    .set("level", other->level)
                    .set("mid", iconOf(tables, other->mid));
            });
        }
    });
}

void visitHotel(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const std::string& uid = ex.value(1);
    const auto friends = friendsOf(ex.world, me);
    const auto found = std::ranges::find(friends, uid, &Player::uid);
    if (std::ranges::find(me.innVisited, uid) != me.innVisited.end()) return ex.refuse(kVisitedToday);
    if (found == friends.end()) return ex.refuse(text::kNoPlayer);
    if (me.innVisits >= kVisitsADay) return ex.refuse(kNoVisitsLeft);

    ++me.innVisits;
    me.innVisited.push_back(uid);
    Reward reward;
    reward.silver = 200 + 20 * (*found)->level;
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, reward, info); });
}

void getGoldGuest(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const int allowance = ex.world.tables().param.find(kAllowanceRow).integer("param_" + std::to_string(me.vip + 2));
    if (me.goldGuests >= allowance) return ex.refuse(kNoGoldGuestsLeft);
    const int n = me.goldGuests - 1;
    const int price = (n / 5) * (n / 15 + 5) + 5;
    if (me.gold < price) return ex.refuse(text::kNoGold);

    ++me.goldGuests;
    const int wood = 50 * me.level;
    const int stone = 40 * me.level;
    const int iron = 30 * me.level;
    me.wood += wood;
    me.stone += stone;
    me.hallIron += iron;
    Reward cost;
    cost.gold = -price;
    ex.out().object("info", [&](JsonOut& info) {
        grant(ex.world.tables(), me, cost, info);
        info.set("mu", wood).set("si", stone).set("tie", iron);
    });
}

const Registration kHotel("HotelService",
                          {{"getHotelInfo", getHotelInfo}, {"visitHotel", visitHotel}, {"getGoldGuest", getGoldGuest}});

}  // namespace

}  // namespace server
