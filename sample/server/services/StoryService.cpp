// The story: a chain of steps, each at one NPC, that the player either talks through or fights through.

#include <algorithm>

#include "engine/base/Strings.h"
#include "sample/server/Battle.h"
#include "sample/server/Services.h"
#include "sample/server/Texts.h"

namespace server {

namespace {

constexpr int kStaminaPerFight = 1;
// A step's "kind", where the table gives one: a step is either talked or fought through.
constexpr std::string_view kTalk = "talk", kFight = "fight";
// The reason given with a lost story battle: the player is too weak yet.
constexpr int kLostTooWeak = 1;
// A lost story battle brings this share of the step's experience.
constexpr int kLessonShare = 3;
constexpr int kCallBossBeaten = 1;  // the chat notice that names the player and the beaten boss
constexpr int kWeakerPerLoss = 10;  // percent of the foes' attack and hit points
constexpr int kWeakestPercent = 50;

/// The reward of a step: its reward set, or experience and silver that grow with the level.
Reward stepReward(const World& world, const rpg::Row& step, int level) {
    Reward reward = rewardOf(world.tables(), step.text("drop"));
    if (reward.empty()) {
        reward.exp = 10 * level + 20;
        reward.silver = 50 * level;
    }
    return reward;
}

/// The foes of a step. Each battle lost in a row at the step brings them back a little weaker, so that no step
/// stops the story for good.
std::vector<Fighter> foesAt(const World& world, const rpg::Row& target, int playerLevel, int losses) {
    const int percent = std::max(kWeakestPercent, 100 - kWeakerPerLoss * std::min(losses, 100));
    const int level = target.integer("level") > 0 ? target.integer("level") : playerLevel;
    std::vector<std::string> models;
    const std::string team = target.text("team");
    for (const std::string_view mid : engine::split(team, '|')) {
        if (engine::toInt(mid) > 0) models.emplace_back(mid);
    }
    if (models.empty()) models.push_back(target.text("iconId"));
    std::vector<Fighter> foes;
    for (std::size_t i = 0; i < models.size(); ++i) {
        Fighter fighter = foe(world.tables(), models[i], level, engine::concat("foe", i + 1));
        if (fighter.name.empty()) fighter.name = target.text("name");
        fighter.position = std::to_string(i + 1);
        fighter.stats.attack = fighter.stats.attack * percent / 100;
        fighter.hpAll = fighter.hp = std::max(1, fighter.hpAll * percent / 100);
        foes.push_back(std::move(fighter));
    }
    return foes;
}

void fightStory(Exchange& ex) {
    Player& me = ex.me();
    const rpg::Row step = ex.world.tables().storyStep(me.story);
    if (!step || step.text("target") != ex.value(1) || step.text("kind") == kTalk) return ex.refuse(text::kNotThisStep);
    if (me.physical < kStaminaPerFight) return ex.refuse(text::kNoStamina);
    me.physical -= kStaminaPerFight;

    // The player's values before the reward, which the report's "drop" then adds to.
    ex.out().object("ck", [&](JsonOut& ck) {
        ck.set("power", std::to_string(me.power))
            .set("level", std::to_string(me.level))
            .set("physical", std::to_string(me.physical))
            .set("exp", std::to_string(me.exp));
    });
    const rpg::Row target = ex.world.tables().target.find(ex.value(1));
    const Reward reward = stepReward(ex.world, step, me.level);
    const int result = fightAgainst(
        ex.world, me, foesAt(ex.world, target, me.level, me.storyLosses), "0",
        [&](int outcome) {
            if (outcome <= kLostAbove) return reward;
            // A lost fight still teaches a little, so that a step too hard today can be won after a few tries.
            Reward lesson;
            lesson.exp = reward.exp / kLessonShare;
            return lesson;
        },
        ex.out());
    if (result > kLostAbove) {
        ++me.storyLosses;
        ex.out().set("lost", kLostTooWeak);
        return;
    }
    me.storyLosses = 0;
    me.story = ex.world.nextStory(me.story);
    ex.out().set("id", me.story);
    // The town hears of a boss beaten.
    if (target.integer("boss") > 0) ex.out().set("call", kCallBossBeaten);
}

void playStory(Exchange& ex) {
    Player& me = ex.me();
    const rpg::Row step = ex.world.tables().storyStep(me.story);
    if (!step || ex.value(1) != me.story || step.text("kind") == kFight) return ex.refuse(text::kNotThisStep);
    // The last step stays the player's and can be talked through again, but it pays once.
    const std::string next = ex.world.nextStory(me.story);
    const bool paid = next == me.story && me.storyEnded;
    if (next == me.story) me.storyEnded = true;
    const Reward reward = paid ? Reward() : rewardOf(ex.world.tables(), step.text("drop"));
    me.story = next;
    ex.out().set("id", me.story);
    if (!reward.empty()) ex.out().object("drop", [&](JsonOut& drop) { grant(ex.world.tables(), me, reward, drop); });
}

const Registration kStory("StoryService", {{"fightStory", fightStory}, {"playStory", playStory}});

}  // namespace

}  // namespace server
