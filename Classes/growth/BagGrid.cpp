/*
 * Draws one page of cells as children of a container node, with the selection frame kept beside
 * that container rather than inside it, so clearing the cells leaves the frame alone. One slot
 * number ties the parts together: the same corner places a cell, tests a touch and moves the
 * frame. The container is made in init and used unchecked afterwards, so init has to run before
 * cells are cleared or added.
 */
#include "growth/BagGrid.h"

#include "core/DataManager.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Sprite.h"

namespace rpg {

namespace {

constexpr engine::Point kFirstCell{24, 436};
constexpr float kColumnStep = 288;
constexpr float kRowStep = 90;
constexpr engine::Point kOutOfSight{-400, 0};

constexpr engine::Point kIconAt{4, 4};
constexpr engine::Point kNameAt{96, 46};
constexpr float kNameSize = 32;
constexpr engine::Point kHolderAt{106, 6};
constexpr float kHolderSize = 22;

// Text ids.
constexpr int kHeldBy = 40056;
constexpr int kFree = 40057;

}  // namespace

// The remainder by 2 picks the column and the quotient the row, counted downward: slot 5 is column
// 1, row 2, so x = 24 + 288 = 312 and y = 436 - 180 = 256.
engine::Point BagGridShape::cellAt(int slot) {
    return {kFirstCell.x + kColumnStep * static_cast<float>(slot % 2),
            kFirstCell.y - kRowStep * static_cast<float>(slot / 2)};
}

std::optional<int> BagGridShape::hit(engine::Point touch, int count) {
    std::optional<int> found;
    for (int slot = 0; slot < count && slot < kCells; ++slot) {
        const engine::Point corner = cellAt(slot);
        const float dx = touch.x - corner.x;
        const float dy = touch.y - corner.y;
        // The loop runs on after a match, which is what lets the lower row win: a touch at (100,
        // 350) is 4 above slot 2's corner and 94 above slot 4's, and slot 4 is returned.
        if (dx > 0 && dx < kCellWidth && dy > 0 && dy < kCellHeight) found = slot;
    }
    return found;
}

std::string holderLine(const std::string& heroId, const std::string& heroName) {
    const DataManager& data = dataManager();
    return engine::toInt(heroId) > 0 ? data.text(kHeldBy) + heroName : data.text(kFree);
}

engine::Ref<BagGrid> BagGrid::create() {
    return engine::makeNode<BagGrid>();
}

bool BagGrid::init() {
    auto cells = engine::Node::create();
    cells_ = cells.get();
    addChild(std::move(cells));
    auto frame = makePicture("bag_bg_select.png", kOutOfSight);
    if (frame) {
        frame_ = frame.get();
        addChild(std::move(frame));
    }
    return true;
}

void BagGrid::clear() {
    cells_->removeAllChildren();
    count_ = 0;
}

void BagGrid::addCell(int slot, const BagCell& cell) {
    auto back = makePicture("bag_bg.png", BagGridShape::cellAt(slot));
    // An empty sprite stands in for a missing background, so the icon and texts still have a
    // parent; it has no position yet, hence the call below.
    if (!back) back = engine::Sprite::create();
    back->setPosition(BagGridShape::cellAt(slot));
    back->setTag(slot);
    if (auto icon = engine::Sprite::createWithFile(dataManager().findResPath(cell.icon))) {
        icon->setAnchorPoint({0, 0});
        icon->setPosition(kIconAt);
        back->addChild(std::move(icon));
    }
    if (auto name = makeLabel(cell.name, kNameSize, kNameAt, cell.nameColour)) back->addChild(std::move(name));
    if (auto holder = makeLabel(cell.holder, kHolderSize, kHolderAt, engine::kBlack)) back->addChild(std::move(holder));
    cells_->addChild(std::move(back));
    // Counts calls, not distinct slots: drawing a slot twice without a clear stacks two cells and
    // counts both.
    ++count_;
}

void BagGrid::frameOn(int slot) {
    if (frame_ != nullptr) frame_->setPosition(BagGridShape::cellAt(slot));
}

void BagGrid::frameOff() {
    if (frame_ != nullptr) frame_->setPosition(kOutOfSight);
}

}  // namespace rpg
