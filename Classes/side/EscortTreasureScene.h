#pragma once

// The escort convoys: the player's convoy of one of five cart kinds, re-rolled for free a few times a day and then
// for gold; an escort started and watched on the road, where other players' convoys drive and can be robbed in a
// duel; the news of robberies; and the escort's reward once it is over. The server keeps every state; the screen
// counts its windows down between answers.

#include <cstdint>
#include <string>

#include "ui/PopupScreen.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
}  // namespace engine

namespace rpg {

class EscortTreasureLayer;

class EscortTreasureScene final : public PopupScreen {
public:
    /// The buttons by their menu tags.
    enum Tag { kRefresh = 0, kStart = 1, kView = 2, kReward = 3 };

    static engine::Ref<EscortTreasureScene> create();
    bool init();
    void onEnter() override;

    /// A press of the button of that tag.
    void menuCallback(int tag);
    /// Once a second after the state answer: the windows' countdowns.
    void countTick();
    /// Once a second after the road first showed: the convoys wander, the news is polled, the own convoy's time.
    void roadTick();

    EscortTreasureLayer* road() const { return road_; }
    engine::MenuItem* button(Tag tag) const { return buttons_[tag]; }
    /// The frame of cart kind 1 to 5.
    engine::MenuItem* cartFrame(int kind) const { return frames_[kind - 1]; }
    engine::Label* windowLine() const { return windowLine_; }
    engine::Label* robberyLine() const { return robberyLine_; }
    engine::Label* refreshNote() const { return refreshNote_; }
    int time() const { return time_; }
    int remaining() const { return remaining_; }
    int freeRefreshes() const { return freeRefreshes_; }
    const std::string& myType() const { return myType_; }

protected:
    void requestFailed(const FailedRequest& failure) override;
    void willClose() override;

private:
    void onInfo(JsonReader& answer);
    void onRefresh(JsonReader& answer);
    void onStart(JsonReader& answer);
    void onRobInfo(JsonReader& answer);
    void onRob(JsonReader& answer);
    void onFinish(JsonReader& answer);
    /// The buttons as the convoy's state shows them.
    void applyButtons(bool afterInfo);
    /// Only the frame of the player's kind is lit.
    void showKind();
    void showFreeRefreshes();
    /// The two windows' countdowns, as far as the ticks since the state answer have brought them.
    void showWindows();
    /// The road shown or hidden, and the screen's buttons beneath it let alone while it shows.
    void showRoad(bool shown);

    EscortTreasureLayer* road_ = nullptr;
    /// The buttons and the cart frames.
    engine::Menu* buttonsMenu_ = nullptr;
    engine::MenuItem* buttons_[4] = {};
    engine::MenuItem* frames_[5] = {};
    engine::Label* windowLine_ = nullptr;
    engine::Label* robberyLine_ = nullptr;
    engine::Label* refreshNote_ = nullptr;

    int time_ = 0;
    int remaining_ = 0;
    int freeRefreshes_ = 0;
    int robNum_ = 0;
    int robbedNum_ = 0;
    int updateTime_ = 0;
    int protectTime_ = 0;
    std::int64_t deadStart_ = 0;
    std::int64_t deadCut_ = 0;
    /// Count ticks since the state answer that set the two windows.
    std::int64_t ticksSinceInfo_ = 0;
    /// The player's cart kind, "1" to "5"; empty until the server tells it.
    std::string myType_;
    /// Count ticks since the screen opened; the road polls the news every 120 of them.
    int timer_ = 0;
    /// The count at which the news was last asked for.
    int newsAskedAt_ = -1;
};

}  // namespace rpg
