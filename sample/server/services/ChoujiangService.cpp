// The lottery wheel: three free spins a day, then 10 gold a spin; ten draws for 90 gold and a hundred for 800. Each
// draw lands on one of the wheel's ten sectors and gives that sector's prize. The five players who drew most on a day
// may each take a gift of stones on the day after.
//
// The sample art's pointer hangs straight down at rest, so a stop in sector s lies over the icon six places on
// clockwise; a prize is drawn as an icon and answered as the sector that shows it.

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kFreeSpins = 3;
constexpr std::int64_t kSpinPrice = 10;
constexpr std::int64_t kTenPrice = 90;
constexpr std::int64_t kHundredPrice = 800;
constexpr int kSectors = 10;
constexpr int kPointerOffset = 6;  // icons between the pointer's rest and sector 1
constexpr std::size_t kListed = 5;

/// The reward rows of the wheel's icons, clockwise from the one left of the top: martial soul, silver, gold, stamina.
constexpr std::array<const char*, kSectors> kIconPrizes = {"259703", "259702", "259702", "259702", "259701",
                                                           "259701", "259704", "259702", "259703", "259703"};
/// The stones of yesterday's gift, for the first to the fifth place.
constexpr std::array<std::array<const char*, 3>, kListed> kGifts = {{
    {"1011", "1021", "1031"},
    {"1011", "1021", nullptr},
    {"1011", nullptr, nullptr},
    {"1021", nullptr, nullptr},
    {"1031", nullptr, nullptr},
}};

std::int64_t dayOf(const World& world) {
    return world.now() / kDay;
}

void newDay(const World& world, Player& player) {
    const std::int64_t day = dayOf(world);
    if (player.lotteryDay == day) return;
    player.lotteryYesterday = player.lotteryDay == day - 1 ? player.lotteryDraws : 0;
    player.lotteryDay = day;
    player.lotteryDraws = 0;
    player.lotteryFree = 0;
    player.lotteryGiftTaken = false;
}

/// The draws of an account on a day: a rival's on days gone by come from its id and the day (it draws nothing today),
/// a player's from the wheel.
int drawsOn(World& world, Player& player, std::int64_t day) {
    if (player.rival) return day < dayOf(world) ? static_cast<int>((engine::toInt(player.uid) * 7 + day * 3) % 23) : 0;
    newDay(world, player);
    return day == player.lotteryDay ? player.lotteryDraws
                                    : (day == player.lotteryDay - 1 ? player.lotteryYesterday : 0);
}

struct Place {
    Player* player;
    int draws;
};

/// The day's keenest, most draws first; no one who did not draw.
std::vector<Place> board(World& world, std::int64_t day) {
    std::vector<Place> places;
    for (Player& player : world.players())
        if (player.hasRole())
            if (const int draws = drawsOn(world, player, day); draws > 0) places.push_back({&player, draws});
    std::ranges::stable_sort(places, std::ranges::greater{}, &Place::draws);
    if (places.size() > kListed) places.resize(kListed);
    return places;
}

void getZpInfo(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const std::int64_t today = dayOf(ex.world);
    ex.out().array("today", [&](JsonOut& list) {
        for (const Place& place : board(ex.world, today)) {
            list.pushObject(
                [&](JsonOut& one) { one.set("name", place.player->name).set("count", std::to_string(place.draws)); });
        }
    });
    const auto yesterday = board(ex.world, today - 1);
    ex.out().array("old", [&](JsonOut& list) {
        for (std::size_t i = 0; i < yesterday.size(); ++i) {
            const Place& place = yesterday[i];
            const bool taken = place.player == &me && me.lotteryGiftTaken;
            list.pushObject([&](JsonOut& one) {
                one.set("name", place.player->name)
                    .set("count", std::to_string(place.draws))
                    .set("cdrop", taken ? "0" : "1")
                    .set("seat", std::to_string(i + 1));
            });
        }
    });
    ex.out().set("count", kFreeSpins - me.lotteryFree);
}

/// `draws` turns of the wheel, paid for already.
void draw(Exchange& ex, int draws, std::int64_t paid) {
    Player& me = ex.me();
    me.lotteryDraws += draws;
    std::uniform_int_distribution<int> icon(0, kSectors - 1);
    ex.out().array("drops", [&](JsonOut& list) {
        for (int i = 0; i < draws; ++i) {
            const int shown = icon(ex.world.random());
            const int seat = (shown + kSectors - kPointerOffset) % kSectors + 1;
            const char* prize = kIconPrizes[static_cast<std::size_t>(shown)];
            list.pushObject([&](JsonOut& one) {
                one.set("seat", seat).set("drop", prize).object("dropinfo", [&](JsonOut& info) {
                    grant(ex.world.tables(), me, rewardOf(ex.world.tables(), prize), info);
                });
            });
        }
    });
    ex.out().object("info", [&](JsonOut& info) { info.set("gold", std::to_string(-paid)); });
}

void oneGuess(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    if (me.lotteryFree < kFreeSpins) {
        ++me.lotteryFree;
        return draw(ex, 1, 0);
    }
    if (me.gold < kSpinPrice) return ex.refuse(text::kNoGold);
    me.gold -= kSpinPrice;
    draw(ex, 1, kSpinPrice);
}

void bought(Exchange& ex, int draws, std::int64_t price) {
    Player& me = ex.me();
    newDay(ex.world, me);
    if (me.gold < price) return ex.refuse(text::kNoGold);
    me.gold -= price;
    draw(ex, draws, price);
}

void tenGuess(Exchange& ex) {
    bought(ex, 10, kTenPrice);
}

void hundredGuess(Exchange& ex) {
    bought(ex, 100, kHundredPrice);
}

void getYesterdayGift(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    if (me.lotteryGiftTaken) return ex.refuse(text::kTaken);
    const auto yesterday = board(ex.world, dayOf(ex.world) - 1);
    const auto mine = std::ranges::find(yesterday, &me, &Place::player);
    if (mine == yesterday.end()) return ex.refuse(text::kNotYet);
    me.lotteryGiftTaken = true;
    const auto& gift = kGifts[static_cast<std::size_t>(mine - yesterday.begin())];
    ex.out().object("info", [&](JsonOut& info) {
        for (std::size_t k = 0; k < gift.size(); ++k) {
            if (gift[k] == nullptr) continue;
            me.stones.emplace_back(gift[k]);
            info.set("matter" + std::to_string(k + 1), gift[k]);
        }
    });
}

const Registration kChoujiang("ChoujiangService", {{"getZpInfo", getZpInfo},
                                                   {"oneGuess", oneGuess},
                                                   {"tenGuess", tenGuess},
                                                   {"hundredGuess", hundredGuess},
                                                   {"getYesterdayGift", getYesterdayGift}});

}  // namespace

}  // namespace server
