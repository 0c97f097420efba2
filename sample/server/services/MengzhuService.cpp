// The alliance-leader seats: ten seats in rows of one, two, three and four, shared by every player. The built-in
// rivals hold the first eight at first and guardians of the target table the last two. A player attacks a seat of
// any row above his own for 5 ling; a won duel gives him the seat, its holder drops out, and a guardian takes the
// seat he left. The leader may be met once a day and a seat holder takes the alliance gift once a day.

#include <array>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Services.h"

namespace server {

namespace {

constexpr int kSeats = 10;
constexpr int kAttackCost = 5;  // ling
constexpr std::int64_t kDay = 24 * 3600;
constexpr const char* kMeetReward = "284102";
constexpr const char* kSeatReward = "284101";
constexpr const char* kMetToday = "49131";
constexpr const char* kNoSeat = "49132";
constexpr const char* kNoLing = "49133";
constexpr const char* kNotAbove = "49134";
constexpr const char* kNoSuchSeat = "49135";

/// A seat's holder: a player, or else a guardian row of the target table.
struct Holder {
    std::string uid;
    std::string guardian;
};

struct Seats {
    bool filled = false;
    std::array<Holder, kSeats> holders;
};

int rowOf(int seat) {
    return seat >= 6 ? 4 : seat >= 3 ? 3 : seat >= 1 ? 2 : 1;
}

/// The guardian who keeps a seat of that row while no player holds it.
std::string guardianOf(int seat) {
    switch (rowOf(seat)) {
        case 4: return "42011";
        case 3: return "42012";
        default: return "42013";
    }
}

Seats& seatsOf(World& world) {
    Seats& seats = world.serviceState<Seats>();
    if (!seats.filled) {
        seats.filled = true;
        for (int k = 0; k < kSeats; ++k) {
            const auto index = static_cast<std::size_t>(k);
            if (index < world.rivals().size())
                seats.holders[index].uid = world.rivals()[index]->uid;
            else
                seats.holders[index].guardian = guardianOf(k);
        }
    }
    return seats;
}

int seatOf(World& world, const Player& player) {
    const Seats& seats = seatsOf(world);
    for (int k = 0; k < kSeats; ++k)
        if (seats.holders[static_cast<std::size_t>(k)].uid == player.uid) return k;
    return -1;
}

std::int64_t today(const World& world) {
    return world.now() / kDay;
}

void getMengzhuInfo(Exchange& ex) {
    World& world = ex.world;
    Player& me = ex.me();
    ex.out().object("count", [&](JsonOut& count) {
        count.set("mzmoney", me.seatGiftDay == today(world) ? "1" : "0")
            .set("mzmeet", me.seatMetDay == today(world) ? "1" : "0")
            .set("ling", std::to_string(me.ling));
    });
    ex.out().array("target", [&](JsonOut& list) {
        for (const Holder& holder : seatsOf(world).holders) {
            list.pushObject([&](JsonOut& seat) {
                if (const Player* player = holder.uid.empty() ? nullptr : world.find(holder.uid)) {
                    seat.set("name", player->name).set("icon", player->mid).set("level", std::to_string(player->level));
                } else {
                    const rpg::Row row = world.tables().target.find(holder.guardian);
                    seat.set("name", row.text("name")).set("icon", row.text("iconId")).set("level", row.text("level"));
                }
            });
        }
    });
}

void meetMengzhu(Exchange& ex) {
    Player& me = ex.me();
    if (me.seatMetDay == today(ex.world)) return ex.refuse(kMetToday);
    me.seatMetDay = today(ex.world);
    const Reward reward = rewardOf(ex.world.tables(), kMeetReward);
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, reward, info); });
}

void giftMengzhu(Exchange& ex) {
    Player& me = ex.me();
    if (seatOf(ex.world, me) < 0) return ex.refuse(kNoSeat);
    if (me.seatGiftDay == today(ex.world)) return ex.refuse(kMetToday);
    me.seatGiftDay = today(ex.world);
    const Reward reward = rewardOf(ex.world.tables(), kSeatReward);
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, reward, info); });
}

void attackMengzhu(Exchange& ex) {
    World& world = ex.world;
    Player& me = ex.me();
    const int target = engine::toInt(ex.value(1)) - 1;
    if (target < 0 || target >= kSeats) return ex.refuse(kNoSuchSeat);
    const int mine = seatOf(world, me);
    if (mine >= 0 && rowOf(target) >= rowOf(mine)) return ex.refuse(kNotAbove);
    if (me.ling < kAttackCost) return ex.refuse(kNoLing);
    me.ling -= kAttackCost;

    Seats& seats = seatsOf(world);
    Holder& holder = seats.holders[static_cast<std::size_t>(target)];
    std::vector<Fighter> foes;
    std::string foeCar = "0";
    if (const Player* player = holder.uid.empty() ? nullptr : world.find(holder.uid)) {
        foes = lineUp(world.tables(), *player);
        foeCar = player->car;
    } else {
        const rpg::Row row = world.tables().target.find(holder.guardian);
        int place = 0;
        const std::string team(row.text("team"));  // the pieces below are views into it
        for (const std::string_view mid : engine::split(team, '|')) {
            if (engine::toInt(mid) <= 0) continue;
            Fighter fighter =
                foe(world.tables(), std::string(mid), row.integer("level"), engine::concat("foe", ++place));
            fighter.position = std::to_string(place);
            foes.push_back(std::move(fighter));
        }
    }
    const int result = fightAgainst(
        world, me, std::move(foes), foeCar, [](int) { return Reward{}; }, ex.out());
    if (result > kLostAbove) return;
    holder = Holder{me.uid, {}};
    if (mine >= 0) seats.holders[static_cast<std::size_t>(mine)] = Holder{{}, guardianOf(mine)};
    ex.out().set("seat", std::to_string(target + 1));
}

const Registration kMengzhu("MengzhuService", {{"getMengzhuInfo", getMengzhuInfo},
                                               {"meetMengzhu", meetMengzhu},
                                               {"giftMengzhu", giftMengzhu},
                                               {"attackMengzhu", attackMengzhu}});

}  // namespace

}  // namespace server
