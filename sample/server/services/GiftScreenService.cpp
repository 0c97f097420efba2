// The gift pop-up: ten cards a day to turn over, growth tasks, the VIP daily gift and gift codes.

#include <algorithm>
#include <array>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr int kCards = 10;
/// Flips a day: three, and one more for each VIP level, up to every card.
constexpr int kBaseFlips = 3;
/// What the cards hide, dealt in turn.
constexpr std::array<const char*, 5> kCardRewards = {"259401", "259402", "259403", "259404", "259405"};

/// The growth tasks, as rows of the task table with the reward ("drop") those rows name. A task shows once the one
/// it follows is taken, and is done once the player reaches its level or its number of heroes.
struct GrowthTask {
    const char* id;
    const char* tid;
    const char* drop;
    const char* after;  // "" for a task shown from the start
    int level;
    int heroes;
};
constexpr GrowthTask kTasks[] = {
    {"1", "1811", "259431", "", 5, 0},
    {"2", "1812", "259432", "1", 15, 0},
    {"3", "1813", "259433", "", 0, 3},
    {"4", "1814", "259434", "2", 30, 0},
};

/// Gift codes and the reward each gives once to each player.
struct GiftCode {
    const char* code;
    const char* drop;
};
constexpr GiftCode kCodes[] = {{"WELCOME", "259411"}, {"SPRING2027", "259405"}};

/// The param row that names VIP level v's daily gift in "param_10".
constexpr int kVipGiftRows = 8099;

/// The seven days' gifts are "param_1" to "param_7" of this param row; the sign-in tiers' "param_1" to "param_5" of
/// the next, reached at these sign-ins in a month of 30 days.
constexpr const char* kSevenDayRow = "8003";
constexpr const char* kSignInRow = "8004";
constexpr int kSevenDays = 7;
constexpr std::array<int, 5> kTierSignIns = {1, 5, 10, 17, 25};
constexpr std::int64_t kMonthDays = 30;

std::int64_t today(const World& world) {
    return world.now() / kDay;
}

int flipsOf(const Player& player) {
    return std::min(kCards, kBaseFlips + player.vip);
}

int flipsUsed(const Player& player) {
    return static_cast<int>(std::ranges::count_if(player.cards, [](const std::string& c) { return c != "0"; }));
}

/// A new day deals ten face-down cards.
void dealCards(const World& world, Player& player) {
    if (player.cardDay == today(world)) return;
    player.cardDay = today(world);
    player.cards.assign(kCards, "0");
}

bool taken(const std::vector<std::string>& list, std::string_view id) {
    return std::ranges::find(list, id) != list.end();
}

bool complete(const GrowthTask& task, const Player& player) {
    return player.level >= task.level && static_cast<int>(player.heroes.size()) >= task.heroes;
}

void writeTask(JsonOut& list, const GrowthTask& task, const Player& player) {
    list.pushObject([&](JsonOut& one) {
        one.set("id", task.id).set("tid", task.tid).set("complete", complete(task, player) ? 1 : 0);
    });
}

/// A new month counts its sign-ins and tiers from nothing.
void newMonth(const World& world, Player& player) {
    const std::int64_t month = today(world) / kMonthDays;
    if (player.signInMonth == month) return;
    player.signInMonth = month;
    player.signIns = 0;
    player.signInTiersTaken.clear();
}

bool tierOpen(const Player& player, int tier) {
    return player.signIns >= kTierSignIns[static_cast<std::size_t>(tier - 1)] &&
           std::ranges::find(player.signInTiersTaken, tier) == player.signInTiersTaken.end();
}

/// The run's gift of the next day can be taken once a day.
bool sevenDayOpen(const World& world, const Player& player) {
    return player.sevenDaysTaken < kSevenDays && player.sevenDayLast != today(world);
}

std::string paramColumn(int index) {
    return "param_" + std::to_string(index);
}

void writeCounts(JsonOut& out, const Player& player) {
    out.set("totalcount", flipsOf(player)).set("usecount", flipsUsed(player));
}

void grantDrop(Exchange& ex, std::string_view drop) {
    ex.out().object("info",
                    [&](JsonOut& info) { grant(ex.world.tables(), ex.me(), rewardOf(ex.world.tables(), drop), info); });
}

void getGiftInfo(Exchange& ex) {
    Player& me = ex.me();
    dealCards(ex.world, me);
    writeCounts(ex.out(), me);
    ex.out().array("drops", [&](JsonOut& drops) {
        for (const auto& card : me.cards) drops.push(card);
    });
    ex.out().set("flag", me.vipGiftDay == today(ex.world) ? 1 : 0);
    ex.out().set("seat", me.sevenDaysTaken + 1).set("can", sevenDayOpen(ex.world, me) ? 1 : 0);
    newMonth(ex.world, me);
    ex.out().set("monthcount", me.signIns).set("signin", me.signInLast == today(ex.world) ? 0 : 1);
    ex.out().array("month", [&](JsonOut& tiers) {
        for (int tier = 1; tier <= static_cast<int>(kTierSignIns.size()); ++tier)
            tiers.push(tierOpen(me, tier) ? 1 : 0);
    });
    ex.out().set("time", std::to_string(ex.world.now()));
    ex.out().array("task", [&](JsonOut& list) {
        for (const auto& task : kTasks) {
            const bool open = task.after[0] == '\0' || taken(me.tasksTaken, task.after);
            if (open && !taken(me.tasksTaken, task.id)) writeTask(list, task, me);
        }
    });
}

void flipCard(Exchange& ex) {
    Player& me = ex.me();
    dealCards(ex.world, me);
    const std::string& value = ex.value(1);
    const int index = engine::toInt(value);
    if (value.empty() || index < 0 || index >= kCards) return ex.refuse(text::kBadRequest);
    auto& card = me.cards[static_cast<std::size_t>(index)];
    if (card != "0") return ex.refuse("49042");
    if (flipsUsed(me) >= flipsOf(me)) return ex.refuse("49041");

    const std::size_t pick = static_cast<std::size_t>(today(ex.world) + index + flipsUsed(me)) % kCardRewards.size();
    card = kCardRewards[pick];
    writeCounts(ex.out(), me);
    ex.out().set("dropID", card).set("seat", std::to_string(index));
    grantDrop(ex, card);
}

void getTaskGift(Exchange& ex) {
    Player& me = ex.me();
    const std::string& id = ex.value(1);
    const auto* task = std::ranges::find_if(kTasks, [&](const GrowthTask& t) { return id == t.id; });
    if (task == std::end(kTasks)) return ex.refuse(text::kBadRequest);
    if (taken(me.tasksTaken, id)) return ex.refuse(text::kTaken);
    if (task->after[0] != '\0' && !taken(me.tasksTaken, task->after)) return ex.refuse("49043");
    if (!complete(*task, me)) return ex.refuse("49043");

    me.tasksTaken.push_back(id);
    grantDrop(ex, task->drop);
    ex.out().array("add", [&](JsonOut& list) {
        for (const auto& next : kTasks)
            if (id == next.after) writeTask(list, next, me);
    });
}

void receiveDailyVipGift(Exchange& ex) {
    Player& me = ex.me();
    if (me.vip < 1) return ex.refuse("49044");
    if (me.vipGiftDay == today(ex.world)) return ex.refuse(text::kTaken);
    me.vipGiftDay = today(ex.world);
    const std::string drop = ex.world.tables().param.find(std::to_string(kVipGiftRows + me.vip)).text("param_10");
    grantDrop(ex, drop);
    ex.out().set("flag", 1);
}

void recvGiftpackage(Exchange& ex) {
    Player& me = ex.me();
    const std::string& code = ex.value(1);
    const auto* known = std::ranges::find_if(kCodes, [&](const GiftCode& c) { return code == c.code; });
    if (known == std::end(kCodes)) return ex.refuse("49045");
    if (taken(me.codesUsed, known->code)) return ex.refuse(text::kTaken);
    me.codesUsed.emplace_back(known->code);
    grantDrop(ex, known->drop);
}

void flipCardSeven(Exchange& ex) {
    Player& me = ex.me();
    if (engine::toInt(ex.value(1)) != me.sevenDaysTaken + 1) return ex.refuse(text::kTaken);
    if (!sevenDayOpen(ex.world, me)) return ex.refuse(text::kNotYet);
    ++me.sevenDaysTaken;
    me.sevenDayLast = today(ex.world);
    ex.out().set("seat", me.sevenDaysTaken);
    grantDrop(ex, ex.world.tables().param.find(kSevenDayRow).text(paramColumn(me.sevenDaysTaken)));
}

void signIn(Exchange& ex) {
    Player& me = ex.me();
    newMonth(ex.world, me);
    if (me.signInLast == today(ex.world)) return ex.refuse("49047");
    me.signInLast = today(ex.world);
    ++me.signIns;
    ex.out().set("result", 1);
}

void acceptPrise(Exchange& ex) {
    Player& me = ex.me();
    newMonth(ex.world, me);
    const int tier = engine::toInt(ex.value(1));
    if (tier < 1 || tier > static_cast<int>(kTierSignIns.size())) return ex.refuse(text::kBadRequest);
    if (std::ranges::find(me.signInTiersTaken, tier) != me.signInTiersTaken.end()) return ex.refuse(text::kTaken);
    if (!tierOpen(me, tier)) return ex.refuse("49048");
    me.signInTiersTaken.push_back(tier);
    ex.out().set("result", 1);
    grantDrop(ex, ex.world.tables().param.find(kSignInRow).text(paramColumn(tier)));
}

const Registration kGifts("GiftService", {{"getGiftInfo", getGiftInfo},
                                          {"flipCard", flipCard},
                                          {"flipCardSeven", flipCardSeven},
                                          {"signIn", signIn},
                                          {"acceptPrise", acceptPrise}});
const Registration kTaskGifts("TaskService", {{"getTaskGift", getTaskGift}});
const Registration kVipGift("VipUserService", {{"receiveDailyVipGift", receiveDailyVipGift}});
const Registration kGiftCodes("VerifyCodeService", {{"recvGiftpackage", recvGiftpackage}});

}  // namespace

}  // namespace server
