/*
 * Shows the equipment that can be refined in a paged grid on two tabs, with a panel for the chosen
 * item, and passes refine presses to the scene through a callback. Data enters through initDatas,
 * which owns the items in matters_; updateItems then picks the active tab's items into tabItems_
 * and chooses the first of the page. Both tabItems_ and target_ are plain pointers into matters_,
 * so they must be renewed whenever that list is replaced. A refine answer comes back through
 * updateMatter, which redraws the panel if its item is still chosen. Until the first list is in,
 * loaded_ keeps the buttons from acting.
 */
#include "growth/RepairLayer.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "growth/BagGrid.h"
#include "growth/GrowthWidgets.h"
#include "ui/DialogViewLayer.h"
#include "ui/Fireworks.h"
#include "ui/GuideGate.h"
#include "ui/ProgressRing.h"

namespace rpg {

namespace {

constexpr engine::Size kPanelSize{395, 436};
constexpr engine::Point kPanelAt{801, 304};
constexpr engine::Point kLeftArrowAt{482, 82};
constexpr engine::Point kRightArrowAt{512, 82};
constexpr engine::Point kRefineAt{724, 110};
constexpr engine::Point kInUseAt{65, 86};
constexpr engine::Point kNotInUseAt{235, 86};
constexpr RingLayout kRing{{818, 310}, {818, 313}, {822, 388}, {822, 313}};
constexpr engine::Point kIconAt{628, 426};
constexpr engine::Point kIconFrameAt{623, 423};
constexpr engine::Point kFireworksAt{810, 290};

constexpr float kTextSize = 30;
constexpr engine::Point kNameAt{725, 474};
constexpr engine::Point kPageAt{470, 100};
constexpr engine::Point kPriceAt{800, 185};
constexpr float kPriceSize = 28;

/// Stars of the stages, grey for each stage there is and gold over them for each reached, 30 apart.
constexpr engine::Point kFirstStarAt{720, 450};
constexpr float kStarStep = 30;
/// No item has more stages than fit in the panel.
constexpr int kMostStars = 8;

/// The stat lines: attack, defense, health, each only where the item has a base value; 125 apart.
constexpr engine::Point kFirstStatAt{728, 420};
constexpr float kStatStep = 125;
constexpr float kStatSize = 22;

/// Only these item types are refined: weapons, armour, helmets.
constexpr int kLastRefinedType = 3;
/// A refine from this progress on completes a stage.
constexpr float kStageProgress = 99;

// Text ids.
constexpr int kStageWord = 40055;
constexpr int kPriceCaption = 40029;

// The tutorial's steps that the refine button completes.
const std::vector<int> kRefineSteps = {700003, 700004, 700005, 700006};

// An item is worn when its hero id reads as a number above 0.
bool worn(const VMatter& item) {
    return engine::toInt(item.getHeroId()) > 0;
}

}  // namespace

engine::Ref<RepairLayer> RepairLayer::create(Refine refine) {
    return engine::makeNode<RepairLayer>(std::move(refine));
}

bool RepairLayer::init(Refine refine) {
    sendRefine_ = std::move(refine);
    setTouchEnabled(true);
    setKeypadEnabled(true);

    if (auto panel = makePanel("grid_china.png", kPanelSize, kPanelAt)) addChild(std::move(panel));
    if (auto ring = ProgressRing::create(kRing)) {
        ring_ = ring.get();
        addChild(std::move(ring));
    }
    price_ = addLabel(*this, "", kPriceSize, kPriceAt);
    if (price_ != nullptr) price_->setAnchorPoint({0.5F, 0});
    buildMenu();

    auto grid = BagGrid::create();
    // A missing grid fails the whole layer because updateItems and touchesEnded use grid_ without
    // a test; the panel, ring and labels may be missing.
    if (!grid) return false;
    grid_ = grid.get();
    addChild(std::move(grid));
    auto detail = engine::Node::create();
    detail_ = detail.get();
    addChild(std::move(detail));
    name_ = addLabel(*this, "", kTextSize, kNameAt);
    pageLabel_ = addLabel(*this, "", kTextSize, kPageAt);
    if (auto frame = makePicture("bagitem_bg_select.png", kIconFrameAt)) addChild(std::move(frame));
    return true;
}

void RepairLayer::buildMenu() {
    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    const auto add = [&](engine::Ref<engine::MenuItemImage> item) { return addItem(*menu, std::move(item)); };
    const PageArrows arrows = addPageArrows(
        *menu, kLeftArrowAt, kRightArrowAt, [this] { menuLeftCallback(); }, [this] { menuRightCallback(); });
    left_ = arrows.back;
    right_ = arrows.forward;
    refine_ = add(makeButton("btn_step_repair_normal.png", "btn_step_repair_over.png", kRefineAt,
                             [this](engine::Node*) { menuRepairCallback(); }));
    // Hidden until initDatas brings at least one item to refine.
    if (refine_ != nullptr) refine_->setVisible(false);
    inUse_ = add(makeButton(
        "btn_inuse_normal.png", "btn_inuse_over.png", kInUseAt, [this](engine::Node*) { menuUseCallback(); },
        "btn_inuse_over.png"));
    notInUse_ = add(makeButton(
        "btn_nouse_normal.png", "btn_nouse_over.png", kNotInUseAt, [this](engine::Node*) { menuNouseCallback(); },
        "btn_nouse_over.png"));
    addChild(std::move(menu));
    // The order of these two calls has to match the Tab enum, InUse as 0 and NotInUse as 1,
    // because showTab and updateItems address the tabs by those values.
    tabs_.add(inUse_);
    tabs_.add(notInUse_);
    tabs_.select(InUse);
    pager_.applyTo(left_, right_);
}

void RepairLayer::initDatas(const std::vector<std::unique_ptr<VUser>>& heros,
                            std::vector<std::unique_ptr<VMatter>> matters) {
    // Drops the other types before anything points to the items, so the rest of the layer never
    // meets them.
    std::erase_if(matters, [](const auto& item) { return item->getType() > kLastRefinedType; });
    // An item whose hero id matches none of the heroes, such as one in the bag, gets no owner name
    // here.
    for (auto& item : matters) {
        for (const auto& hero : heros)
            if (hero->getID() == item->getHeroId()) item->setOwner(hero->getName());
    }
    // The worn ones first, by their wearer's id, highest first.
    std::ranges::stable_sort(matters, [](const auto& a, const auto& b) {
        // Items with equal ids keep the order of the answer: hero ids 0, 7, 12, 7 come out as 12,
        // 7, 7, 0, with the unworn at the end.
        return engine::toInt(a->getHeroId()) > engine::toInt(b->getHeroId());
    });
    // This destroys the previous items, to which target_ and tabItems_ still point. The first is
    // cleared on the next line and the second refilled by showTab, so neither step may be left
    // out.
    matters_ = std::move(matters);
    target_ = nullptr;
    if (refine_ != nullptr) refine_->setVisible(!matters_.empty());
    showTab(InUse);
    // Set last, so the button callbacks start to act once the grid and the panel match the new
    // list.
    loaded_ = true;
}

// The page is reset before updateItems, which reads the tab and the page to decide what to draw.
void RepairLayer::showTab(Tab tab) {
    tabs_.select(tab);
    pager_.setPage(0);
    updateItems();
}

// Rebuilds the shown page from matters_, the active tab and the pager. It also chooses the page's
// first item, so each change of tab or page moves the panel unless the tab is empty.
void RepairLayer::updateItems() {
    const bool inUse = tabs_.active() == InUse;
    tabItems_.clear();
    for (const auto& item : matters_)
        if (worn(*item) == inUse) tabItems_.push_back(item.get());
    // The pager needs the new count before shown() and entry() are asked below, as these turn a
    // slot of the page into an index of tabItems_.
    pager_.setCount(static_cast<int>(tabItems_.size()));

    grid_->clear();
    for (int slot = 0; slot < pager_.shown(); ++slot) {
        const VMatter& item = *tabItems_[pager_.entry(slot)];
        grid_->addCell(slot, {"matter/" + item.getIconId() + ".png", item.getName(), getTypeColor(item.getGrade()),
                              holderLine(item.getHeroId(), item.getOwner())});
    }
    if (!tabItems_.empty()) {
        grid_->frameOn(0);
        setTarget(tabItems_[pager_.entry(0)]);
    } else {
        // The panel keeps the item chosen before.
        grid_->frameOff();
    }
    if (pageLabel_ != nullptr) pageLabel_->setString(pager_.label());
    pager_.applyTo(left_, right_);
}

// Fills the panel for an item, which must not be null. The icon, stars and stats are made anew in
// detail_, while the name, price and ring are updated in place. Calling it again for the same item
// is how updateMatter refreshes the panel.
void RepairLayer::setTarget(VMatter* item) {
    target_ = item;
    detail_->removeAllChildren();
    const DataManager& data = dataManager();
    if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + item->getIconId() + ".png"))) {
        icon->setAnchorPoint({0, 0});
        icon->setPosition(kIconAt);
        detail_->addChild(std::move(icon));
    }
    if (name_ != nullptr)
        name_->setString(item->getName() + " (" + getChineseNumber(engine::toInt(item->getDuan()), data.tables) +
                         data.text(kStageWord) + ")");
    drawStars(*item);
    drawStats(*item);
    if (price_ != nullptr) price_->setString(joinWithBlank(data.text(kPriceCaption), item->getPrice()));
    if (ring_ != nullptr) ring_->show(item->getProcess());
}

// Gold stars are added after the grey ones so that they cover them. With 5 stages and 3 reached
// there are five grey stars from x 720 to 840 and gold ones at 720, 750 and 780. The reached count
// is held within the stages, and the stages within 8, so odd values cannot run out of the panel.
void RepairLayer::drawStars(const VMatter& item) {
    const int stages = std::clamp(engine::toInt(item.getDuanMax()), 0, kMostStars);
    const int reached = std::clamp(engine::toInt(item.getDuan()), 0, stages);
    for (const auto& [count, frame] : {std::pair{stages, "star_hui.png"}, std::pair{reached, "star.png"}}) {
        for (int i = 0; i < count; ++i) {
            const engine::Point at{kFirstStarAt.x + kStarStep * static_cast<float>(i), kFirstStarAt.y};
            if (auto star = makePicture(frame, at)) detail_->addChild(std::move(star));
        }
    }
}

// The position follows the lines actually returned, so a stat that is left out leaves no gap: two
// lines stand at x 728 and 853.
void RepairLayer::drawStats(const VMatter& item) {
    int line = 0;
    for (const std::string& text : itemValueLines(item)) {
        const engine::Point at{kFirstStatAt.x + kStatStep * static_cast<float>(line++), kFirstStatAt.y};
        addLabel(*detail_, text, kStatSize, at);
    }
}

void RepairLayer::updateMatter(const std::string& itemId, const std::string& refineId) {
    // The projection is applied to a unique_ptr; std::invoke dereferences it before calling getID.
    const auto found = std::ranges::find(matters_, itemId, &VMatter::getID);
    if (found == matters_.end()) return;
    (*found)->setRefineId(refineId, dataManager().tables);
    // The item is changed in place, so the pointers in tabItems_ and target_ stay valid. The panel
    // is redrawn only when it shows this very item; for another one the new values appear once it
    // is chosen.
    if (found->get() == target_) setTarget(target_);
}

void RepairLayer::menuUseCallback() {
    if (dataManager().guiding || !loaded_) return;
    showTab(InUse);
}

void RepairLayer::menuNouseCallback() {
    if (dataManager().guiding || !loaded_) return;
    showTab(NotInUse);
}

void RepairLayer::menuLeftCallback() {
    // back() stands last because it moves the page as it answers. Tested earlier, it would turn
    // the page during the tutorial or before the list is in, without a redraw.
    if (dataManager().guiding || !loaded_ || !pager_.back()) return;
    updateItems();
}

void RepairLayer::menuRightCallback() {
    if (dataManager().guiding || !loaded_ || !pager_.forward()) return;
    updateItems();
}

void RepairLayer::menuRepairCallback() {
    // The target is null after loading when the in-use tab is empty and nothing has been chosen
    // yet, so the press must be able to find no item.
    if (!passGuideGate(kRefineSteps) || !loaded_ || target_ == nullptr) return;
    // Every press is a refine of its own: the server charges and refuses each one apart.
    if (sendRefine_) sendRefine_(target_->getID());
    // The stage is completed by this refine: the fireworks do not wait for the answer.
    if (target_->getProcess() >= kStageProgress) playFireworks(*this, kFireworksAt);
}

// Only the first touch counts. The hit is limited to the cells now in the grid, which keeps the
// slot within the page's part of tabItems_.
void RepairLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const auto slot = BagGridShape::hit(touches.front().location, grid_->cellCount());
    if (!slot) return;
    grid_->frameOn(*slot);
    VMatter* item = tabItems_[pager_.entry(*slot)];
    // Touching the chosen item again moves the frame at most; the panel is not rebuilt.
    if (item != target_) setTarget(item);
}

void RepairLayer::keyBackClicked() {
    DialogViewLayer::showQuit();
}

}  // namespace rpg
