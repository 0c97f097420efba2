/*
 * Runs the tower screen: the boss fight on the left, and on the right either the list of floor
 * boxes or the skill shop. init() builds the nodes once, and initData() later fills them from the
 * server's answer. The shop works from shopSkills_, page_ and selected_: whatever changes the list
 * recounts the pages, clamps page_ and calls updateItems(), which redraws the icons and selects
 * the page's first skill. The floor cells are drawn from maxFloor_ and boxStates_ through the
 * table methods, so initData() reloads the table after setting them.
 */
#include "pve/TowerLayer.h"

#include <algorithm>
#include <optional>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/MenuItem.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "pve/PveWidgets.h"
#include "pve/TowerRules.h"
#include "ui/DialogManager.h"

namespace rpg {

namespace {

// Text ids.
constexpr int kFloorWord = 40261;    // before a floor's number
constexpr int kFloorSuffix = 40262;  // after it, in the floor list
constexpr int kStageSuffix = 40263;  // after it, in the stage title
constexpr int kIronCaption = 40266;
constexpr int kAttemptsCaption = 40273;
constexpr int kTypeCaption = 40012;
constexpr int kPowerCaption = 40059;
constexpr int kPriceGold = 40271;
constexpr int kPriceGas = 40272;
constexpr const char* kBought = "41099";

// The parameter rows that list the shop's skills, and their columns.
struct Offer {
    const char* row;
    int firstColumn;
    int lastColumn;
};
// Columns 2 to 11 give ten skill ids and columns 2 to 6 give five more; both ends are included.
constexpr Offer kOffers[] = {{"102", 2, 11}, {"104", 2, 6}};
/// The floor boxes are items 910001 (floor 1) to 910009.
constexpr int kFirstBoxItem = 910001;

constexpr engine::Color3 kTitleColour{243, 208, 52};
constexpr engine::Color3 kPowerColour{255, 228, 0};

// The left half.
constexpr engine::Point kTowerPicture{34, 78};
constexpr float kTowerScale = 2;
constexpr engine::Point kBars[] = {{30, 76}, {551, 76}};
constexpr float kBarHeight = 420;
constexpr engine::Point kAttack{231, 103};
constexpr engine::Point kTitle{177, 486};
constexpr engine::Point kAttemptsCaptionAt{330, 75};
constexpr engine::Point kAttemptsAt{480, 75};
constexpr engine::Point kBoss{188, 160};
constexpr float kAttackCooldown = 0.5f;

// The top.
constexpr engine::Point kIronAt{900, 534};
constexpr engine::Point kIronCaptionAt{810, 534};
constexpr engine::Point kFloorsTabAt{572, 458};
constexpr engine::Point kShopTabAt{753, 458};

// The floors tab.
constexpr engine::Size kFloorsFrame{443, 436};
constexpr engine::Point kFloorsFrameAt{789, 303};
constexpr engine::Size kListSize{436, 368};
constexpr engine::Point kListAt{569, 90};
constexpr engine::Size kCell{435, 123};
constexpr engine::Size kCellFrame{434, 120};
constexpr engine::Point kCellFrameAt{219, 63};
constexpr engine::Point kCellTitle{106, 63};
constexpr engine::Point kCellBox{298, 35};
constexpr engine::Point kCellIcon{20, 20};
constexpr engine::Point kCellName{106, 19};
// tableCellAtIndex() finds the parts of a recycled cell again by these tags.
constexpr int kCellTitleTag = 1;
constexpr int kCellBoxTag = 2;
constexpr int kCellNameTag = 4;

// The shop tab.
constexpr engine::Point kDetail{586, 101};
constexpr engine::Size kGridFrame{448, 310};
constexpr engine::Point kGridFrameAt{789, 369};
constexpr engine::Size kDetailFrame{448, 135};
constexpr engine::Point kDetailFrameAt{789, 149};
constexpr engine::Point kBuy{860, 125};
constexpr engine::Point kPrev{767, 213};
constexpr engine::Point kNext{828, 213};
constexpr engine::Point kDetailIconFrame{580, 115};
constexpr engine::Point kPageAt{769, 234};
constexpr engine::Point kTypeCaptionAt{670, 140};
constexpr engine::Point kPowerCaptionAt{670, 110};
constexpr engine::Point kPowerAt{795, 107};
constexpr engine::Point kOffScreen{-800, 0};
constexpr engine::Point kFirstMarker{570, 367};
/// Slot i stands at x 571 + 87 (i % 5), in the upper row (y 368) for slots 0 to 4; icons 3 points inside.
constexpr float kSlotX = 571, kSlotStep = 87, kUpperSlotY = 368, kLowerSlotY = 277;
constexpr float kIconInset = 3;
constexpr int kSlotsPerRow = 5;
/// An icon takes touches in the 96 x 96 above and right of its corner.
constexpr float kIconReach = 96;
constexpr float kMarkerInset = 5;
// The detail area, inside it.
constexpr engine::Point kDetailIcon{0, 19};
constexpr engine::Point kDetailType{215, 47};
constexpr float kDetailTypeScale = 0.8f;
constexpr engine::Point kDetailName{85, 70};
constexpr engine::Point kDetailPrice{-8, -20};

constexpr float kCaptionSize = 35;
constexpr float kSmallSize = 32;
constexpr float kDetailSize = 30;
constexpr float kPowerSize = 40;

// Slot 7 has remainder 2, so x is 571 + 2 * 87 = 745, and it lies in the lower row at y 277. There
// is no third row: any slot from 5 on gets the lower y.
engine::Point slotCorner(int slot) {
    return {kSlotX + kSlotStep * static_cast<float>(slot % kSlotsPerRow),
            slot < kSlotsPerRow ? kUpperSlotY : kLowerSlotY};
}

// The parent owns the new node; the returned pointer is for reaching it later and must not outlive
// the parent's hold on it.
engine::Node* addLayer(engine::Node& parent, engine::Point at = {}) {
    auto layer = engine::Node::create();
    layer->setPosition(at);
    engine::Node* kept = layer.get();
    parent.addChild(std::move(layer));
    return kept;
}

std::string floorName(int floor) {
    const DataManager& data = dataManager();
    return data.text(kFloorWord) + getChineseNumber(floor, data.tables);
}

}  // namespace

engine::Ref<TowerLayer> TowerLayer::create() {
    return engine::makeNode<TowerLayer>();
}

bool TowerLayer::init() {
    towerPanel_ = addLayer(*this);
    floorsPanel_ = addLayer(*this);
    shopPanel_ = addLayer(*this);
    // A child of the shop panel, so it is hidden with that tab, and a node of its own, so that
    // setTarget() can empty it without touching the rest.
    skillDetail_ = addLayer(*shopPanel_, kDetail);
    ironLabel_ = addLabel(*this, "", kCaptionSize, kIronAt);
    addLabel(*this, dataManager().text(kIronCaption), kCaptionSize, kIronCaptionAt);

    auto floors = makeButton(
        "btn_jcxx_normal.png", "btn_jcxx_over.png", kFloorsTabAt,
        [this](engine::Node* item) { menuSelectCallback(item); }, "btn_jcxx_over.png");
    auto shop = makeButton(
        "btn_aqsd_normal.png", "btn_aqsd_over.png", kShopTabAt,
        [this](engine::Node* item) { menuSelectCallback(item); }, "btn_aqsd_over.png");
    // Decoration may be missing, but the tabs and the iron label are used later without a null
    // check, so init() fails without them.
    if (!floors || !shop || !ironLabel_) return false;
    floors->setTag(kFloorsTab);
    shop->setTag(kShopTab);
    floorsTab_ = floors.get();
    shopTab_ = shop.get();
    addChild(engine::Menu::create(std::move(floors), std::move(shop)));

    // The builders use the panels made above, and the arrows that refreshArrows() sets exist only
    // after buildShop().
    if (!buildTower() || !buildFloors() || !buildShop()) return false;
    menuSelectCallback(floorsTab_);
    setTouchEnabled(true);
    page_ = 0;
    maxFloor_ = 0;
    refreshArrows();
    return true;
}

bool TowerLayer::buildTower() {
    engine::Node& panel = *towerPanel_;
    if (auto picture = makePicture("tower_bg.png", kTowerPicture)) {
        picture->setScale(kTowerScale);
        panel.addChild(std::move(picture));
    }
    for (const engine::Point at : kBars) {
        if (auto bar = makePicture("black.jpg", at)) {
            // Stretches the picture to 420 whatever its own height: one of 42 gets a factor of 10.
            bar->setScaleY(kBarHeight / bar->getContentSize().height);
            panel.addChild(std::move(bar));
        }
    }
    auto attack = makeButton("btn_towerpk_normal.png", "btn_towerpk_over.png", kAttack,
                             [this](engine::Node* button) { menuPkCallback(button); });
    if (!attack) return false;
    attackItem_ = attack.get();
    panel.addChild(engine::Menu::create(std::move(attack)));
    titleLabel_ = addLabel(panel, "", kCaptionSize, kTitle, kTitleColour);
    // Kept apart from the title and the attack button, so that showStage() can clear the old boss
    // alone.
    bossLayer_ = addLayer(panel);
    addLabel(panel, dataManager().text(kAttemptsCaption), kSmallSize, kAttemptsCaptionAt);
    attemptsLabel_ = addLabel(panel, "", kSmallSize, kAttemptsAt);
    return titleLabel_ != nullptr && attemptsLabel_ != nullptr;
}

bool TowerLayer::buildFloors() {
    if (auto frame = makePanel("grid_frame.png", kFloorsFrame, kFloorsFrameAt))
        floorsPanel_->addChild(std::move(frame));
    // The table gets its count, cell size and cells from this layer's three table methods below.
    auto table = makeList(this, this, kListSize, kListAt);
    if (!table) return false;
    tableView_ = table.get();
    floorsPanel_->addChild(std::move(table));
    return true;
}

bool TowerLayer::buildShop() {
    engine::Node& panel = *shopPanel_;
    if (auto frame = makePanel("grid_frame.png", kGridFrame, kGridFrameAt)) panel.addChild(std::move(frame));
    if (auto frame = makePanel("grid_frame.png", kDetailFrame, kDetailFrameAt)) panel.addChild(std::move(frame));

    auto buy = makeButton("btn_towerbuy_normal.png", "btn_towerbuy_over.png", kBuy,
                          [this](engine::Node*) { menuBuyCallback(); });
    auto prev = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kPrev, [this](engine::Node*) { menuLeftCallback(); },
        "btn_arrow_right_dis.png");
    auto next = makeButton(
        "btn_arrow_right_normal.png", "btn_arrow_right_over.png", kNext, [this](engine::Node*) { menuRightCallback(); },
        "btn_arrow_right_dis.png");
    if (!buy || !prev || !next) return false;
    // The same right-pointing picture serves both arrows; a negative scale mirrors it for the way
    // back.
    prev->setScaleX(-1);
    buyItem_ = buy.get();
    prevItem_ = prev.get();
    nextItem_ = next.get();
    panel.addChild(engine::Menu::create(std::move(buy), std::move(prev), std::move(next)));

    // The slot frames stay put for every page; the icons go into skillIcons_, which updateItems()
    // empties and fills.
    for (int slot = 0; slot < tower::kPageSize; ++slot) {
        if (auto frame = makePicture("bagitem_bg.png", slotCorner(slot))) panel.addChild(std::move(frame));
    }
    skillIcons_ = addLayer(panel);
    auto marker = makePicture("bagitem_bg_select.png", kOffScreen);
    if (!marker) return false;
    selectMarker_ = marker.get();
    panel.addChild(std::move(marker));
    if (auto frame = makePicture("bagitem_bg_select.png", kDetailIconFrame)) panel.addChild(std::move(frame));
    const DataManager& data = dataManager();
    pageLabel_ = addLabel(panel, "", kSmallSize, kPageAt);
    addLabel(panel, data.text(kTypeCaption), kDetailSize, kTypeCaptionAt);
    addLabel(panel, data.text(kPowerCaption), kDetailSize, kPowerCaptionAt);
    powerLabel_ = addLabel(panel, "", kPowerSize, kPowerAt, kPowerColour);
    return pageLabel_ != nullptr && powerLabel_ != nullptr;
}

// Reads the whole answer into local values first and applies them only after ok(), so a bad answer
// leaves the screen untouched. An absent field keeps its present value on screen, apart from the
// skills: without them the shop is filled with an empty list of owned ones.
void TowerLayer::initData(JsonReader& answer) {
    struct Stage {
        std::string tower;
        int stage;
    };
    std::optional<Stage> stage;
    std::array<std::optional<int>, tower::kFloors> boxes;
    std::optional<std::string> iron;
    std::optional<int> used;
    std::optional<int> reached;
    if (const auto info = answer.optionalObject("info")) {
        const auto tower = info->optionalText("mid");
        const auto number = info->optionalText("stage");
        // Both texts are needed to find a boss, so one without the other counts as no stage.
        if (tower && number) stage = Stage{*tower, engine::toInt(*number)};
        for (int box = 0; box < tower::kFloors; ++box) {
            // The states come as r0 for floor 1, r1 for floor 2 and so on.
            if (const auto state = info->optionalText("r" + std::to_string(box))) boxes[box] = engine::toInt(*state);
        }
        iron = info->optionalText("iron");
        if (const auto count = info->optionalText("count")) used = engine::toInt(*count);
        if (const auto max = info->optionalText("max")) reached = engine::toInt(*max);
    }
    std::vector<std::string> owned;
    if (const auto skills = answer.optionalArray("skills")) {
        for (std::size_t i = 0; i < skills->size(); ++i) owned.push_back((*skills)[i].asText());
    }
    if (!answer.ok()) return;

    // A stage beyond the tower's floors names no boss.
    if (stage && stage->stage >= 0 && stage->stage < tower::kFloors) showStage(stage->tower, stage->stage);
    // Each box keeps its own place: a state left out changes no other floor's.
    for (int box = 0; box < tower::kFloors; ++box) {
        if (boxes[box]) boxStates_[box] = *boxes[box];
    }
    if (iron) {
        // The user record and the label take the same value here; buyinitData() and
        // receiveinitData() later read the iron from the record.
        if (dataManager().user) dataManager().user->setIron(engine::toInt(*iron));
        ironLabel_->setString(*iron);
    }
    if (used) attemptsLabel_->setString(tower::attemptsText(*used));
    // Must precede reloadData() below, because the cells decide from maxFloor_ whether a box can
    // be taken.
    if (reached) maxFloor_ = *reached;
    fillShop(owned);
    tableView_->reloadData();
}

void TowerLayer::showStage(const std::string& towerId, int stage) {
    // Emptied before anything can return early, so that a missing boss or picture leaves no former
    // boss beside the new title.
    bossLayer_->removeAllChildren();
    const DataManager& data = dataManager();
    // stage counts from 0 and floors from 1: stage 3 is titled as floor 4 and takes its boss from
    // column npc4.
    const int floor = stage + 1;
    const Row tower = data.getConfig(Table::Branch, towerId);
    titleLabel_->setString(tower.text("name") + "   " + floorName(floor) + data.text(kStageSuffix));

    const Row boss = data.getConfig(Table::Target, tower.text("npc" + std::to_string(floor)));
    if (!boss) return;
    auto picture = makeFilePicture("npc/stand/npc_" + boss.text("iconId") + ".png", kBoss);
    if (!picture) return;
    addVerticalName(*picture, boss.text("name"));
    bossLayer_->addChild(std::move(picture));
}

void TowerLayer::fillShop(const std::vector<std::string>& owned) {
    const DataManager& data = dataManager();
    std::vector<int> offered;
    for (const Offer& offer : kOffers) {
        const Row row = data.getConfig(Table::Param, offer.row);
        for (int column = offer.firstColumn; column <= offer.lastColumn; ++column)
            offered.push_back(row.integer("param_" + std::to_string(column)));
    }
    shopSkills_.clear();
    for (const int id : tower::onSale(owned, offered)) {
        // A skill whose row is missing is not sold.
        if (const Row row = data.getConfig(Table::Skill, id)) shopSkills_.push_back(row);
    }
    // Counted from shopSkills_ and not from the ids, since rows may have been dropped above.
    pageCount_ = tower::pageCount(shopSkills_.size());
    // The list may now be shorter than before, and updateItems() indexes it by page_, so page_ is
    // brought into range first.
    page_ = tower::clampPage(page_, shopSkills_.size());
    pageLabel_->setString(tower::pageText(page_, pageCount_));
    updateItems();
}

void TowerLayer::updateItems() {
    skillIcons_->removeAllChildren();
    const std::size_t first = static_cast<std::size_t>(page_) * tower::kPageSize;
    // The second test stops at the end of the list on a partly filled page. A missing picture
    // leaves its own slot empty without moving the others.
    for (int slot = 0; slot < tower::kPageSize && first + slot < shopSkills_.size(); ++slot) {
        const Row& row = shopSkills_[first + slot];
        const engine::Point corner = slotCorner(slot) + engine::Point{kIconInset, kIconInset};
        if (auto icon = makeFilePicture("skill/" + row.text("iconId") + ".png", corner)) {
            // The id travels as the tag, by which touchesEnded() finds the row again.
            icon->setTag(row.integer("id"));
            skillIcons_->addChild(std::move(icon));
        }
    }
    // A page change selects the page's first skill; with an empty shop nothing stays selected, and
    // menuBuyCallback() then sends nothing.
    if (first < shopSkills_.size()) {
        selectMarker_->setPosition(kFirstMarker);
        setTarget(shopSkills_[first]);
    } else {
        clearTarget();
    }
    refreshArrows();
}

void TowerLayer::refreshArrows() {
    const std::size_t first = static_cast<std::size_t>(page_) * tower::kPageSize;
    prevItem_->setEnabled(page_ > 0);
    // With 11 skills and, say, 10 a page, page 0 tests 10 < 11 and page 1 tests 20 < 11, so the
    // arrow works only on page 0.
    nextItem_->setEnabled(first + tower::kPageSize < shopSkills_.size());
}

void TowerLayer::setTarget(const Row& row) {
    // menuBuyCallback() sends the id of this row, so the details shown and the skill bought stay
    // the same.
    selected_ = row;
    skillDetail_->removeAllChildren();
    const DataManager& data = dataManager();
    if (auto icon = makeFilePicture("skill/" + row.text("iconId") + ".png", kDetailIcon))
        skillDetail_->addChild(std::move(icon));
    if (auto type = makePicture("icon_type_" + row.text("type") + ".png", kDetailType)) {
        type->setScale(kDetailTypeScale);
        skillDetail_->addChild(std::move(type));
    }
    addLabel(*skillDetail_, row.text("name"), kDetailSize, kDetailName, getTypeColor(row.integer("grade")));
    // A price in gas takes precedence: with gas 5 and gold 100 the label shows only the gas. Gold
    // is shown when gas is 0 or less.
    const std::string price =
        row.integer("gas") > 0 ? data.text(kPriceGas) + row.text("gas") : data.text(kPriceGold) + row.text("gold");
    addLabel(*skillDetail_, price, kDetailSize, kDetailPrice);
    // The power label lies outside skillDetail_ and so survives the clearing above; its text is
    // replaced here.
    powerLabel_->setString(row.text("weili"));
}

void TowerLayer::clearTarget() {
    // An empty row tests false, which is how menuBuyCallback() knows that there is nothing to buy.
    selected_ = Row();
    skillDetail_->removeAllChildren();
    powerLabel_->setString("");
    selectMarker_->setPosition(kOffScreen);
}

unsigned TowerLayer::numberOfCellsInTableView(engine::TableView*) {
    return tower::kFloors;
}

engine::Size TowerLayer::cellSizeForTable(engine::TableView*) {
    return kCell;
}

engine::Ref<engine::TableViewCell> TowerLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    if (idx >= static_cast<unsigned>(tower::kFloors)) return engine::TableViewCell::create();
    // The list runs from the top floor down. With nine floors, idx 0 is floor 9 with box 8 and
    // item 910009, and idx 8 is floor 1 with box 0 and item 910001.
    const int floor = tower::kFloors - static_cast<int>(idx);
    const int box = floor - 1;
    const DataManager& data = dataManager();
    const std::string title = floorName(floor) + data.text(kFloorSuffix);
    const Row item = data.getConfig(Table::Matter, kFirstBoxItem + box);

    // A recycled cell still shows another floor, so its texts are replaced here, and its icon and
    // button are rebuilt below.
    auto cell = table->dequeueCell();
    if (cell) {
        if (auto* label = cell->getChildByTag<engine::Label>(kCellTitleTag)) label->setString(title);
        if (auto* label = cell->getChildByTag<engine::Label>(kCellNameTag)) label->setString(item.text("name"));
    } else {
        cell = engine::TableViewCell::create();
        if (auto frame = makePanel("grid_frame.png", kCellFrame, kCellFrameAt)) cell->addChild(std::move(frame));
        addLabel(*cell, title, kCaptionSize, kCellTitle, engine::kBlack, 0, kCellTitleTag);
        // Gathers the parts that differ from floor to floor in more than their text, so that they
        // can be thrown away together.
        auto holder = engine::Node::create();
        holder->setTag(kCellBoxTag);
        cell->addChild(std::move(holder));
        addLabel(*cell, item.text("name"), kCaptionSize, kCellName, engine::kBlack, 0, kCellNameTag);
    }
    engine::Node* holder = cell->getChildByTag(kCellBoxTag);
    if (holder == nullptr) return cell;
    holder->removeAllChildren();
    if (auto icon = makeFilePicture("matter/" + item.text("icon_id") + ".png", kCellIcon))
        holder->addChild(std::move(icon));
    auto button = makeButton(
        "btn_roundgift_normal.png", "btn_roundgift_over.png", kCellBox,
        [this](engine::Node* pressed) { menuGetCallback(pressed); }, "btn_roundgift_disable.png");
    if (button) {
        button->setTag(box);
        button->setEnabled(tower::boxOpen(maxFloor_, floor, boxStates_[box]));
        holder->addChild(engine::Menu::create(std::move(button)));
    }
    return cell;
}

void TowerLayer::menuSelectCallback(engine::Node* item) {
    floorsTab_->setEnabled(true);
    shopTab_->setEnabled(true);
    floorsPanel_->setVisible(false);
    shopPanel_->setVisible(false);
    // Anything but the floors tab, null included, opens the shop. The open tab is disabled, which
    // leaves the other one to tap.
    if (item != nullptr && item->getTag() == kFloorsTab) {
        floorsTab_->setEnabled(false);
        floorsPanel_->setVisible(true);
    } else {
        shopTab_->setEnabled(false);
        shopPanel_->setVisible(true);
    }
}

void TowerLayer::menuPkCallback(engine::Node* button) {
    // While attackHeld_ is set a tap sends nothing and starts no cooldown.
    if (attackHeld_) return;
    auto* item = dynamic_cast<engine::MenuItem*>(button);
    if (item == nullptr) return;
    // Disabled before the request goes out, so quick taps cannot send a second fight within half a
    // second. The button returns by time alone, whether or not an answer has come.
    item->setEnabled(false);
    dataManager().callFight(Request::forPlayer("TowerService.attackTower"));
    item->runAction(
        engine::Sequence::create(engine::Delay::create(kAttackCooldown),
                                 engine::CallFunc::create([this](engine::Node* target) { coldCallback(target); })));
}

void TowerLayer::coldCallback(engine::Node* button) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(button)) item->setEnabled(true);
}

void TowerLayer::menuGetCallback(engine::Node* button) {
    auto* item = dynamic_cast<engine::MenuItem*>(button);
    if (item == nullptr) return;
    const int box = item->getTag();
    if (box < 0 || box >= tower::kFloors) return;
    item->setEnabled(false);
    const int level = dataManager().user ? dataManager().user->getLevel() : 0;
    dataManager().call(Request::forPlayer("TowerService.receiveBox", std::to_string(tower::boxId(level, box))));
    // Marked as taken at once, without waiting for the answer; giveBoxBack() sets the state back
    // to 0.
    boxStates_[box] = 1;
}

void TowerLayer::giveBoxBack(int box) {
    if (box < 0 || box >= tower::kFloors) return;
    boxStates_[box] = 0;
    // Rebuilds the cells, so that the box's button takes its enabled state from the restored
    // value.
    tableView_->reloadData();
}

void TowerLayer::receiveinitData(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    if (!answer.ok() || !info) return;
    dialogs().showDrop(*info);
    // Zero iron leaves the label as it was, unlike buyinitData(), which shows 0 as well.
    if (dataManager().user && dataManager().user->getIron() > 0) showIron(dataManager().user->getIron());
}

void TowerLayer::showIron(int iron) {
    ironLabel_->setString(std::to_string(iron));
}

void TowerLayer::touchesEnded(const std::vector<engine::Touch>& touches) {
    if (touches.empty()) return;
    const engine::Point at = touches.front().location;
    // Corners are compared with the touch without any conversion, so skillIcons_ and the nodes
    // above it must stay at the origin. Neighbours overlap, with a reach of 96 against a step of
    // 87: slot 0 covers x 574 to 670 and slot 1 starts at 661. The loop does not stop at a hit, so
    // at x 665 the later icon gets the marker and the details.
    for (const auto& child : skillIcons_->getChildren()) {
        const engine::Point corner = child->getPosition();
        const float dx = at.x - corner.x;
        const float dy = at.y - corner.y;
        if (dx <= 0 || dx >= kIconReach || dy <= 0 || dy >= kIconReach) continue;
        selectMarker_->setPosition(corner - engine::Point{kMarkerInset, kMarkerInset});
        for (const Row& row : shopSkills_) {
            if (row.integer("id") == child->getTag()) setTarget(row);
        }
    }
}

void TowerLayer::menuLeftCallback() {
    // Pages do not turn while guiding is set. The range check holds page_ at 0 or more, which
    // updateItems() needs when it converts page_ to an unsigned index.
    if (dataManager().guiding || page_ <= 0) return;
    --page_;
    pageLabel_->setString(tower::pageText(page_, pageCount_));
    updateItems();
}

void TowerLayer::menuRightCallback() {
    if (dataManager().guiding || (page_ + 1) * tower::kPageSize >= static_cast<int>(shopSkills_.size())) return;
    ++page_;
    pageLabel_->setString(tower::pageText(page_, pageCount_));
    updateItems();
}

void TowerLayer::menuBuyCallback() {
    if (!selected_) return;
    dataManager().call(Request::forPlayer("TowerService.buyTowerSkill", selected_.text("id")));
}

void TowerLayer::buyinitData(JsonReader& answer, std::string_view skillId) {
    const bool hasInfo = answer.has("info");
    if (!answer.ok()) return;

    // The iron shows as it now is, even at 0.
    if (hasInfo && dataManager().user) showIron(dataManager().user->getIron());
    // The skill that the request named leaves the shop, whichever is selected now.
    std::erase_if(shopSkills_, [&](const Row& row) { return row.text("id") == skillId; });
    pageCount_ = tower::pageCount(shopSkills_.size());
    // Buying the only skill on the last page leaves that page empty: going from 11 skills to 10,
    // with 10 a page, page_ has to drop from 1 to 0.
    page_ = tower::clampPage(page_, shopSkills_.size());
    pageLabel_->setString(tower::pageText(page_, pageCount_));
    dialogs().showWord(kBought);
    updateItems();
}

}  // namespace rpg
