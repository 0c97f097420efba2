/*
 * Shows the equipment three rows a page and, for the chosen item, its picture, values and three
 * sockets. setMatters takes ownership of the items and starts at the first page;
 * updateMattersItems draws a page and chooses its first row, and setMattersTarget fills the detail
 * and leads to drawSockets. A press on a filled socket only calls the takeOut_ callback. The scene
 * later changes the item it got from find and reports it through itemChanged, which redraws the
 * sockets.
 */
#include "growth/StoneInlayLayer.h"

#include <algorithm>

#include "core/DataManager.h"
#include "core/Format.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/NineSlice.h"
#include "engine/widgets/Sprite.h"
#include "growth/GrowthWidgets.h"

namespace rpg {

namespace {

struct Frame {
    engine::Size size;
    engine::Point centre;
};
// Taken as size and centre, the left panel spans x from 437 to 747 and the right one from 745 to
// 1007, so their edges overlap by 2.
constexpr Frame kFrames[] = {{{310, 385}, {592, 273}}, {{262, 385}, {876, 273}}};
constexpr engine::Point kShapeAt{757, 101};
constexpr float kShapeScale = 0.7F;
constexpr engine::Point kLeftArrowAt{571, 90};
constexpr engine::Point kRightArrowAt{627, 90};
constexpr engine::Point kIconFrameAt{757, 350};
constexpr engine::Point kNameAt{859, 402};
constexpr engine::Point kPageAt{578, 108};
constexpr float kTextSize = 30;
// The selection frame is parked here while there is no row to mark.
constexpr engine::Point kOutOfSight{-400, 0};

/// The rows: the first at (454, 358), each 95 lower.
constexpr engine::Point kFirstRow{454, 358};
constexpr float kRowStep = 95;
constexpr engine::Point kRowIconAt{4, 4};
constexpr engine::Point kRowNameAt{96, 46};
constexpr float kRowNameSize = 32;
constexpr engine::Point kRowCaptionAt{106, 6};
constexpr float kRowCaptionSize = 22;

constexpr engine::Point kDetailIconAt{762, 355};
constexpr engine::Point kLevelAt{859, 372};
constexpr engine::Point kFirstValueAt{862, 348};
constexpr float kValueStep = 125;
constexpr float kValueSize = 22;

constexpr engine::Point kSocketsAt[] = {{840, 254}, {780, 140}, {905, 140}};
constexpr float kSocketScale = 0.7F;
constexpr engine::Point kSocketStoneAt{7, 7};

// Text ids.
constexpr int kWorn = 40155;
constexpr int kFree = 40057;

// Rows count from 0 downward: row 2 is at y = 358 - 95 * 2 = 168.
engine::Point rowAt(int row) {
    return {kFirstRow.x, kFirstRow.y - kRowStep * static_cast<float>(row)};
}

}  // namespace

engine::Ref<StoneInlayLayer> StoneInlayLayer::create(TakeOut takeOut) {
    return engine::makeNode<StoneInlayLayer>(std::move(takeOut));
}

bool StoneInlayLayer::init(TakeOut takeOut) {
    takeOut_ = std::move(takeOut);
    for (const Frame& frame : kFrames)
        if (auto panel = makePanel("grid_frame.png", frame.size, frame.centre)) addChild(std::move(panel));
    if (auto shape = makePicture("stone_shape.png", kShapeAt)) {
        shape->setScale(kShapeScale);
        addChild(std::move(shape));
    }
    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    const PageArrows arrows = addPageArrows(
        *menu, kLeftArrowAt, kRightArrowAt, [this] { menuLeftCallback(); }, [this] { menuRightCallback(); });
    left_ = arrows.back;
    right_ = arrows.forward;
    addChild(std::move(menu));
    // Three separate layers, so that the detail and the sockets can be cleared and redrawn while
    // the rows stay.
    for (engine::Node** layer : {&rows_, &detail_, &socketLayer_}) {
        auto node = engine::Node::create();
        *layer = node.get();
        addChild(std::move(node));
    }
    // A child of this node and not of rows_, so it outlives the clearing of the rows and only has
    // to be moved.
    if (auto frame = makePicture("bag_bg_select.png", kOutOfSight)) {
        frame_ = frame.get();
        addChild(std::move(frame));
    }
    if (auto frame = makePicture("bagitem_bg_select.png", kIconFrameAt)) addChild(std::move(frame));
    if (auto name = makeLabel("", kTextSize, kNameAt, engine::kBlack)) {
        name_ = name.get();
        addChild(std::move(name));
    }
    if (auto page = makeLabel("", kTextSize, kPageAt, engine::kBlack)) {
        pageLabel_ = page.get();
        addChild(std::move(page));
    }
    pager_.applyTo(left_, right_);
    return true;
}

void StoneInlayLayer::setMatters(std::vector<std::unique_ptr<VMatter>> matters) {
    matters_ = std::move(matters);
    // The old target went with the list replaced above, so it must not be compared or drawn again.
    target_ = nullptr;
    pager_.setCount(static_cast<int>(matters_.size()));
    pager_.setPage(0);
    // Cleared here because an empty list never reaches setMattersTarget, and the last item's
    // detail would stay on screen.
    detail_->removeAllChildren();
    socketLayer_->removeAllChildren();
    // The menu it pointed to was a child of the layer just emptied.
    sockets_ = nullptr;
    if (name_ != nullptr) name_->setString("");
    updateMattersItems();
}

// The item stays owned by matters_, so the pointer holds only until the next setMatters.
VMatter* StoneInlayLayer::find(const std::string& itemId) const {
    const auto found = std::ranges::find(matters_, itemId, &VMatter::getID);
    return found == matters_.end() ? nullptr : found->get();
}

void StoneInlayLayer::itemChanged(const VMatter& item) {
    // Compared by address, so `item` has to be the object find returned and not a copy. The rows
    // are not redrawn.
    if (&item == target_) setMattersTarget(target_);
}

// Draws the current page and chooses its first row, so turning a page also changes the target.
void StoneInlayLayer::updateMattersItems() {
    rows_->removeAllChildren();
    const DataManager& data = dataManager();
    for (int row = 0; row < pager_.shown(); ++row) {
        // The row gives the place on screen, the index the item: the first row of the second page
        // is matters_[3]. The button's callback keeps both by value.
        const std::size_t index = pager_.entry(row);
        const VMatter& item = *matters_[index];
        auto button = makeButton(
            "bag_bg.png", "bag_bg_select.png", rowAt(row),
            [this, row, index](engine::Node*) {
                if (frame_ != nullptr) frame_->setPosition(rowAt(row));
                setMattersTarget(matters_[index].get());
            },
            "bag_bg_select.png");
        if (!button) continue;
        if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + item.getIconId() + ".png"))) {
            icon->setAnchorPoint({0, 0});
            icon->setPosition(kRowIconAt);
            // Name and caption hang on the icon, so their positions count from its corner and not
            // from the row's.
            if (auto name = makeLabel(item.getName(), kRowNameSize, kRowNameAt, getTypeColor(item.getGrade())))
                icon->addChild(std::move(name));
            // A hero id above 0 means that someone wears the item.
            const int caption = engine::toInt(item.getHeroId()) > 0 ? kWorn : kFree;
            if (auto line = makeLabel(data.text(caption), kRowCaptionSize, kRowCaptionAt, engine::kBlack))
                icon->addChild(std::move(line));
            button->addChild(std::move(icon));
        }
        auto menu = engine::Menu::create(std::move(button));
        menu->setPosition({0, 0});
        rows_->addChild(std::move(menu));
    }
    if (!matters_.empty()) {
        if (frame_ != nullptr) frame_->setPosition(rowAt(0));
        setMattersTarget(matters_[pager_.entry(0)].get());
    } else if (frame_ != nullptr) {
        frame_->setPosition(kOutOfSight);
    }
    if (pageLabel_ != nullptr) pageLabel_->setString(pager_.label());
    pager_.applyTo(left_, right_);
}

// Needs an item that is not null. Calling it again with the same item is how a change in its
// sockets gets drawn.
void StoneInlayLayer::setMattersTarget(VMatter* item) {
    target_ = item;
    detail_->removeAllChildren();
    socketLayer_->removeAllChildren();
    const DataManager& data = dataManager();
    if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + item->getIconId() + ".png"))) {
        icon->setAnchorPoint({0, 0});
        icon->setPosition(kDetailIconAt);
        detail_->addChild(std::move(icon));
    }
    if (name_ != nullptr) name_->setString(item->getName());
    addLabel(*detail_, "Lv " + item->getDuan(), kTextSize, kLevelAt);
    int shown = 0;
    for (const std::string& text : itemValueLines(*item)) {
        // The values stand side by side, the first at x = 862 and the second at 987.
        const engine::Point at{kFirstValueAt.x + kValueStep * static_cast<float>(shown++), kFirstValueAt.y};
        addLabel(*detail_, text, kValueSize, at);
    }
    drawSockets(*item);
}

void StoneInlayLayer::drawSockets(const VMatter& item) {
    const DataManager& data = dataManager();
    // Sockets count from 1 in the callback and the tags, but from 0 in this array and in
    // kSocketsAt.
    const std::string stones[] = {item.getStone1(), item.getStone2(), item.getStone3()};
    auto menu = engine::Menu::create();
    menu->setPosition({0, 0});
    for (int socket = 1; socket <= kSockets; ++socket) {
        const std::string& stone = stones[socket - 1];
        // The callback keeps its own copy of the id, so it does not depend on the item's lifetime.
        const std::string itemId = item.getID();
        auto button = makeButton(
            "npc_itembg.png", "npc_itembg_over.png", kSocketsAt[socket - 1],
            [this, itemId, socket](engine::Node* pressed) {
                // Once: the answer redraws the sockets.
                static_cast<engine::MenuItem*>(pressed)->setEnabled(false);
                if (takeOut_) takeOut_(itemId, socket);
            },
            "npc_itembg_over.png");
        if (!button) continue;
        button->setScale(kSocketScale);
        button->setTag(socket);
        // A stone id of 0 or less means an empty socket: its button is drawn but cannot be
        // pressed. Taking a stone out sets the id to \"0\".
        if (engine::toInt(stone) <= 0) {
            button->setEnabled(false);
        } else {
            const Row row = data.getConfig(Table::Stone, stone);
            if (auto icon = engine::Sprite::createWithFile(data.findResPath("matter/" + row.text("icon") + ".png"))) {
                icon->setAnchorPoint({0, 0});
                icon->setPosition(kSocketStoneAt);
                button->addChild(std::move(icon), 0, 1);
            }
        }
        menu->addChild(std::move(button));
    }
    // Read before the move below, which leaves `menu` empty.
    sockets_ = menu.get();
    socketLayer_->addChild(std::move(menu));
}

void StoneInlayLayer::menuLeftCallback() {
    // The page turns inside the last test, so a tutorial step or a list not yet loaded must be
    // ruled out before it.
    if (dataManager().guiding || !loaded || !pager_.back()) return;
    updateMattersItems();
}

void StoneInlayLayer::menuRightCallback() {
    if (dataManager().guiding || !loaded || !pager_.forward()) return;
    updateMattersItems();
}

}  // namespace rpg
