/*
 * Supplies the pressable items of a menu: a plain one, one that swaps images by state, one that
 * greys its label and one that steps through a list of other items. The base class holds the
 * enabled and selected flags and runs the call-back. The others build on it by updating their
 * child nodes as the state changes. Their factories return null when the normal image, the label
 * or the list they depend on is missing.
 */
#include "engine/widgets/MenuItem.h"

#include "engine/widgets/Sprite.h"

namespace engine {

namespace {

constexpr Color3 kDisabledGrey{126, 126, 126};

}  // namespace

Ref<MenuItem> MenuItem::create(MenuCallback callback) {
    auto item = std::make_shared<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() = default;

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The call-back may remove this item, its menu or its scene; both stay alive until it returns.
    const Ref<Node> keep = self();
    // Calling a copy lets the call-back replace callback_ while it is still running.
    const MenuCallback callback = callback_;
    callback(this);
}

Rect MenuItem::hitBox() const {
    // In the item's own coordinates, to match the converted point that Menu::itemAt() tests.
    return {{0, 0}, getContentSize()};
}

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                           MenuCallback callback) {
    if (!normal) return nullptr;
    auto item = std::make_shared<MenuItemSprite>();
    item->setNormalImage(std::move(normal));
    item->setSelectedImage(std::move(selected));
    item->setDisabledImage(std::move(disabled));
    item->setCallback(std::move(callback));
    return item;
}

Ref<MenuItemSprite> MenuItemSprite::create(Ref<Node> normal, Ref<Node> selected, MenuCallback callback) {
    return create(std::move(normal), std::move(selected), nullptr, std::move(callback));
}

void MenuItemSprite::replace(Ref<Node>& slot, Ref<Node> image) {
    // Setting the same image again must stop here, or it would be removed from its parent and
    // attached anew.
    if (slot == image) return;
    // The old image has to leave while the slot still refers to it.
    if (slot) removeChild(slot.get(), true);
    slot = std::move(image);
    if (slot) {
        slot->setAnchorPoint({0, 0});
        slot->setPosition(0, 0);
        addChild(slot);
    }
    // Also needed when the slot was just emptied: if the removed image was the one on show, the
    // normal image has to reappear.
    showState();
}

void MenuItemSprite::setNormalImage(Ref<Node> image) {
    // The size is read before the move below. It follows the normal image alone, and clearing that
    // image leaves the size as it was.
    if (image) setContentSize(image->getContentSize());
    replace(normal_, std::move(image));
}

void MenuItemSprite::setSelectedImage(Ref<Node> image) {
    replace(selected_, std::move(image));
}

void MenuItemSprite::setDisabledImage(Ref<Node> image) {
    replace(disabled_, std::move(image));
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showState();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showState();
}

void MenuItemSprite::showState() {
    // The state's own image when there is one, the normal image otherwise.
    Node* shown = normal_.get();
    // Being disabled outranks being selected: an item that is both shows its disabled image, or
    // the normal one if it has none, but not the selected one.
    if (!isEnabled()) {
        if (disabled_) shown = disabled_.get();
    } else if (isSelected() && selected_) {
        shown = selected_.get();
    }
    for (Node* image : {normal_.get(), selected_.get(), disabled_.get()}) {
        // Comparing nodes rather than slots keeps an image visible even if the same node fills two
        // slots.
        if (image) image->setVisible(image == shown);
    }
}

Ref<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                         const std::string& disabled, MenuCallback callback) {
    Ref<Sprite> normalImage = Sprite::createWithFrameName(normal);
    // Only the normal frame is required. If one of the others yields no sprite, its slot stays
    // empty and showState() falls back to the normal image.
    if (!normalImage) return nullptr;
    auto item = std::make_shared<MenuItemImage>();
    item->normalName_ = normal;
    item->setNormalImage(std::move(normalImage));
    if (!selected.empty()) item->setSelectedImage(Sprite::createWithFrameName(selected));
    if (!disabled.empty()) item->setDisabledImage(Sprite::createWithFrameName(disabled));
    item->setCallback(std::move(callback));
    return item;
}

Ref<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                         MenuCallback callback) {
    return create(normal, selected, "", std::move(callback));
}

Ref<MenuItemLabel> MenuItemLabel::create(Ref<Node> label, MenuCallback callback) {
    if (!label) return nullptr;
    auto item = std::make_shared<MenuItemLabel>();
    item->setContentSize(label->getContentSize());
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 0);
    item->addChild(label);
    // Moved only after the last use of `label`; from here on the member is used.
    item->label_ = std::move(label);
    item->color_ = item->label_->getColor();
    item->setCallback(std::move(callback));
    return item;
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Only a real change touches the colour. Disabling twice would otherwise save the grey as the
    // label's own colour, and enabling could not bring the old one back.
    if (enabled != isEnabled()) {
        if (!enabled) color_ = label_->getColor();
        label_->setColor(enabled ? color_ : kDisabledGrey);
    }
    // Comes last because the test above needs the previous state.
    MenuItem::setEnabled(enabled);
}

Ref<MenuItemToggle> MenuItemToggle::create(std::vector<Ref<MenuItem>> items, MenuCallback callback) {
    // Null entries go first, so a list of nothing but nulls counts as empty and later loops can
    // use each item unchecked.
    std::erase(items, nullptr);
    if (items.empty()) return nullptr;
    auto toggle = std::make_shared<MenuItemToggle>();
    for (const Ref<MenuItem>& item : items) {
        item->setPosition(0, 0);
        toggle->addChild(item);
    }
    toggle->items_ = std::move(items);
    toggle->setCallback(std::move(callback));
    // Must follow the assignment to items_, since an empty list makes setSelectedIndex() return
    // without effect. It hides all but the first item and takes over that item's size.
    toggle->setSelectedIndex(0);
    return toggle;
}

void MenuItemToggle::setSelectedIndex(int index) {
    // An index out of range is ignored and the current choice stays.
    if (items_.empty() || index < 0 || index >= static_cast<int>(items_.size())) return;
    index_ = index;
    for (std::size_t i = 0; i < items_.size(); ++i) items_[i]->setVisible(static_cast<int>(i) == index_);
    setContentSize(items_[static_cast<std::size_t>(index_)]->getContentSize());
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return items_.empty() ? nullptr : items_[static_cast<std::size_t>(index_)].get();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // The hidden items are switched too, so the next one to be shown already has the right state.
    for (const Ref<MenuItem>& item : items_) item->setEnabled(enabled);
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Only the item on show is pressed. Menu::touchEnded() unselects before it activates, so the
    // release reaches this same item before the index moves on.
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // Wraps at the end: with three items, index 2 goes to (2 + 1) % 3 = 0. The step comes before
    // the call-back, which therefore sees the new choice, and it happens even when no call-back is
    // set. The inner items' own call-backs are not run.
    setSelectedIndex((index_ + 1) % static_cast<int>(items_.size()));
    MenuItem::activate();
}

}  // namespace engine
