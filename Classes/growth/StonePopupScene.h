#pragma once

// The stone workshop: stones made, three of a kind combined into one finer stone, and stones set into the sockets of
// weapons, armour and helmets or taken out. Three faces, chosen by tabs, beside a grid of the player's stones of one
// of six kinds.

#include <string>
#include <vector>

#include "growth/StoneStock.h"
#include "ui/PopupScreen.h"
#include "ui/TabGroup.h"

namespace engine {
class Label;
class MenuItemImage;
}  // namespace engine

namespace rpg {

class StoneInlayLayer;
class VMatter;

class StonePopupScene final : public PopupScreen {
public:
    enum Face : std::size_t { Make = 0, Combine = 1, Inlay = 2 };

    static engine::Ref<StonePopupScene> create();
    bool init();
    void onEnter() override;

    /// Shows the grid of a kind of stone, 1 to 6.
    void setTarget(int type);
    void showFace(Face face);

    void menuMakeCallback();
    void menuGoldCallback();
    void menuFixCallback();
    /// The gold tick box: ticked, a combine pays gold to be sure.
    void setGoldTicked(bool ticked);

    bool loaded() const { return loaded_; }
    int freeMakes() const { return freeMakes_; }
    Face face() const { return static_cast<Face>(faces_.active()); }
    const StoneStock& stones() const { return stones_; }
    const std::string& selectedMid() const { return selectedMid_; }
    const std::vector<std::string>& flyQueue() const { return flyQueue_; }
    StoneInlayLayer* inlay() const { return inlay_; }
    engine::Node* grid() const { return grid_; }
    engine::Node* previewLayer() const { return preview_; }
    engine::Node* flyLayer() const { return flyLayer_; }
    engine::MenuItemImage* combineButton() const { return combine_; }
    engine::MenuItemImage* goldTicked() const { return ticked_; }
    engine::MenuItemImage* goldUnticked() const { return unticked_; }
    engine::MenuItemImage* makeOneButton() const { return makeOne_; }
    engine::MenuItemImage* tab(Face face) const { return tabButtons_[face]; }
    engine::MenuItemImage* typeButton(int type) const { return typeButtons_[static_cast<std::size_t>(type - 1)]; }
    engine::Label* freeMakesLabel() const { return freeMakesLabel_; }
    engine::Label* priceLabel() const { return priceLabel_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;

private:
    void buildChrome();
    void buildMakeFace();
    void buildCombineFace();
    engine::Node* addFace();

    void updateItems();
    void select(const Stone& stone, engine::MenuItemImage* button);
    void setCreate(const std::string& mid);
    void redrawIfShown(int type);
    /// Flies the stones made to the grid, one after another from the last.
    void fly(std::vector<std::string> stones);
    void showFreeMakes();

    void onStoneInfo(JsonReader& answer);
    void onMade(JsonReader& answer);
    void onFix(JsonReader& answer);
    void onUpStone(JsonReader& answer);
    void onDownStone(JsonReader& answer);
    /// The item named by the request that the answer in hand answers, or null.
    VMatter* answeredItem() const;

    StoneStock stones_;
    int currentType_ = 1;
    int freeMakes_ = 0;
    bool loaded_ = false;
    std::string selectedMid_;
    std::vector<std::string> flyQueue_;
    TabGroup faces_;
    std::vector<engine::Node*> faceLayers_;
    std::vector<engine::MenuItemImage*> tabButtons_;
    std::vector<engine::MenuItemImage*> typeButtons_;
    /// The body of the request whose answer is being handled.
    std::string answering_;

    StoneInlayLayer* inlay_ = nullptr;
    engine::Node* grid_ = nullptr;
    engine::Node* flyLayer_ = nullptr;
    engine::Node* preview_ = nullptr;
    engine::Node* goldBox_ = nullptr;
    engine::MenuItemImage* combine_ = nullptr;
    engine::MenuItemImage* ticked_ = nullptr;
    engine::MenuItemImage* unticked_ = nullptr;
    engine::MenuItemImage* makeOne_ = nullptr;
    engine::Label* freeMakesLabel_ = nullptr;
    engine::Label* priceLabel_ = nullptr;
};

}  // namespace rpg
