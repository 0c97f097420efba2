#pragma once

// The whole face of the tower: the stage with its boss and the attack button on the left, and on the right the
// floors with their reward boxes or the shop of tower skills, with the player's iron at the top. The layer sends the
// tower's requests; its screen hands the answers back.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/ConfigTable.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/TableView.h"

namespace engine {
class Label;
class MenuItem;
class Sprite;
}  // namespace engine

namespace rpg {

class JsonReader;

class TowerLayer final : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    /// The tab buttons' tags.
    static constexpr int kFloorsTab = 1;
    static constexpr int kShopTab = 2;

    static engine::Ref<TowerLayer> create();
    bool init();

    /// The tower's state: stage, boss, attempts, the floor reached, the boxes, the iron and the skills owned. Read
    /// whole first: a member of the wrong kind fails `answer` and changes nothing.
    void initData(JsonReader& answer);
    /// A purchase of `skillId`, the skill its request named.
    void buyinitData(JsonReader& answer, std::string_view skillId);
    /// A box collected: its reward.
    void receiveinitData(JsonReader& answer);
    /// A box whose request came to nothing can be tried again.
    void giveBoxBack(int box);
    /// From a battle's answer until the screen is entered again, attack does nothing, so that no attempt is spent
    /// unseen while the battle opens.
    void holdAttack(bool held) { attackHeld_ = held; }

    /// Redraws the shop page.
    void updateItems();
    /// Shows the skill in the detail area; the buy button buys it.
    void setTarget(const Row& row);

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    void menuSelectCallback(engine::Node* item);
    void menuPkCallback(engine::Node* button);
    void coldCallback(engine::Node* button);
    void menuGetCallback(engine::Node* button);
    void menuBuyCallback();
    void menuLeftCallback();
    void menuRightCallback();
    /// Picks a skill icon of the shop page.
    void touchesEnded(const std::vector<engine::Touch>& touches) override;

    int page() const { return page_; }
    int pageCount() const { return pageCount_; }
    int maxFloor() const { return maxFloor_; }
    const std::array<int, 9>& boxStates() const { return boxStates_; }
    const std::vector<Row>& shopSkills() const { return shopSkills_; }
    /// The id of the skill shown in the detail area; empty when none is.
    std::string selectedSkill() const { return selected_ ? selected_.text("id") : std::string(); }

    engine::Label* titleLabel() const { return titleLabel_; }
    engine::Label* ironLabel() const { return ironLabel_; }
    engine::Label* attemptsLabel() const { return attemptsLabel_; }
    engine::Label* pageLabel() const { return pageLabel_; }
    engine::Label* powerLabel() const { return powerLabel_; }
    engine::Node* bossLayer() const { return bossLayer_; }
    engine::Node* skillIcons() const { return skillIcons_; }
    engine::Node* skillDetail() const { return skillDetail_; }
    engine::Node* floorsPanel() const { return floorsPanel_; }
    engine::Node* shopPanel() const { return shopPanel_; }
    engine::Sprite* selectMarker() const { return selectMarker_; }
    engine::MenuItem* attackButton() const { return attackItem_; }
    engine::MenuItem* shopTab() const { return shopTab_; }
    engine::MenuItem* prevItem() const { return prevItem_; }
    engine::MenuItem* nextItem() const { return nextItem_; }
    engine::MenuItem* buyButton() const { return buyItem_; }
    engine::TableView* tableView() const { return tableView_; }

private:
    bool buildTower();
    bool buildFloors();
    bool buildShop();
    void showStage(const std::string& towerId, int stage);
    /// Puts the skill rows on sale that the owned ids leave, and redraws the shop from the kept page.
    void fillShop(const std::vector<std::string>& owned);
    void clearTarget();
    void refreshArrows();
    void showIron(int iron);

    int page_ = 0;
    int pageCount_ = 0;
    int maxFloor_ = 0;
    /// Index = floor − 1; 0 or below: not collected.
    std::array<int, 9> boxStates_{};
    Row selected_;
    std::vector<Row> shopSkills_;
    bool attackHeld_ = false;

    engine::Label* pageLabel_ = nullptr;
    engine::Label* attemptsLabel_ = nullptr;
    engine::Label* powerLabel_ = nullptr;
    engine::Label* ironLabel_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Sprite* selectMarker_ = nullptr;
    engine::Node* towerPanel_ = nullptr;
    engine::Node* floorsPanel_ = nullptr;
    engine::Node* shopPanel_ = nullptr;
    engine::Node* skillIcons_ = nullptr;
    engine::Node* skillDetail_ = nullptr;
    engine::Node* bossLayer_ = nullptr;
    engine::MenuItem* floorsTab_ = nullptr;
    engine::MenuItem* shopTab_ = nullptr;
    engine::MenuItem* prevItem_ = nullptr;
    engine::MenuItem* nextItem_ = nullptr;
    engine::MenuItem* buyItem_ = nullptr;
    engine::MenuItem* attackItem_ = nullptr;
    engine::TableView* tableView_ = nullptr;
};

}  // namespace rpg
