#pragma once

// The list face of the branch-quest screen: a page of up to five quests by level band, the chosen quest's reward
// and the price of its next run, a single run to walk on the map, or several runs booked at once as a timed job with
// their total price and duration. The layer sends its requests; the screen hands back what their answers say.

#include <string>
#include <string_view>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class MenuItem;
class NineSlice;
class Sprite;
}  // namespace engine

namespace rpg {

class BranchMenuLayer final : public engine::Layer {
public:
    static engine::Ref<BranchMenuLayer> create();
    bool init();

    /// The runs done so far, as the server counts them; the price shown is that of the next.
    void setCount(std::string_view number);
    /// `runs` runs in the count panel: their price, their duration, and whether one fewer is allowed.
    void setNumber(int runs);
    /// The list value: page = mid / 10000, progress = mid % 100. Rebuilds the page and chooses its last quest.
    void setData(std::string_view mid);
    /// Makes the quest the chosen one, back in the single-run state.
    void setChoose(int questId);

    void menuChooseCallback(engine::Node* item);
    void menuLeftCallback();
    void menuRightCallback();
    void menuPkCallback();
    void menuMoreCallback();
    void menuAddCallback();
    void menuReduceCallback();
    void menuSureCallback();
    void menuCancelCallback();
    /// The back key asks whether to leave the game.
    void keyBackClicked() override;

    int chosenQuest() const { return chosenQuest_; }
    int runs() const { return runs_; }
    engine::Label* priceLabel() const { return priceLabel_; }
    engine::Label* timeLabel() const { return timeLabel_; }
    engine::Label* countLabel() const { return countLabel_; }
    engine::Node* questLayer() const { return questLayer_; }
    engine::Node* rewardLayer() const { return rewardLayer_; }
    engine::Node* countPanel() const { return countPanel_; }
    engine::Sprite* marker() const { return marker_; }
    engine::NineSlice* frame() const { return frame_; }
    engine::MenuItem* leftItem() const { return leftItem_; }
    engine::MenuItem* rightItem() const { return rightItem_; }
    engine::MenuItem* attackItem() const { return attackItem_; }
    engine::MenuItem* moreItem() const { return moreItem_; }
    engine::MenuItem* reduceItem() const { return reduceItem_; }
    engine::MenuItem* addItem() const { return addItem_; }
    engine::MenuItem* sureItem() const { return sureItem_; }

private:
    bool buildPanel();
    /// The single-run state: what `setChoose` and cancel share.
    void showSingleRun(engine::Size frameSize);
    void showPrice();
    void showReward(int questId);

    int mid_ = 0;
    engine::MenuItem* chosenItem_ = nullptr;
    engine::MenuItem* leftItem_ = nullptr;
    engine::MenuItem* rightItem_ = nullptr;
    engine::MenuItem* attackItem_ = nullptr;
    engine::MenuItem* moreItem_ = nullptr;
    engine::MenuItem* reduceItem_ = nullptr;
    engine::MenuItem* addItem_ = nullptr;
    engine::MenuItem* sureItem_ = nullptr;
    engine::NineSlice* frame_ = nullptr;
    engine::Sprite* marker_ = nullptr;
    engine::Node* questLayer_ = nullptr;
    engine::Node* rewardLayer_ = nullptr;
    engine::Node* countPanel_ = nullptr;
    engine::Label* priceLabel_ = nullptr;
    engine::Label* timeLabel_ = nullptr;
    engine::Label* countLabel_ = nullptr;
    int runs_ = 0;
    int runsDone_ = 0;
    /// 0 until a list value has come: the run buttons then send nothing.
    int chosenQuest_ = 0;
};

}  // namespace rpg
