/*
 * Shows the data manager's notices as a scrolling list on a framed board. The layer is the data
 * source and delegate of its own table, which asks it for the number of cells, their size and
 * their content. Closing only hides the layer, so the board can be shown again, and reloadData
 * makes the table read the notices anew. init sets table_, which reloadData needs.
 */
#include "ui/SysMsgLayer.h"

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "ui/Town.h"

namespace rpg {

namespace {

// The board, in its own space: a frame with a title band and a bottom band.
constexpr std::string_view kPanelFrame = "shi_grid.png";
constexpr engine::Rect kBoard{0, 0, 610, 385};
constexpr engine::Rect kTitleBand{0, 335, 610, 50};
constexpr engine::Rect kBottomBand{0, 0, 610, 70};

constexpr int kCloseTag = 100;
constexpr engine::Point kClose{260, 5};

constexpr int kTitleText = 40282;
constexpr float kTextSize = 30;
constexpr engine::Point kTitle{0, 340};
constexpr float kWidth = 600;
constexpr engine::Color3 kTitleColor{228, 184, 77};

// Fills the space between the two bands: it starts at 70, the top of the bottom band, and ends at
// 70 + 265 = 335, where the title band begins.
constexpr engine::Rect kList{5, 70, 600, 265};

// A notice's cell: its title on a band, its text beneath.
constexpr engine::Size kCell{600, 210};
// The tags by which tableCellAtIndex finds the two labels again in a reused cell.
constexpr int kTitleTag = 1;
constexpr int kContentTag = 2;
constexpr engine::Point kCellTitle{5, 205};  // top-left
constexpr engine::Color3 kCellTitleColor{0, 122, 204};
constexpr std::string_view kCellBand = "grid_china.png";
constexpr engine::Size kCellBandSize{590, 35};
// The text starts 205 - 170 = 35 below the top of the title, which is the height of the band.
constexpr engine::Point kCellContent{0, 170};  // top-left

/// A frame stretched over a box given by its lower-left corner.
engine::Ref<engine::NineSlice> band(std::string_view frame, const engine::Rect& box) {
    auto panel = makePanel(std::string(frame), box.size, box.origin);
    // Makes the box's origin the panel's lower-left corner, as the rectangles above are written. A
    // panel that could not be made is returned as null for the caller to check.
    if (panel) panel->setAnchorPoint({0, 0});
    return panel;
}

engine::Ref<engine::Label> cellText(std::string_view text, engine::TextAlign align, engine::Point topLeft,
                                    engine::Color3 color, int tag) {
    auto label = engine::Label::create(text, kFont, kTextSize, {kWidth, 0}, align, engine::VerticalAlign::Top);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 1});
    label->setPosition(topLeft);
    label->setColor(color);
    label->setTag(tag);
    return label;
}

}  // namespace

engine::Ref<SysMsgLayer> SysMsgLayer::create() {
    return engine::makeNode<SysMsgLayer>();
}

bool SysMsgLayer::init() {
    auto board = band(kPanelFrame, kBoard);
    auto title = band(kPanelFrame, kTitleBand);
    auto bottom = band(kPanelFrame, kBottomBand);
    auto close =
        makeButton("btn_close_normal.png", "btn_close_over.png", kClose, [this](engine::Node*) { menucallback(); });
    auto heading =
        engine::Label::create(dataManager().text(kTitleText), kFont, kTextSize, {kWidth, 0}, engine::TextAlign::Center);
    auto table = makeList(this, this, kList.size, kList.origin);
    // Tested before the first part is added, so a failed init leaves no half-built board in the
    // layer.
    if (!board || !title || !bottom || !close || !heading || !table) return false;

    addChild(std::move(board));
    addChild(std::move(title));
    addChild(std::move(bottom));
    close->setTag(kCloseTag);
    addChild(engine::Menu::create(std::move(close)));

    heading->setAnchorPoint({0, 0});
    heading->setPosition(kTitle);
    heading->setColor(kTitleColor);
    addChild(std::move(heading));

    // The tree owns the table; this pointer is taken before the move and must be set before
    // reloadData below.
    table_ = table.get();
    addChild(std::move(table));
    reloadData();
    return true;
}

void SysMsgLayer::reloadData() {
    table_->reloadData();
    // Scrolls to the upper end of the content, where the highest row, and so the first notice,
    // lies.
    table_->setContentOffset(table_->minContainerOffset());
}

void SysMsgLayer::menucallback() {
    // Lifts the block on the map's touches; without this the town would stay unresponsive after
    // the board is hidden.
    town().setMapTouchEnabled(true);
    setVisible(false);
}

unsigned SysMsgLayer::numberOfCellsInTableView(engine::TableView*) {
    return static_cast<unsigned>(dataManager().msgs.size());
}

engine::Size SysMsgLayer::cellSizeForTable(engine::TableView*) {
    return kCell;
}

engine::Ref<engine::TableViewCell> SysMsgLayer::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    // Row 0 lies at the bottom, and the first notice belongs at the top.
    const auto& notices = dataManager().msgs;
    // Also guards the subtraction below, which is unsigned: an idx equal to the size would wrap
    // round to a huge index.
    if (idx >= notices.size()) return engine::TableViewCell::create();
    // With three notices, row 0 gets notices[2] and row 2 gets notices[0].
    const DataManager::_msg_& notice = notices[notices.size() - 1 - idx];

    // A reused cell keeps its band, positions and colours, so only the two strings are replaced.
    if (auto cell = table->dequeueCell()) {
        if (auto* title = cell->getChildByTag<engine::Label>(kTitleTag)) title->setString(notice.title);
        if (auto* content = cell->getChildByTag<engine::Label>(kContentTag)) content->setString(notice.content);
        return cell;
    }

    auto cell = engine::TableViewCell::create();
    auto title = cellText(notice.title, engine::TextAlign::Center, kCellTitle, kCellTitleColor, kTitleTag);
    auto content = cellText(notice.content, engine::TextAlign::Left, kCellContent, engine::kWhite, kContentTag);
    if (title) {
        // The band takes its place from the title's lower-left corner, and goes in before the
        // title so that it lies beneath it.
        const engine::Rect box = title->boundingBox();
        if (auto under = band(kCellBand, {box.origin, kCellBandSize})) cell->addChild(std::move(under));
        cell->addChild(std::move(title));
    }
    if (content) cell->addChild(std::move(content));
    return cell;
}

}  // namespace rpg
