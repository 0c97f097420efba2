#pragma once

// The tour: five places, each a board of eight face-down cards and a treasure. A flip that the server allows shows
// the card's reward and opens its right and lower neighbours; once a tour has gone far enough the cards close and
// the treasure opens, and taking it ends the tour with a box that shows its reward. Places beyond the first need
// tours left, which a VIP can buy.

#include <array>
#include <string>

#include "side/TourRules.h"
#include "ui/PopupScreen.h"

namespace engine {
class Label;
class MenuItem;
class MenuItemImage;
class Node;
class Sprite;
}  // namespace engine

namespace rpg {

class TourPopupScene final : public PopupScreen {
public:
    static engine::Ref<TourPopupScene> create();
    bool init();
    void onEnter() override;

    /// Shows place 1 to 5 as the server last told it.
    void chooseItem(int index);
    /// The tours left of places 2 to 5, and which place buttons may be pressed.
    void updateItems();

    /// The shown place's id, 200 to 204; 0 before any is shown.
    int currentMid() const { return currentMid_; }
    const tour::Place& place(int index) const { return places_[static_cast<std::size_t>(index - 1)]; }
    engine::MenuItem* placeButton(int index) const { return placeItems_[static_cast<std::size_t>(index - 1)]; }
    /// Places 2 to 5.
    engine::MenuItem* buyButton(int index) const { return buyItems_[static_cast<std::size_t>(index - 2)]; }
    engine::Label* countLabel(int index) const { return countLabels_[static_cast<std::size_t>(index - 2)]; }
    /// Cards 1 to 8 and the treasure, 9, of the shown place; null before one is shown.
    engine::MenuItem* boardButton(int tag) const;
    engine::Node* rewardLayer() const { return rewardLayer_; }
    engine::Node* labelLayer() const { return labelLayer_; }
    engine::Sprite* placeMark() const { return placeMark_; }

private:
    void askList();
    void menuExitCallback();
    void menuFlipCallback(int tag);
    void menuBuyCountCallback(int index);
    void drawRewardList(const tour::Place& shown);
    void drawBoard(const tour::Place& shown);
    void playTreasure(const std::string& dropId);
    void sendRareItemLine(const std::string& itemId);

    void onTourInfo(JsonReader& answer);
    void onBuy(JsonReader& answer);
    void onFlip(JsonReader& answer);
    void requestFailed(const FailedRequest& failure) override;

    std::array<tour::Place, tour::kPlaces> places_{};
    int currentMid_ = 0;
    bool loaded_ = false;
    std::array<engine::MenuItem*, tour::kPlaces> placeItems_{};
    std::array<engine::MenuItem*, tour::kPlaces - 1> buyItems_{};
    std::array<engine::Label*, tour::kPlaces - 1> countLabels_{};
    engine::Node* boardLayer_ = nullptr;
    engine::Node* rewardLayer_ = nullptr;
    engine::Node* labelLayer_ = nullptr;
    engine::Node* cardMenu_ = nullptr;
    engine::Sprite* placeMark_ = nullptr;
};

}  // namespace rpg
