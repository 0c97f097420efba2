// Cultivation: the player sits out one, four, eight or twenty-four hours for experience and silver, may pay gold to
// take an hour off, and collects at the end. Whoever is cultivating can be interrupted by a duel, ten times a day
// by each player; the town's rivals are always at it.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

// A cultivation's kind is its one-based place in this list, so kind 3 is kHours[2], eight hours.
// Kind 0 means none, so a kind must be known to lie in 1 to 4 before it is used as an index.
constexpr std::array<int, 4> kHours{1, 4, 8, 24};
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
constexpr int kDailyLimit = 10;  // interruptions made, and suffered

// Why cultivation says no.
constexpr const char* kAlreadyStudying = "49781";
constexpr const char* kNotStudying = "49782";
constexpr const char* kNoRaidsLeft = "49783";
// About the player named in the request, where kNotStudying is about the one who asks.
constexpr const char* kNotCultivating = "49784";
constexpr const char* kGuarded = "49785";

// The counters are reset lazily, so a handler calls this before it reads or raises them. A second
// call on the same day changes nothing. studyKind and studyEnd are left alone, since a cultivation
// may run on into the next day.
void newDay(const World& world, Player& player) {
    const std::int64_t day = world.now() / kDay;
    if (player.studyDay == day) return;
    player.studyDay = day;
    player.studyRaids = 0;
    player.studyRaided = 0;
    player.studySpeedUps = 0;
}

/// What a cultivation of `kind` yields at a level, as the screen shows it.
Reward yieldOf(int level, int kind) {
    // The hours count with the power 0.6, so a longer sitting yields more in all but less per
    // hour. At level 10, kind 2 gives 4^0.6, about 2.297, hence 3446 experience and 16081 silver
    // after the fractions are cut off.
    const double growth =
        std::pow(static_cast<double>(kHours[static_cast<std::size_t>(kind - 1)]), static_cast<double>(0.6F));
    Reward reward;
    reward.exp = static_cast<int>((100.0 * level + 500) * growth);
    reward.silver = static_cast<std::int64_t>((300.0 * level + 4000) * growth);
    return reward;
}

// The integer divisions make the price climb in steps of five purchases: 5 gold for the first
// five, 10 after 5 bought, 15 after 10, and 3 * (1 + 5) + 5 = 23 after 15.
int speedUpPrice(int bought) {
    return (bought / 5) * (bought / 15 + 5) + 5;
}

/// A rival's kind of cultivation, by its place among the rivals.
int rivalKind(const World& world, const Player& rival) {
    // The rival is looked up by address, so the caller must pass the world's own object and not a
    // copy. Places 0 to 3 give kinds 1 to 4, and place 4 starts again at 1.
    const auto& rivals = world.rivals();
    const auto at = std::ranges::find(rivals, &rival);
    return static_cast<int>((at - rivals.begin()) % static_cast<std::ptrdiff_t>(kHours.size())) + 1;
}

/// The kind of cultivation that the player has under way now; 0 when none.
int cultivating(const World& world, const Player& player) {
    if (player.rival) return rivalKind(world, player);
    // A cultivation whose time is up counts as none here, although studyKind stays set until
    // finishStudy collects it.
    return player.studyKind > 0 && player.studyEnd > world.now() ? player.studyKind : 0;
}

void writeSelf(const World& world, const Player& me, JsonOut& out) {
    out.object("self", [&](JsonOut& self) {
        self.set("gCount", me.studyRaids).set("aCount", me.studyRaided).set("bCount", me.studySpeedUps);
        if (me.studyKind == 0) return;
        // Seconds left, held at 0 once the time is up, which together with a type tells that the
        // yield waits to be collected.
        self.set("time", static_cast<int>(std::max<std::int64_t>(0, me.studyEnd - world.now())))
            .set("type", me.studyKind);
    });
}

void getStudyInfo(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    ex.out().array("user", [&](JsonOut& list) {
        for (Player& other : ex.world.players()) {
            if (&other == &me || !other.hasRole()) continue;
            const int kind = cultivating(ex.world, other);
            if (kind == 0) continue;
            list.pushObject([&](JsonOut& one) {
                one.set("uid", other.uid)
                    .set("name", other.name)
                    .set("level", std::to_string(other.level))
                    .set("mid", other.mid)
                    .set("type", std::to_string(kind))
                    .set("number", std::to_string(other.studyRaided));
            });
        }
    });
    writeSelf(ex.world, me, ex.out());
}

void startStudy(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    const int kind = engine::toInt(ex.value(1));
    if (kind < 1 || kind > static_cast<int>(kHours.size())) return ex.refuse(text::kBadRequest);
    // Tests studyKind and not cultivating(), so that a finished cultivation must be collected
    // before a new one overwrites it.
    if (me.studyKind != 0) return ex.refuse(kAlreadyStudying);
    me.studyKind = kind;
    me.studyEnd = ex.world.now() + kHours[static_cast<std::size_t>(kind - 1)] * kHour;
    writeSelf(ex.world, me, ex.out());
}

void reduceStudy(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    if (cultivating(ex.world, me) == 0) return ex.refuse(kNotStudying);
    const int price = speedUpPrice(me.studySpeedUps);
    if (me.gold < price) return ex.refuse(text::kNoGold);
    ++me.studySpeedUps;
    // Never earlier than now: with less than an hour left the cultivation ends at once, and
    // finishStudy accepts it in the same second.
    me.studyEnd = std::max(ex.world.now(), me.studyEnd - kHour);
    Reward cost;
    cost.gold = -price;
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, cost, info); });
    writeSelf(ex.world, me, ex.out());
}

void finishStudy(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    if (me.studyKind == 0) return ex.refuse(kNotStudying);
    if (me.studyEnd > ex.world.now()) return ex.refuse(text::kNotYet);
    // Worked out before studyKind is cleared, and from the level at collection, not the level at
    // the start.
    const Reward reward = yieldOf(me.level, me.studyKind);
    me.studyKind = 0;
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, reward, info); });
    writeSelf(ex.world, me, ex.out());
}

void cutStudy(Exchange& ex) {
    Player& me = ex.me();
    newDay(ex.world, me);
    Player* other = ex.world.find(ex.value(1));
    if (other == nullptr || other == &me || !other->hasRole()) return ex.refuse(text::kNoPlayer);
    if (cultivating(ex.world, *other) == 0) return ex.refuse(kNotCultivating);
    if (me.studyRaids >= kDailyLimit) return ex.refuse(kNoRaidsLeft);
    // The other player may not have made a request today, so their count is brought up to date
    // before it is held against the limit.
    newDay(ex.world, *other);
    if (other->studyRaided >= kDailyLimit) return ex.refuse(kGuarded);

    // Both counts rise before the fight, so a lost duel uses up an interruption as well.
    ++me.studyRaids;
    ++other->studyRaided;
    const int silver = 30 * other->level;
    const int result = fightAgainst(
        ex.world, me, lineUp(ex.world.tables(), *other), "0",
        [silver](int outcome) {
            // An outcome up to kLostAbove is a win for the attacker, who gets 30 silver per level
            // of the opponent, 600 at level 20. A defeat brings an empty reward.
            Reward prize;
            if (outcome <= kLostAbove) prize.silver = silver;
            return prize;
        },
        ex.out());
    // A player who loses the duel sits an hour longer.
    if (result <= kLostAbove && !other->rival) other->studyEnd += kHour;
    writeSelf(ex.world, me, ex.out());
}

const Registration kStudy("StudyService", {{"getStudyInfo", getStudyInfo},
                                           {"startStudy", startStudy},
                                           {"reduceStudy", reduceStudy},
                                           {"finishStudy", finishStudy},
                                           {"cutStudy", cutStudy}});

}  // namespace

}  // namespace server
