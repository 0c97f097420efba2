// The arena ranking: a ladder of every role, ten challenges a day (more can be bought with gold), and a daily gift
// of martial soul for the rank held as the day began. A won challenge against a better-ranked rival swaps the ranks.

#include <algorithm>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Ladder.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kDailyChallenges = 10;
constexpr int kChallengePrice = 20;  // gold
constexpr int kOpponents = 4;
constexpr int kWinScore = 10;
constexpr int kLossScore = 2;
constexpr int kTournamentLevel = 35;

// Refusals of the arena.
constexpr const char* kNoChallenges = "49101";   // no challenges left today
constexpr const char* kNotAnOpponent = "49102";  // that role is not among the player's opponents

/// A new day gives the challenges back and sets the gift's rank to the rank held now.
void catchUpDay(const World& world, Player& player) {
    const std::int64_t day = world.now() / kDay;
    if (player.arenaDay == day) return;
    if (player.arenaDay >= 0) player.giftRank = player.arenaRank;
    player.arenaDay = day;
    player.arenaFights = 0;
    player.arenaBought = 0;
    player.rankGiftTaken = false;
}

int challengesLeft(const Player& player) {
    return std::max(0, kDailyChallenges + player.arenaBought - player.arenaFights);
}

/// The roles the player may challenge: the few ranked just above, or just below for the one on top.
std::vector<Player*> opponentsOf(const std::vector<Player*>& ranked, const Player& player) {
    const int rank = player.arenaRank;
    std::vector<Player*> opponents;
    for (int other = rank - kOpponents; other <= rank + kOpponents; ++other) {
        if (other < 1 || other == rank || other > static_cast<int>(ranked.size())) continue;
        if (other > rank && rank > kOpponents) break;  // below is only for the top few
        opponents.push_back(ranked[other - 1]);
        if (static_cast<int>(opponents.size()) == kOpponents) break;
    }
    return opponents;
}

/// The members of the ranking, as both the ranking and a challenge answer them.
void writeRanking(World& world, Player& me, JsonOut& out) {
    const auto ranked = ladder(world);
    catchUpDay(world, me);
    out.set("hslj", me.level >= kTournamentLevel ? 1 : 0)
        .set("number", std::to_string(challengesLeft(me)))
        .set("order", std::to_string(me.arenaRank))
        .set("old", std::to_string(me.giftRank))
        .set("get", me.rankGiftTaken ? "1" : "0")
        .set("score", std::to_string(me.arenaScore));
    out.array("heros", [&](JsonOut& list) {
        for (const Player* other : opponentsOf(ranked, me)) {
            const Hero* lead = other->lead();
            list.pushObject([&](JsonOut& one) {
                one.set("id", other->uid)
                    .set("mid", lead != nullptr ? lead->mid : other->mid)
                    .set("level", std::to_string(other->level))
                    .set("name", other->name)
                    .set("score", std::to_string(other->arenaScore));
            });
        }
    });
    out.object("oldchampion", [&](JsonOut& champion) {
        const Player* first = ranked.empty() || ranked.front() == &me ? nullptr : ranked.front();
        champion.set("id", first != nullptr ? first->uid : "0");
        if (first != nullptr) champion.set("name", first->name);
    });
}

void getRankInfo(Exchange& ex) {
    writeRanking(ex.world, ex.me(), ex.out());
}

void rankFight(Exchange& ex) {
    Player& me = ex.me();
    const auto ranked = ladder(ex.world);
    catchUpDay(ex.world, me);
    if (challengesLeft(me) == 0) return ex.refuse(kNoChallenges);
    const auto opponents = opponentsOf(ranked, me);
    const auto found = std::ranges::find(opponents, ex.value(1), &Player::uid);
    if (found == opponents.end()) return ex.refuse(kNotAnOpponent);
    Player& other = **found;

    ++me.arenaFights;
    const int silver = 50 * me.level;
    const int result = fightAgainst(
        ex.world, me, lineUp(ex.world.tables(), other), other.car,
        [silver](int code) {
            Reward prize;
            prize.silver = code <= kLostAbove ? silver : silver / 5;
            return prize;
        },
        ex.out());
    if (result <= kLostAbove) {
        me.arenaScore += kWinScore;
        if (other.arenaRank < me.arenaRank) std::swap(other.arenaRank, me.arenaRank);
    } else {
        me.arenaScore += kLossScore;
    }
    writeRanking(ex.world, me, ex.out());
}

void buyRankCount(Exchange& ex) {
    Player& me = ex.me();
    catchUpDay(ex.world, me);
    if (me.gold < kChallengePrice) return ex.refuse(text::kNoGold);
    me.gold -= kChallengePrice;
    ++me.arenaBought;
    ex.out().object("info", [](JsonOut& info) { info.set("gold", -kChallengePrice); });
}

void getRankGift(Exchange& ex) {
    Player& me = ex.me();
    ladder(ex.world);
    catchUpDay(ex.world, me);
    if (me.rankGiftTaken || me.giftRank < 1) return ex.refuse(text::kTaken);
    me.rankGiftTaken = true;
    const int gift = rankGift(me.giftRank, me.level);
    me.power += gift;
    ex.out().object("info", [gift](JsonOut& info) { info.set("power", gift); });
}

const Registration kRank("RankPKService", {{"getRankInfo", getRankInfo},
                                           {"rankFight", rankFight},
                                           {"buyRankCount", buyRankCount},
                                           {"getRankGift", getRankGift}});

}  // namespace

}  // namespace server
