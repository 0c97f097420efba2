#pragma once

// What the town scene and its map ask of the heads-up display: its refreshes, its tick, the task it shows, the
// values that answers change, and the nodes that others put things on. The display derives from it and says how it
// is made; until it does, the town is built without a display.

#include <functional>

#include "core/ConfigTable.h"
#include "engine/scene/Scene.h"

namespace rpg {

/// One display lives in the town, kept by the town scene as its child and reached through `getInstance`. Every
/// operation here does nothing until the display overrides it. Main thread only.
class TownDisplay : public engine::Layer {
public:
    /// The online reward can be collected while its count is at most this.
    static constexpr int kLastOnlineReward = 8;

    using Maker = std::function<engine::Ref<TownDisplay>()>;
    /// How the display is made; the game's screen table gives it once.
    static void setMaker(Maker made);
    /// A new display, or null without a maker or when it could not be made.
    static engine::Ref<TownDisplay> make();

    /// The town's display, or null while there is none.
    static TownDisplay* getInstance();
    /// The town keeps the display as its child; this only remembers it.
    static void setInstance(const engine::Ref<TownDisplay>& display);

    /// Redraws the player's resources and combat power.
    virtual void updateValue() {}
    /// Redraws the level and experience, and what the level unlocks.
    virtual void updateLevel() {}
    /// The one-second tick of the branch-quest, training and online-reward countdowns.
    virtual void runTime() {}
    /// Shows the story task of a story-table row.
    virtual void setTask(const Row& /*story*/) {}
    /// The branch quest's idle timer: seconds left, 0 when done, -1 when none runs.
    virtual void setZhixian(int /*seconds*/) {}
    /// The training's idle timer, the same way.
    virtual void setXiulian(int /*seconds*/) {}
    /// The level-32 gift was taken: its button goes.
    virtual void takeHighGift() {}
    /// The online reward: how many have been collected, and whether another can be.
    virtual int onlineRewardCount() const { return 0; }
    virtual void setOnlineReward(int /*count*/, bool /*available*/) {}
    /// Seconds until the next online reward.
    virtual void setRcvTime(int /*seconds*/) {}
    /// The online reward's panel, where its reward icons stand; null while there is none.
    virtual engine::Node* onlineRewardPanel() { return nullptr; }
    /// Whether the notice board lies over the town, which then takes no taps.
    virtual bool isNoticeBoardShown() const { return false; }
    /// Flies the icon of a newly learnt skill in, then goes on with the tutorial.
    virtual void moveSkillClip() {}
    /// Opens the feature menu, as a tutorial step of the town wants it open.
    virtual void showButton() {}
};

}  // namespace rpg
