/*
 * Fills a scrolling table from fixed lists of text ids. init makes the table with this scene as
 * its data source and delegate, and the table then calls back for the count, the size and the
 * cells. tableCellAtIndex builds a cell or reuses one, then writes the level's title and lines
 * into it.
 */
#include "rewards/VipScene.h"

#include <string>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Widgets.h"

namespace rpg {

namespace {

/// The frames come from the start-up sheets; the screen loads none and shows no info bar.
constexpr PopupLayout kLayout{.infoBar = false};

// At 450 high the view shows less than two rows of 260, so the list has to scroll.
constexpr engine::Size kViewSize{990, 450};
constexpr engine::Point kViewAt{20, 78};
constexpr engine::Size kRowSize{990, 260};
/// The lines' container hangs a row's height below the row, so their heights count from there.
constexpr engine::Point kLinesAt{0, -260};
constexpr engine::Point kTitleAt{436, 213};
constexpr float kTitleSize = 35;
constexpr float kLineSize = 26;
constexpr float kLeftColumn = 48;
constexpr float kRightColumn = 623;
// Counted from the container, this is 445 - 260 = 185 within the row. The longest lists, of 14
// ids, end six lines lower at 5; a fifteenth id would fall to -25, below the row's edge.
constexpr float kFirstLineY = 445;
constexpr float kLineGap = 30;

// What each VIP level may do, as text ids; many recur from level to level.
constexpr int kVip0[] = {40395, 40396, 40397, 40398, 40399, 40400, 40401, 40402, 40474};
constexpr int kVip1[] = {40395, 40396, 40397, 40403, 40404, 40405, 40406, 40407, 40474};
constexpr int kVip2[] = {40408, 40409, 40397, 40410, 40411, 40412, 40413, 40414, 40415, 40474};
constexpr int kVip3[] = {40408, 40409, 40397, 40410, 40416, 40417, 40418, 40419, 40420, 40421, 40475};
constexpr int kVip4[] = {40422, 40423, 40424, 40425, 40426, 40427, 40428, 40418, 40429, 40430, 40431, 40475};
constexpr int kVip5[] = {40422, 40432, 40424, 40433, 40434, 40435, 40436, 40418, 40437, 40438, 40439, 40475};
constexpr int kVip6[] = {40440, 40441, 40442, 40443, 40444, 40445, 40446, 40447, 40418, 40448, 40449, 40450, 40476};
constexpr int kVip7[] = {40440, 40441, 40451, 40443, 40444, 40445, 40452,
                         40453, 40454, 40418, 40455, 40456, 40457, 40476};
constexpr int kVip8[] = {40458, 40459, 40460, 40443, 40444, 40445, 40452,
                         40461, 40462, 40418, 40463, 40464, 40465, 40476};
constexpr int kVip9[] = {40458, 40466, 40467, 40443, 40444, 40445, 40452,
                         40468, 40469, 40418, 40470, 40471, 40472, 40477};
// The position is the level, so the order matters. The spans point at the static arrays above and
// stay valid for the whole run.
constexpr std::array<std::span<const int>, VipScene::kLevels> kPrivileges = {
    kVip0, kVip1, kVip2, kVip3, kVip4, kVip5, kVip6, kVip7, kVip8, kVip9,
};

std::string titleOf(int level) {
    return "VIP " + toString(level);
}

}  // namespace

engine::Ref<VipScene> VipScene::create() {
    return engine::makeNode<VipScene>();
}

// A level outside 0 to 9 gives an empty span, which draws no lines.
std::span<const int> VipScene::privileges(int level) {
    if (level < 0 || level >= kLevels) return {};
    return kPrivileges[static_cast<std::size_t>(level)];
}

bool VipScene::init() {
    if (!initPopup(kLayout)) return false;
    auto table = makeList(this, this, kViewSize, kViewAt);
    if (!table) return false;
    tableView_ = table.get();
    addChild(std::move(table));
    // Comes after tableView_ is set and the table has its parent.
    tableView_->reloadData();
    return true;
}

unsigned VipScene::numberOfCellsInTableView(engine::TableView*) {
    return kLevels;
}

engine::Size VipScene::cellSizeForTable(engine::TableView*) {
    return kRowSize;
}

engine::Ref<engine::TableViewCell> VipScene::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // Index 0 gives level 9 and index 9 gives level 0.
    const int level = kLevels - 1 - static_cast<int>(idx);
    auto cell = table->dequeueCell();
    // Frame, container and title are made once per cell; the tags let a later reuse find the last
    // two again.
    if (!cell) {
        cell = engine::TableViewCell::create();
        if (auto frame = makePanel("grid_frame.png", kRowSize, {})) {
            frame->setAnchorPoint({0, 0});
            cell->addChild(std::move(frame));
        }
        auto lines = engine::Layer::create();
        lines->setPosition(kLinesAt);
        cell->addChild(std::move(lines), 0, kLinesTag);
        if (auto title = makeLabel({}, kTitleSize, kTitleAt, engine::kBlack)) cell->addChild(title, 0, kTitleTag);
    }
    if (auto* title = cell->getChildByTag<engine::Label>(kTitleTag)) title->setString(titleOf(level));
    engine::Node* lines = cell->getChildByTag(kLinesTag);
    // Without the container the cell still goes back with its title.
    if (lines == nullptr) return cell;
    // A reused row held another level's lines.
    lines->removeAllChildren();

    const DataManager& data = dataManager();
    const auto ids = privileges(level);
    // Even positions go left, odd ones right, and each pair shares a height: k = 5 lands in the
    // right column at 445 - 2 * 30 = 385. A label that cannot be made leaves its place empty, as
    // the others do not move up.
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const float x = k % 2 == 0 ? kLeftColumn : kRightColumn;
        const float y = kFirstLineY - kLineGap * static_cast<float>(k / 2);
        if (auto line = makeLabel(data.text(ids[k]), kLineSize, {x, y}, engine::kBlack)) lines->addChild(line);
    }
    return cell;
}

}  // namespace rpg
