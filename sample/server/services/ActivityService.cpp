// The events screen: the running events, each with reward steps that a player claims once a step's condition holds.

#include <algorithm>
#include <string>

#include "engine/base/Strings.h"
#include "sample/server/Rules.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

/// What a step's reward is; kinds 1 to 5 are amounts, 6 to 9 a row of the item, skill, character or mount table.
enum Kind { kGold = 1, kSilver, kSoul, kStamina, kExperience, kItem, kSkill, kHero, kMount };

// `conditions` is only the text that the player reads; the check goes by `level`. Whoever changes
// one must change the other, as in "Reach level 30" with 30.
struct Step {
    int num;
    const char* conditions;
    Kind kind;
    const char* gift;  // the amount, or the row
    int level;         // the step can be claimed from this level on
};

// The texts go to the client as they stand. `id` is also what a claim request names and the first
// half of the key under which a claim is kept.
struct Event {
    const char* id;
    const char* type;
    const char* title;
    const char* start;
    const char* end;
    const char* describes;
    std::initializer_list<Step> steps;
};

// Ids must differ between events, and step numbers within an event, because a claim takes the
// first match. Giving a used pair to another step would show it as taken to players who claimed
// the old one.
const Event kEvents[] = {
    {"12",
     "1",
     "Growing Up",
     "2027-01-01",
     "2027-03-31",
     "Every few levels on the road brings a present. The higher you climb, the richer the reward: take each one as "
     "soon as you reach it, before the event ends.",
     {{1, "Reach level 10", kGold, "20", 10},
      {2, "Reach level 20", kSilver, "5000", 20},
      {3, "Reach level 30", kSoul, "300", 30},
      {4, "Reach level 40", kStamina, "60", 40},
      {5, "Reach level 50", kItem, "800006", 50},
      {6, "Reach level 60", kGold, "100", 60}}},
    {"13",
     "1",
     "Spring Feast",
     "2027-02-01",
     "2027-02-15",
     "Come to the feast and take a bowl of soup.",
     {{1, "Log in during the feast", kStamina, "30", 1}}},
    {"14",
     "2",
     "Sword Week",
     "2027-02-01",
     "2027-02-08",
     "Warriors of level 20 may take a blade from the armoury.",
     {{1, "Reach level 20", kItem, "800001", 20}}},
    {"15",
     "2",
     "Scholar's Gift",
     "2027-02-01",
     "2027-02-28",
     "Read deeply and gain experience.",
     {{1, "Reach level 15", kExperience, "500", 15}}},
    {"16",
     "3",
     "Silver Rain",
     "2027-02-10",
     "2027-02-20",
     "The treasury opens its doors to the brave.",
     {{1, "Reach level 25", kSilver, "8000", 25}}},
    {"17",
     "3",
     "Soul Forge",
     "2027-02-10",
     "2027-03-10",
     "Temper your martial soul.",
     {{1, "Reach level 35", kSoul, "500", 35}}},
    {"18",
     "4",
     "Lantern Night",
     "2027-02-24",
     "2027-02-25",
     "Light a lantern and make a wish.",
     {{1, "Reach level 5", kGold, "10", 5}}},
};

// Step 3 of event "12" becomes "12.3". The dot keeps apart pairs that would otherwise run
// together, such as "1" with 23 and "12" with 3.
std::string stepKey(std::string_view event, int num) {
    return std::string(event) + "." + std::to_string(num);
}

bool claimed(const Player& player, std::string_view event, int num) {
    return std::ranges::find(player.eventSteps, stepKey(event, num)) != player.eventSteps.end();
}

// The events screen and the claim both ask this, so a step shown as open is one that the claim
// accepts. The level bound is inclusive: a step for level 10 is closed at 9 and open at 10.
bool canClaim(const Player& player, const Event& event, const Step& step) {
    return player.level >= step.level && !claimed(player, event.id, step.num);
}

// Turns the gift's text into the one reward field that its kind names: kStamina with "60" sets
// `physical` to 60, while kItem with "800006" puts that row id in `matter1`. A new kind needs a
// case here, or its step would be used up for an empty reward.
Reward rewardOfStep(const Step& step) {
    Reward reward;
    // Computed for each kind, but used only by those that are amounts; the row kinds keep the text
    // itself.
    const std::int64_t amount = engine::toInt64(step.gift);
    switch (step.kind) {
        case kGold: reward.gold = amount; break;
        case kSilver: reward.silver = amount; break;
        case kSoul: reward.power = amount; break;
        case kStamina: reward.physical = amount; break;
        // Experience is narrowed to int, so an amount in the event table must fit one.
        case kExperience: reward.exp = static_cast<int>(amount); break;
        case kItem: reward.matter1 = step.gift; break;
        case kSkill: reward.skill = step.gift; break;
        case kHero: reward.hero = step.gift; break;
        case kMount: reward.car = step.gift; break;
    }
    return reward;
}

void getActivities(Exchange& ex) {
    const Player& me = ex.me();
    ex.out().array("allact", [&](JsonOut& list) {
        for (const Event& event : kEvents) {
            list.pushObject([&](JsonOut& one) {
                one.set("id", event.id).set("type", event.type).set("title", event.title);
                one.set("startTime", event.start).set("endTime", event.end).set("describes", event.describes);
                one.array("subact", [&](JsonOut& steps) {
                    for (const Step& step : event.steps) {
                        steps.pushObject([&](JsonOut& s) {
                            // A 0 covers both a level that is too low and a step already taken.
                            s.set("can", canClaim(me, event, step) ? 1 : 0).set("num", step.num);
                            // The kind travels as its number in text, kItem as "6", so reordering
                            // the enum would change what the client is told.
                            s.set("conditions", step.conditions).set("giftType", std::to_string(step.kind));
                            s.set("gift", step.gift);
                        });
                    }
                });
            });
        }
    });
}

// Takes the event's id and the step's number from the request, and changes the player only after
// all the refusals are behind it.
void rcvActGift(Exchange& ex) {
    Player& me = ex.me();
    const std::string& id = ex.value(1);
    const int num = engine::toInt(ex.value(2));
    const auto* event = std::ranges::find_if(kEvents, [&](const Event& e) { return id == e.id; });
    if (event == std::end(kEvents)) return ex.refuse(text::kBadRequest);
    const auto step = std::ranges::find_if(event->steps, [&](const Step& s) { return s.num == num; });
    if (step == event->steps.end()) return ex.refuse(text::kBadRequest);
    // Asked before canClaim, which is false for a taken step too, so that the player learns that
    // the reward is gone. After this line only the level can still refuse.
    if (claimed(me, id, num)) return ex.refuse(text::kTaken);
    if (!canClaim(me, *event, *step)) return ex.refuse("49046");

    // Recorded before the reward is granted: should the grant throw, the step stays taken and
    // cannot pay twice.
    me.eventSteps.push_back(stepKey(id, num));
    ex.out().object("info", [&](JsonOut& info) { grant(ex.world.tables(), me, rewardOfStep(*step), info); });
    ex.out().set("id", id).set("num", std::to_string(num));
}

const Registration kActivity("ActivityService", {{"getActivities", getActivities}, {"rcvActGift", rcvActGift}});

}  // namespace

}  // namespace server
