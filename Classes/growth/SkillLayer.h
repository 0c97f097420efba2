#pragma once

// The skill upgrade screen's grid and panel: every skill the player owns, eight a page, and the chosen one with its
// icon, level, power, the progress ring and the cost of a press, under the button that upgrades it.

#include <memory>
#include <string>
#include <vector>

#include "core/VSkill.h"
#include "core/VUser.h"
#include "engine/scene/Scene.h"
#include "ui/Pager.h"

namespace engine {
class Label;
class MenuItem;
class MenuItemImage;
class Sprite;
}  // namespace engine

namespace rpg {

class BagGrid;
class ProgressRing;

class SkillLayer : public engine::Layer {
public:
    /// What the upgrade button asks of the scene: to send the upgrade of the skill with this id.
    using Upgrade = std::function<void(const std::string& skillId)>;

    static engine::Ref<SkillLayer> create(Upgrade upgrade);
    bool init(Upgrade upgrade);

    /// Takes in a list answer in place of the one before: names each skill's holder, chooses the first skill and
    /// draws the first page.
    void initDatas(const std::vector<std::unique_ptr<VUser>>& heros, std::vector<std::unique_ptr<VSkill>> skills);
    /// The upgrade answer for the skill `skillId`: its model after the press and its progress. A skill that is no
    /// longer listed changes nothing.
    void updateSkill(const std::string& skillId, const std::string& mid, const std::string& process);

    void menuLeftCallback();
    void menuRightCallback();
    void menuDoCallback();
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    bool loaded() const { return loaded_; }
    const VSkill* target() const { return target_; }
    const std::vector<std::unique_ptr<VSkill>>& skills() const { return skills_; }
    const Pager& pager() const { return pager_; }
    BagGrid* grid() const { return grid_; }
    ProgressRing* ring() const { return ring_; }
    engine::MenuItemImage* upgradeButton() const { return upgrade_; }
    engine::MenuItemImage* leftArrow() const { return left_; }
    engine::MenuItemImage* rightArrow() const { return right_; }
    engine::Label* nameLabel() const { return name_; }
    engine::Label* levelLabel() const { return level_; }
    engine::Label* powerLabel() const { return power_; }
    engine::Label* costLabel() const { return cost_; }
    engine::Label* pageLabel() const { return pageLabel_; }

private:
    void buildPanel();
    void buildLabels();
    void updateItems();
    void setTarget(VSkill* skill);

    Upgrade sendUpgrade_;
    std::vector<std::unique_ptr<VSkill>> skills_;
    VSkill* target_ = nullptr;
    Pager pager_{8};
    bool loaded_ = false;

    BagGrid* grid_ = nullptr;
    ProgressRing* ring_ = nullptr;
    engine::Node* iconLayer_ = nullptr;
    engine::MenuItemImage* left_ = nullptr;
    engine::MenuItemImage* right_ = nullptr;
    engine::MenuItemImage* upgrade_ = nullptr;
    engine::Label* name_ = nullptr;
    engine::Label* level_ = nullptr;
    engine::Label* power_ = nullptr;
    engine::Label* cost_ = nullptr;
    engine::Label* pageLabel_ = nullptr;
};

}  // namespace rpg
