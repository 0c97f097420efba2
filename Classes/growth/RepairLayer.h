#pragma once

// The refine screen's grid and panel: the player's equipment on two tabs, worn and in the bag, eight a page, and the
// chosen item with its stage in stars, its stats with the refine bonus, the price of the next refine and the
// progress ring, under the button that refines it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/VMatter.h"
#include "core/VUser.h"
#include "engine/scene/Scene.h"
#include "ui/Pager.h"
#include "ui/TabGroup.h"

namespace engine {
class Label;
class MenuItemImage;
}  // namespace engine

namespace rpg {

class BagGrid;
class ProgressRing;

class RepairLayer : public engine::Layer {
public:
    /// What the refine button asks of the scene: to send the refine of the item with this id.
    using Refine = std::function<void(const std::string& itemId)>;

    enum Tab : std::size_t { InUse = 0, NotInUse = 1 };

    static engine::Ref<RepairLayer> create(Refine refine);
    bool init(Refine refine);

    /// Takes in a list answer in place of the one before: keeps the weapons, armour and helmets, names their wearers,
    /// puts the worn ones first and shows the in-use tab.
    void initDatas(const std::vector<std::unique_ptr<VUser>>& heros, std::vector<std::unique_ptr<VMatter>> matters);
    /// The refine answer for the item `itemId`: its new refine row. An item no longer listed changes nothing.
    void updateMatter(const std::string& itemId, const std::string& refineId);

    void menuUseCallback();
    void menuNouseCallback();
    void menuLeftCallback();
    void menuRightCallback();
    void menuRepairCallback();
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    bool loaded() const { return loaded_; }
    const VMatter* target() const { return target_; }
    const std::vector<std::unique_ptr<VMatter>>& matters() const { return matters_; }
    /// The items of the shown tab, in order.
    const std::vector<VMatter*>& shownItems() const { return tabItems_; }
    const Pager& pager() const { return pager_; }
    std::size_t activeTab() const { return tabs_.active(); }
    BagGrid* grid() const { return grid_; }
    ProgressRing* ring() const { return ring_; }
    engine::Node* detail() const { return detail_; }
    engine::MenuItemImage* refineButton() const { return refine_; }
    engine::MenuItemImage* leftArrow() const { return left_; }
    engine::MenuItemImage* rightArrow() const { return right_; }
    engine::MenuItemImage* inUseTab() const { return inUse_; }
    engine::MenuItemImage* notInUseTab() const { return notInUse_; }
    engine::Label* nameLabel() const { return name_; }
    engine::Label* priceLabel() const { return price_; }
    engine::Label* pageLabel() const { return pageLabel_; }

private:
    void buildMenu();
    void showTab(Tab tab);
    void updateItems();
    void setTarget(VMatter* item);
    void drawStars(const VMatter& item);
    void drawStats(const VMatter& item);

    Refine sendRefine_;
    std::vector<std::unique_ptr<VMatter>> matters_;
    std::vector<VMatter*> tabItems_;
    VMatter* target_ = nullptr;
    Pager pager_{8};
    TabGroup tabs_;
    bool loaded_ = false;

    BagGrid* grid_ = nullptr;
    ProgressRing* ring_ = nullptr;
    engine::Node* detail_ = nullptr;
    engine::MenuItemImage* left_ = nullptr;
    engine::MenuItemImage* right_ = nullptr;
    engine::MenuItemImage* refine_ = nullptr;
    engine::MenuItemImage* inUse_ = nullptr;
    engine::MenuItemImage* notInUse_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* price_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
};

}  // namespace rpg
