// The rob-the-rich contest, one round a player: the player joins and is given a side, fights three duels against
// the other side's contestants, 20 s apart, and then claims the reward of the side that won more; the claim opens
// the next round. The built-in rivals make up both sides, the even ones the commoners and the odd ones the
// landlords, with fixed win counts; the players of a round stand on their side with their own.

#include <algorithm>
#include <array>
#include <random>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Services.h"

namespace server {

namespace {

constexpr int kChallenges = 3;
constexpr std::int64_t kCooldown = 20;  // seconds between challenges
constexpr const char* kWinnersReward = "284001";
constexpr const char* kLosersReward = "284002";
constexpr const char* kNotJoined = "49121";
constexpr const char* kNotReady = "49122";
constexpr const char* kNothingToClaim = "49123";
constexpr const char* kRoundOver = "49124";

int rivalWins(std::size_t index) {
    return static_cast<int>(index * 3 % 7);
}

int rivalSide(std::size_t index) {
    return static_cast<int>(index % 2);
}

bool roundOver(const Player& player) {
    return player.robWins + player.robLosses >= kChallenges;
}

/// Each side's wins, the player's round's included.
std::array<int, 2> sideWins(World& world) {
    std::array<int, 2> wins{};
    for (std::size_t i = 0; i < world.rivals().size(); ++i) wins[rivalSide(i)] += rivalWins(i);
    for (const Player& player : world.players())
        if (!player.rival && player.robSide >= 0) wins[player.robSide] += player.robWins;
    return wins;
}

void writeSide(World& world, int side, JsonOut& list) {
    const auto& rivals = world.rivals();
    for (std::size_t i = 0; i < rivals.size(); ++i) {
        if (rivalSide(i) != side) continue;
        list.pushObject([&](JsonOut& one) {
            one.set("name", rivals[i]->name)
                .set("level", std::to_string(rivals[i]->level))
                .set("win", std::to_string(rivalWins(i)));
        });
    }
    for (const Player& player : world.players()) {
        if (player.rival || player.robSide != side) continue;
        list.pushObject([&](JsonOut& one) {
            one.set("name", player.name)
                .set("level", std::to_string(player.level))
                .set("win", std::to_string(player.robWins));
        });
    }
}

void getJiefuInfo(Exchange& ex) {
    Player& me = ex.me();
    if (me.robSide < 0) {
        ex.out().set("select", 1);
        return;
    }
    if (roundOver(me)) {
        const auto wins = sideWins(ex.world);
        const bool won = wins[me.robSide] >= wins[1 - me.robSide];
        ex.out().object("drop", [&](JsonOut& drop) {
            drop.set("side", std::to_string(me.robSide))
                .set("jdrop", won ? kWinnersReward : kLosersReward)
                .set("win", std::to_string(me.robWins))
                .set("lost", std::to_string(me.robLosses))
                .set("conti", std::to_string(me.robStreak));
        });
        return;
    }
    ex.out().object("self", [&](JsonOut& self) {
        self.set("side", std::to_string(me.robSide))
            .set("win", std::to_string(me.robWins))
            .set("conti", std::to_string(me.robStreak))
            .set("lost", std::to_string(me.robLosses));
    });
    ex.out().set("cdtime", static_cast<int>(std::max<std::int64_t>(0, me.robReadyAt - ex.world.now())));
    ex.out().array("left", [&](JsonOut& list) { writeSide(ex.world, 0, list); });
    ex.out().array("right", [&](JsonOut& list) { writeSide(ex.world, 1, list); });
}

void selectJiefu(Exchange& ex) {
    Player& me = ex.me();
    if (me.robSide < 0) {
        // The side with fewer players of this round gets the newcomer; a tie is drawn.
        std::array<int, 2> players{};
        for (const Player& player : ex.world.players())
            if (!player.rival && player.robSide >= 0) ++players[player.robSide];
        me.robSide = players[0] == players[1] ? std::uniform_int_distribution<int>(0, 1)(ex.world.random())
                                              : (players[0] < players[1] ? 0 : 1);
        me.robWins = me.robLosses = me.robStreak = 0;
        me.robReadyAt = 0;
    }
    ex.out().set("side", me.robSide);
}

void pkJiefu(Exchange& ex) {
    Player& me = ex.me();
    if (me.robSide < 0) return ex.refuse(kNotJoined);
    if (roundOver(me)) return ex.refuse(kRoundOver);
    if (ex.world.now() < me.robReadyAt) return ex.refuse(kNotReady);
    std::vector<const Player*> others;
    const auto& rivals = ex.world.rivals();
    for (std::size_t i = 0; i < rivals.size(); ++i)
        if (rivalSide(i) != me.robSide) others.push_back(rivals[i]);
    if (others.empty()) return ex.refuse(kNotJoined);
    const Player& rival = *others[std::uniform_int_distribution<std::size_t>(0, others.size() - 1)(ex.world.random())];

    me.robReadyAt = ex.world.now() + kCooldown;
    World& world = ex.world;
    ex.out().object("pk", [&](JsonOut& pk) {
        writeMounts(world.tables(), me.car, rival.car, pk);
        const int result =
            duel(world.tables(), lineUp(world.tables(), me), lineUp(world.tables(), rival), world.random(), pk);
        if (result <= kLostAbove) {
            ++me.robWins;
            ++me.robStreak;
            Reward prize;
            prize.silver = 50 * rival.level;
            pk.object("drop", [&](JsonOut& drop) { grant(world.tables(), me, prize, drop); });
        } else {
            ++me.robLosses;
            me.robStreak = 0;
        }
        // The streak after this duel, which the client announces.
        pk.set("conti", me.robStreak);
    });
}

void giftJiefu(Exchange& ex) {
    Player& me = ex.me();
    if (me.robSide < 0 || !roundOver(me)) return ex.refuse(kNothingToClaim);
    const auto wins = sideWins(ex.world);
    const bool won = wins[me.robSide] >= wins[1 - me.robSide];
    const Reward reward = rewardOf(ex.world.tables(), won ? kWinnersReward : kLosersReward);
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, reward, info); });
    me.robSide = -1;  // the next round
    me.robWins = me.robLosses = me.robStreak = 0;
}

const Registration kJiefu("JiefuService", {{"getJiefuInfo", getJiefuInfo},
                                           {"selectJiefu", selectJiefu},
                                           {"pkJiefu", pkJiefu},
                                           {"giftJiefu", giftJiefu}});

}  // namespace

}  // namespace server
