/*
 * Follows one finger across a layer of items and activates the item it is lifted on. touchBegan()
 * stores the pressed item in tracked_ and the touch in finger_, and the later handlers ignore
 * other touches. A move is first offered to an enclosing scroll view and only then changes the
 * pressed item. Release, cancelling, handing over and leaving the scene all let go of both fields.
 */
#include "engine/widgets/Menu.h"

#include <cmath>

#include "engine/input/TouchDispatcher.h"
#include "engine/widgets/ScrollView.h"

namespace engine {

Ref<Menu> Menu::create() {
    return std::make_shared<Menu>();
}

Ref<Menu> Menu::create(std::vector<Ref<MenuItem>> items) {
    auto menu = create();
    for (Ref<MenuItem>& item : items) menu->addChild(std::move(item));
    return menu;
}

Menu::Menu() {
    setPosition(0, 0);
    setTargetedTouch(menuPriority_, true);
}

void Menu::setTouchPriority(int priority) {
    menuPriority_ = priority;
    setTargetedTouch(priority, true);
}

void Menu::onEnter() {
    // A menu takes taps whatever the layer touch switch says; its handler is its own.
    if (!hasTargetedTouch()) setTargetedTouch(menuPriority_, true);
    Layer::onEnter();
}

MenuItem* Menu::itemAt(Point world) const {
    if (!enabled_) return nullptr;
    const auto& children = getChildren();
    // The last drawn lies on top.
    for (auto each = children.rbegin(); each != children.rend(); ++each) {
        auto* item = dynamic_cast<MenuItem*>(each->get());
        // Disabled items are passed over rather than blocking, so an enabled one beneath can still
        // be hit.
        if (!item || !item->isEnabled()) continue;
        if (item->hitBox().contains(item->convertToNodeSpace(world)) && item->isShownAt(world)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    if (finger_ >= 0) return false;  // one finger at a time
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    // Shared ownership keeps the item alive even if it is removed while the finger holds it.
    tracked_ = std::static_pointer_cast<MenuItem>(item->self());
    if (!tracked_) return false;
    finger_ = touch.id;
    tracked_->selected();
    return true;
}

bool Menu::handToScroller(const Touch& touch) {
    // Measured from where the finger first touched, so a slow drag of many small moves adds up: 3
    // across and 4 up count as 5.
    const Point moved = touch.location - touch.startLocation;
    if (std::hypot(moved.x, moved.y) < ScrollView::kDragThreshold) return false;
    for (Node* up = getParent(); up; up = up->getParent()) {
        auto* scroller = dynamic_cast<ScrollView*>(up);
        if (!scroller) continue;
        // The nearest scroll view decides; when it cannot take the finger, no outer one is tried.
        if (!scroller->canAdoptTouch() || !scroller->hasTargetedTouch()) return false;
        // The item is released and the menu's own state cleared before the dispatcher passes the
        // finger on.
        if (tracked_) tracked_->unselected();
        tracked_.reset();
        finger_ = -1;
        // The view is asked after menus, so it receives this very move.
        TouchDispatcher::instance().handOver(*this, *scroller, touch.id);
        scroller->adoptTouch(touch);
        return true;
    }
    return false;
}

void Menu::touchMoved(const Touch& touch) {
    if (touch.id != finger_) return;
    if (handToScroller(touch)) return;
    MenuItem* item = itemAt(touch.location);
    if (item == tracked_.get()) {
        if (tracked_ && !tracked_->isSelected()) tracked_->selected();
        return;
    }
    // Moving off an item lets it go; moving onto another takes that one up.
    if (tracked_) tracked_->unselected();
    // Off every item this becomes null while finger_ stays claimed, so sliding back onto an item
    // presses it again.
    tracked_ = item ? std::static_pointer_cast<MenuItem>(item->self()) : nullptr;
    if (tracked_) tracked_->selected();
}

void Menu::touchEnded(const Touch& touch) {
    if (touch.id != finger_) return;
    // All touch state is reset before the item runs, so its call-back finds the menu ready for a
    // new touch. The local `item` holds the last needed reference.
    finger_ = -1;
    const Ref<MenuItem> item = std::move(tracked_);
    tracked_.reset();
    if (!item) return;
    item->unselected();
    // Asked afresh, so an item disabled or hidden since the last move does not fire.
    if (itemAt(touch.location) != item.get()) return;
    const Ref<Node> keep = self();  // the item's call-back may remove this menu
    item->activate();
}

void Menu::touchCancelled(const Touch& touch) {
    if (touch.id != finger_) return;
    finger_ = -1;
    const Ref<MenuItem> item = std::move(tracked_);
    tracked_.reset();
    if (item) item->unselected();
}

void Menu::onExit() {
    // A late end or cancel for the old finger no longer matches and is ignored.
    finger_ = -1;
    if (tracked_) {
        tracked_->unselected();
        tracked_.reset();
    }
    Layer::onExit();
}

}  // namespace engine
