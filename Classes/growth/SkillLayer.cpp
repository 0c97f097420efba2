/*
 * Draws the grid of skills and the panel of the chosen one, and turns a press of the upgrade
 * button into a call of the callback given at creation. initDatas takes ownership of the list; the
 * pager then decides which of its entries updateItems draws, and a touch on a cell goes through
 * setTarget to the panel. An upgrade's answer comes back through updateSkill, which redraws the
 * panel if that skill is still the chosen one. Until initDatas has run, loaded_ holds back the
 * arrows and the upgrade.
 */
#include "growth/SkillLayer.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "growth/BagGrid.h"
#include "growth/GrowthRules.h"
#include "growth/GrowthWidgets.h"
#include "ui/DialogViewLayer.h"
#include "ui/Fireworks.h"
#include "ui/GuideGate.h"
#include "ui/ProgressRing.h"

namespace rpg {

namespace {

constexpr engine::Size kPanelSize{395, 436};
constexpr engine::Point kPanelAt{801, 304};
constexpr engine::Point kLeftArrowAt{472, 82};
constexpr engine::Point kRightArrowAt{512, 82};
constexpr engine::Point kUpgradeAt{724, 110};
constexpr RingLayout kRing{{815, 310}, {815, 313}, {822, 388}, {822, 313}};
constexpr engine::Point kIconLayerAt{802, 268};
constexpr engine::Point kIconAt{-174, 158};
constexpr engine::Point kBadgeAt{-10, 190};
constexpr float kBadgeScale = 0.8F;
constexpr engine::Point kIconFrameAt{623, 423};
constexpr engine::Point kFireworksAt{810, 290};

constexpr float kTextSize = 30;
constexpr engine::Point kNameAt{720, 480};
constexpr engine::Point kLevelAt{900, 480};
constexpr engine::Point kPageAt{470, 100};
constexpr engine::Point kPowerCaptionAt{720, 420};
constexpr engine::Point kPowerAt{840, 410};
constexpr float kPowerSize = 70;
constexpr engine::Color3 kPowerColour{255, 228, 0};
constexpr engine::Point kCostAt{795, 176};
constexpr float kCostSize = 28;

/// The upgrade button may be pressed again this long after a press, whatever the answer.
constexpr float kColdSeconds = 0.3F;

// Text ids.
constexpr int kLevelWord = 40058;
constexpr int kPowerCaption = 40059;
constexpr int kCostCaption = 40030;

// Tutorial steps.
constexpr int kUpgradeStep = 700066;
constexpr int kUpgradeAgainStep = 700067;

}  // namespace

engine::Ref<SkillLayer> SkillLayer::create(Upgrade upgrade) {
    return engine::makeNode<SkillLayer>(std::move(upgrade));
}

// Fails only when the grid cannot be made, because later code uses grid_ without a test. The
// labels, the ring and the upgrade button may stay null, and each use of them tests for that.
bool SkillLayer::init(Upgrade upgrade) {
    sendUpgrade_ = std::move(upgrade);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    buildPanel();
    auto grid = BagGrid::create();
    if (!grid) return false;
    grid_ = grid.get();
    addChild(std::move(grid));
    auto icons = engine::Node::create();
    icons->setPosition(kIconLayerAt);
    iconLayer_ = icons.get();
    addChild(std::move(icons));
    buildLabels();
    if (auto frame = makePicture("bagitem_bg_select.png", kIconFrameAt)) addChild(std::move(frame));
    // Gives the arrows their state before a list has come; later updateItems does it with each
    // page it draws.
    pager_.applyTo(left_, right_);
    return true;
}

void SkillLayer::buildPanel() {
    if (auto panel = makePanel("grid_china.png", kPanelSize, kPanelAt)) addChild(std::move(panel));

    auto upgrade = makeButton("btn_step_skill_normal.png", "btn_step_skill_over.png", kUpgradeAt,
                              [this](engine::Node*) { menuDoCallback(); });
    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    const PageArrows arrows = addPageArrows(
        *menu, kLeftArrowAt, kRightArrowAt, [this] { menuLeftCallback(); }, [this] { menuRightCallback(); });
    left_ = arrows.back;
    right_ = arrows.forward;
    if (upgrade) {
        // Hidden until initDatas brings at least one skill, so there is a target before the button
        // can be seen.
        upgrade->setVisible(false);
        upgrade_ = upgrade.get();
        menu->addChild(std::move(upgrade));
    }
    addChild(std::move(menu));

    if (auto ring = ProgressRing::create(kRing)) {
        ring_ = ring.get();
        addChild(std::move(ring));
    }
}

void SkillLayer::buildLabels() {
    name_ = addLabel(*this, "", kTextSize, kNameAt);
    level_ = addLabel(*this, "", kTextSize, kLevelAt);
    pageLabel_ = addLabel(*this, "", kTextSize, kPageAt);
    addLabel(*this, dataManager().text(kPowerCaption), kTextSize, kPowerCaptionAt);
    power_ = addLabel(*this, "", kPowerSize, kPowerAt, kPowerColour);
    cost_ = addLabel(*this, "", kCostSize, kCostAt);
    // With the anchor in the middle of the bottom edge, a longer cost grows evenly to both sides
    // of x = 795.
    if (cost_ != nullptr) cost_->setAnchorPoint({0.5F, 0});
}

void SkillLayer::initDatas(const std::vector<std::unique_ptr<VUser>>& heros,
                           std::vector<std::unique_ptr<VSkill>> skills) {
    // The heroes are only borrowed for this call, so each skill is given its holder's name here. A
    // skill whose hero is not among them keeps the owner it came with.
    for (auto& skill : skills) {
        for (const auto& hero : heros)
            if (hero->getID() == skill->getHeroId()) skill->setOwner(hero->getName());
    }
    skills_ = std::move(skills);
    // The old target pointed into the list just replaced. With an empty new list it stays null,
    // and menuDoCallback stops on that.
    target_ = nullptr;
    pager_.setCount(static_cast<int>(skills_.size()));
    pager_.setPage(0);
    if (pageLabel_ != nullptr) pageLabel_->setString(pager_.label());
    // Chosen before updateItems runs, which puts the frame on the cell whose skill is target_.
    if (!skills_.empty()) setTarget(skills_.front().get());
    if (upgrade_ != nullptr) upgrade_->setVisible(!skills_.empty());
    updateItems();
    loaded_ = true;
}

void SkillLayer::updateItems() {
    grid_->clear();
    // The slot is the place on the page and the pager turns it into an index of skills_: with
    // eight a page, slot 2 of the second page is entry 10.
    for (int slot = 0; slot < pager_.shown(); ++slot) {
        const VSkill& skill = *skills_[pager_.entry(slot)];
        grid_->addCell(slot, {"skill/" + skill.getIcon() + ".png", skill.getName(), engine::kBlack,
                              holderLine(skill.getHeroId(), skill.getOwner())});
        // Compared by address. Turning the page does not change the target, so the frame shows
        // only on the page that holds it.
        if (&skill == target_) grid_->frameOn(slot);
    }
    pager_.applyTo(left_, right_);
}

// Fills the whole panel from `skill`, which must not be null and must belong to skills_. It does
// not move the grid's frame; callers see to that.
void SkillLayer::setTarget(VSkill* skill) {
    target_ = skill;
    const DataManager& data = dataManager();
    // The cost belongs to the model's table row, so it has to be read again whenever the model
    // changes.
    const Row row = data.getConfig(Table::Skill, skill->getModelId());
    if (cost_ != nullptr) cost_->setString(joinWithBlank(data.text(kCostCaption), row.text("needWuhun")));

    // Icon and badge share this layer, so one clearing removes both before the new ones are added.
    iconLayer_->removeAllChildren();
    if (auto icon = engine::Sprite::createWithFile(data.findResPath("skill/" + skill->getIcon() + ".png"))) {
        icon->setAnchorPoint({0, 0});
        icon->setPosition(kIconAt);
        iconLayer_->addChild(std::move(icon));
    }
    // The type badge comes from the hero screens' sheet; while that is not loaded the panel goes without it.
    const std::string badge = "icon_type_" + skill->getType() + ".png";
    if (engine::SpriteFrameCache::instance().spriteFrameByName(badge)) {
        if (auto sprite = makePicture(badge, kBadgeAt)) {
            sprite->setScale(kBadgeScale);
            iconLayer_->addChild(std::move(sprite));
        }
    }

    if (name_ != nullptr) name_->setString(skill->getName());
    if (level_ != nullptr)
        level_->setString(getChineseNumber(engine::toInt(skill->getLevel()), data.tables) + data.text(kLevelWord));
    if (power_ != nullptr) power_->setString(skill->getWeili());
    if (ring_ != nullptr) ring_->show(static_cast<float>(skillPercent(skill->getProcess())));
}

void SkillLayer::updateSkill(const std::string& skillId, const std::string& mid, const std::string& process) {
    // Searched by id and not taken from target_, since another skill may have been chosen between
    // the press and its answer.
    const auto found = std::ranges::find(skills_, skillId, &VSkill::getID);
    if (found == skills_.end()) return;
    VSkill& skill = **found;
    // The table data is taken in again only when the model really differs; the progress is set
    // either way.
    if (skill.getModelId() != mid) skill.setModelId(mid, dataManager().tables);
    skill.setProcess(process);
    // The grid keeps the old name and icon until its page is drawn again.
    if (&skill == target_) setTarget(target_);
}

void SkillLayer::menuLeftCallback() {
    // back() must stay last in the test: it turns the page, and the checks before it keep the page
    // still during a tutorial or before the list.
    if (dataManager().guiding || !loaded_ || !pager_.back()) return;
    if (pageLabel_ != nullptr) pageLabel_->setString(pager_.label());
    updateItems();
}

void SkillLayer::menuRightCallback() {
    if (dataManager().guiding || !loaded_ || !pager_.forward()) return;
    if (pageLabel_ != nullptr) pageLabel_->setString(pager_.label());
    updateItems();
}

void SkillLayer::menuDoCallback() {
    if (upgrade_ == nullptr || !upgrade_->isEnabled()) return;
    if (!passGuideGate({kUpgradeStep, kUpgradeAgainStep}) || !loaded_ || target_ == nullptr) return;

    // Disabled at once so that a second press within 0.3 seconds sends nothing. The timer runs on
    // the button itself and hands it to the callback, which therefore needs no capture.
    upgrade_->setEnabled(false);
    if (sendUpgrade_) sendUpgrade_(target_->getID());
    upgrade_->runAction(engine::Sequence::create(engine::Delay::create(kColdSeconds),
                                                 engine::CallFunc::create([](engine::Node* button) {
                                                     static_cast<engine::MenuItem*>(button)->setEnabled(true);
                                                 })));

    // The fireworks do not wait for the answer: they are decided from the model and progress held
    // at this moment and the progress its row adds for a press.
    const Row row = dataManager().getConfig(Table::Skill, target_->getModelId());
    if (completesLevel(row.number("addProcess"), engine::toInt(target_->getProcess())))
        playFireworks(*this, kFireworksAt);
}

void SkillLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    // Only the first touch counts. Bounding the hit by the number of cells drawn keeps a touch on
    // an empty place of a short page from reaching past the end of skills_.
    const auto slot = BagGridShape::hit(touches.front().location, grid_->cellCount());
    if (!slot) return;
    grid_->frameOn(*slot);
    setTarget(skills_[pager_.entry(*slot)].get());
}

void SkillLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
