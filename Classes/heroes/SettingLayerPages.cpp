// The equipment and skill pages of the hero screen's layer: the selected hero's slots, the bag beside them, the
// details of the chosen entry, and the improve panel that takes the bag's place.

#include "core/DataManager.h"
#include "core/VMatter.h"
#include "core/VSkill.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/Sprite.h"
#include "heroes/HeroRules.h"
#include "heroes/SettingLayer.h"
#include "heroes/SettingLayerLayout.h"
#include "ui/GuideGate.h"

namespace rpg {

using namespace heroes;

namespace {

// The two overloads let drawBagPage call iconPath for either entry type.
std::string iconPath(const VMatter& item) {
    return "matter/" + item.getIconId() + ".png";
}

std::string iconPath(const VSkill& skill) {
    return "skill/" + skill.getIcon() + ".png";
}

// The id becomes the node's name, which touchesBegan uses to find the entry in the roster. The
// centred anchor makes the position the point pickedIcon measures from. Null if the picture cannot
// be created, and callers then leave the entry out.
engine::Ref<engine::Sprite> makeIcon(const std::string& path, engine::Point centre, const std::string& id) {
    auto icon = engine::Sprite::createWithFile(dataManager().findResPath(path));
    if (!icon) return nullptr;
    icon->setAnchorPoint({0.5f, 0.5f});
    icon->setPosition(centre);
    icon->setName(id);
    return icon;
}

// With `centred`, `at` is the middle of the text's lower edge.
void addText(engine::Node& panel, const std::string& text, float size, engine::Point at, engine::Color3 colour,
             bool centred = false) {
    auto label = makeLabel(text, size, at, colour);
    if (!label) return;
    if (centred) label->setAnchorPoint({0.5f, 0});
    panel.addChild(std::move(label));
}

/// The icon and the two title lines that both kinds of detail begin with.
void addTitle(engine::Node& panel, const std::string& icon, const std::string& level, const std::string& name) {
    // A missing picture costs just the icon; both title lines are still written.
    if (auto picture = engine::Sprite::createWithFile(dataManager().findResPath(icon))) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(kDetailIconAt);
        panel.addChild(std::move(picture));
    }
    addText(panel, "Lv " + level, kDetailTitleSize, kDetailLevelAt, kDetailLevelColour, true);
    addText(panel, name, kDetailTitleSize, kDetailNameAt, engine::kBlack, true);
}

}  // namespace

// The tabs double as the page state: the button of the open page is the disabled one. Enabling or
// disabling buttons_.tools elsewhere would therefore switch pages.
bool SettingLayer::onEquipmentPage() const {
    return !buttons_.tools->isEnabled();
}

// Worn items and bag icons share one container, so both are rebuilt together. Worn items are drawn
// on either page, bag items on the equipment page alone.
void SettingLayer::updateMatters() {
    matterIcons_->removeAllChildren();
    if (!roster_) return;
    for (VMatter* item : roster_->wornBy(selectedId_)) {
        const int slot = positionOf(item->getPosition());
        // With no hero selected no slot is filled, whatever wornBy returns for an empty id.
        if (slot > kEquipmentSlots || selectedId_.empty()) continue;
        if (auto icon = makeIcon(iconPath(*item), equipmentSlot(slot), item->getID()))
            matterIcons_->addChild(std::move(icon));
    }
    // Highlight, detail panel and arrow buttons are shared by both pages, so only the open page
    // may draw its bag; otherwise the hidden page would overwrite them.
    if (onEquipmentPage()) drawBagPage(roster_->bagMatters(), *matterIcons_);
}

// The same scheme as updateMatters, with the bag drawn while the skill page is open. On the
// equipment page this clears the bag's skills and leaves the held ones.
void SettingLayer::updateSkills() {
    skillIcons_->removeAllChildren();
    if (!roster_) return;
    for (VSkill* skill : roster_->heldBy(selectedId_)) {
        const int slot = positionOf(skill->getPosition());
        if (slot > kSkillSlots || selectedId_.empty()) continue;
        if (auto icon = makeIcon(iconPath(*skill), skillSlot(slot), skill->getID()))
            skillIcons_->addChild(std::move(icon));
    }
    if (!onEquipmentPage()) drawBagPage(roster_->bagSkills(), *skillIcons_);
}

template <class T>
void SettingLayer::drawBagPage(const std::vector<T*>& bag, engine::Node& icons) {
    // Pages count from 0: page 0 starts at entry 0, and page 2 at entry 2 * kBagPerPage.
    const std::size_t first = static_cast<std::size_t>(bagPage_) * kBagPerPage;
    for (int i = 0; i < kBagPerPage && first + static_cast<std::size_t>(i) < bag.size(); ++i) {
        const T& entry = *bag[first + static_cast<std::size_t>(i)];
        if (auto icon = makeIcon(iconPath(entry), bagCell(i), entry.getID())) {
            // A redraw may happen while the improve panel covers the bag. The icons are then
            // created hidden, and setBag(true) shows them later.
            icon->setVisible(bagCells_->isVisible());
            icons.addChild(std::move(icon));
        }
    }
    if (bag.empty()) {
        highlight_->setPosition(kHighlightAway);
    } else {
        highlight_->setPosition(kHighlightAt);
        // Decided at compile time, because setMatter and setSkill each accept just one of the
        // entry types.
        if constexpr (std::is_same_v<T, VMatter>) {
            // If the bag has shrunk, the page can start beyond its end. The loop above then draws
            // nothing, and this test prevents an index out of range.
            if (first < bag.size()) setMatter(*bag[first]);
        } else {
            if (first < bag.size()) setSkill(*bag[first]);
        }
    }
    buttons_.bagLeft->setEnabled(bagPage_ > 0);
    // Uses the same rule as menuDnRightCallback, so the arrow is enabled exactly when a tap would
    // turn the page.
    buttons_.bagRight->setEnabled(hasNextPage(bagPage_, bag.size(), kBagPerPage));
}

void SettingLayer::setMatter(const VMatter& item) {
    const DataManager& data = dataManager();
    detailPanel_->removeAllChildren();
    addTitle(*detailPanel_, iconPath(item), item.getDuan(), item.getName());

    struct Value {
        int text;
        int base;
        int bonus;
    };
    const Value values[] = {
        {kAttackText, item.getBaseAttack(), item.getAddAttack()},
        {kDefenseText, item.getBaseDefense(), item.getAddDefense()},
        {kHpText, item.getBaseHp(), item.getAddHp()},
    };
    float y = kValueLineTop;
    for (const Value& value : values) {
        // A value without a base is left out, even if it has a bonus. y moves on only after a
        // printed line, so no gap appears: with no attack, defense stands at 240 and hp at 217.
        if (value.base <= 0) continue;
        // Base and bonus are shown as one sum, so 120 and 15 give "+135". Adding in 64 bits keeps
        // two large ints from overflowing.
        const std::string line = data.text(value.text) + " +" + std::to_string(std::int64_t{value.base} + value.bonus);
        addText(*detailPanel_, line, kValueLineSize, {kValueLineX, y}, engine::kBlack);
        y -= kValueLineStep;
    }

    if (playerLevel() < kStonesFromLevel) return;
    const std::string stones[] = {item.getStone1(), item.getStone2(), item.getStone3()};
    for (std::size_t k = 0; k < std::size(stones); ++k) {
        // An empty stone slot is skipped but keeps its height, unlike the value lines above: with
        // the first slot empty, the second stone still stands at y 150.
        if (positionOf(stones[k]) <= 0) continue;
        const Row stone = data.getConfig(Table::Stone, stones[k]);
        const engine::Point at{kStoneX, kStoneYs[k]};
        if (auto back = makePicture("npc_itembg.png", at)) {
            back->setScale(kStoneBackScale);
            detailPanel_->addChild(std::move(back));
        }
        if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + stone.text("icon") + ".png"))) {
            icon->setAnchorPoint({0, 0});
            icon->setPosition(at);
            icon->setScale(kStoneIconScale);
            detailPanel_->addChild(std::move(icon));
        }
        // Name and level go 10 above the stone's y and the effect 10 below, so the stone at 150
        // has its lines at 160 and 140.
        addText(*detailPanel_, stone.text("name") + " Lv" + stone.text("level"), kStoneTextSize,
                {kStoneTextX, at.y + 10}, kDetailTextColour);
        addText(*detailPanel_, stone.text("effect"), kStoneTextSize, {kStoneTextX, at.y - 10}, kDetailTextColour);
    }
}

// Replaces whatever the panel showed, an item's details included, since both kinds are drawn into
// detailPanel_.
void SettingLayer::setSkill(const VSkill& skill) {
    const DataManager& data = dataManager();
    detailPanel_->removeAllChildren();
    addTitle(*detailPanel_, iconPath(skill), skill.getLevel(), skill.getName());
    addText(*detailPanel_, data.text(kTypeCaption), kDetailTitleSize, kSkillTypeCaptionAt, kDetailTextColour);
    if (auto type = makePicture("icon_type_" + skill.getType() + ".png", kSkillTypeAt)) {
        type->setScale(kSkillTypeScale);
        detailPanel_->addChild(std::move(type));
    }
    addText(*detailPanel_, data.text(kPowerText), kDetailTitleSize, kSkillPowerCaptionAt, kDetailTextColour);
    addText(*detailPanel_, skill.getWeili(), kSkillPowerSize, kSkillPowerAt, kDetailValueColour);
    // The gas lines need a cost of at least 1 and a kind other than kNoGasKind; otherwise the
    // panel ends with the power.
    if (positionOf(skill.getGas()) >= 1 && skill.getKind() != kNoGasKind) {
        addText(*detailPanel_, data.text(kGasText), kDetailTitleSize, kGasCaptionAt, kDetailTextColour);
        addText(*detailPanel_, skill.getGas(), kDetailTitleSize, kGasAt, kDetailValueColour);
        addText(*detailPanel_, data.text(kGasUnitText), kDetailTitleSize, kGasUnitAt, kDetailTextColour);
    }
}

// Swaps the bag and the improve panel, so that one of them is visible at a time. The casts give
// the differing widget pointers one common type, which the braced list needs.
void SettingLayer::setBag(bool show) {
    for (engine::Node* part : {static_cast<engine::Node*>(bagCells_), static_cast<engine::Node*>(buttons_.bagLeft),
                               static_cast<engine::Node*>(buttons_.bagRight),
                               static_cast<engine::Node*>(buttons_.skill), static_cast<engine::Node*>(buttons_.tools),
                               static_cast<engine::Node*>(highlight_), detailPanel_, bagFrames_}) {
        part->setVisible(show);
    }
    improvePanel_->setVisible(!show);
    // A slide still running would carry the panel on from its reset position, so it is stopped
    // first. Each opening then starts at x 1024 and ends at 628.
    improvePanel_->stopAllActions();
    improvePanel_->setPosition(kImproveAway);
    if (!show) improvePanel_->runAction(engine::MoveTo::create(kImproveSeconds, kImproveShown));

    // Just the open page has bag icons. Those right of x 600 follow the bag, while worn items and
    // held skills to the left stay visible.
    engine::Node* icons = onEquipmentPage() ? matterIcons_ : skillIcons_;
    for (const auto& icon : icons->getChildren())
        if (icon->getPositionX() > kBagFromX) icon->setVisible(show);
}

void SettingLayer::menuToolsCallback() {
    if (!ready_ || !passGuideGate({})) return;
    // Both tabs are set before the updates, which ask onEquipmentPage whose bag to draw.
    buttons_.tools->setEnabled(false);
    buttons_.skill->setEnabled(true);
    // bagPage_ is shared by both bags, so a page reached in one must not carry over to the other.
    bagPage_ = 0;
    updateMatters();
    // Also needed although this page shows matters: it removes the skill icons left over from the
    // other bag.
    updateSkills();
}

// The gate is asked before ready_ is tested, so it runs for a tap made while the layer is not
// ready.
void SettingLayer::menuSkillCallback() {
    if (!passGuideGate({kSkillTabStep}) || !ready_) return;
    buttons_.tools->setEnabled(true);
    buttons_.skill->setEnabled(false);
    bagPage_ = 0;
    updateSkills();
    updateMatters();
}

// Only the open page is redrawn, because the other one has no bag icons to change.
void SettingLayer::menuDnLeftCallback() {
    if (!ready_ || !passGuideGate({}) || bagPage_ <= 0) return;
    --bagPage_;
    if (onEquipmentPage()) {
        updateMatters();
    } else {
        updateSkills();
    }
}

void SettingLayer::menuDnRightCallback() {
    if (!ready_ || !passGuideGate({})) return;
    // Counted afresh at each tap, so the limit follows the bag's present size and not the state
    // the button had at the last redraw.
    const std::size_t count = onEquipmentPage() ? roster_->bagMatters().size() : roster_->bagSkills().size();
    if (!hasNextPage(bagPage_, count, kBagPerPage)) return;
    ++bagPage_;
    if (onEquipmentPage()) {
        updateMatters();
    } else {
        updateSkills();
    }
}

// Opens the improve panel in the bag's place. A touch on a hero icon brings the bag back, through
// touchesBegan.
void SettingLayer::menuBetterCallback() {
    if (!passGuideGate({kImproveStep})) return;
    setBag(false);
}

}  // namespace rpg
