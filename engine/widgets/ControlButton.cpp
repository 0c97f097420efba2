/*
 * Assembles a push button from child nodes and turns one claimed touch into highlight changes and
 * call-backs. Sizing goes through setContentSize(), whose layout() step centres the parts and
 * stretches the backgrounds to the button. A touch enters at touchBegan(), which tests it,
 * highlights and fires the first call-back, and leaves through touchEnded() or touchCancelled(),
 * which both clear the highlight. While highlighted_ is set, a further touch is refused.
 */
#include "engine/widgets/ControlButton.h"

#include "engine/widgets/NineSlice.h"

namespace engine {

Ref<ControlButton> ControlButton::create(Ref<Node> background, Ref<Node> highlighted, Ref<Node> title) {
    if (!background) return nullptr;
    auto button = std::make_shared<ControlButton>();
    // Read before the move on the next line empties `background`.
    const Size size = background->getContentSize();
    button->background_ = std::move(background);
    button->addChild(button->background_, 0);
    if (highlighted) {
        button->highlightedBackground_ = std::move(highlighted);
        button->highlightedBackground_->setVisible(false);
        button->addChild(button->highlightedBackground_, 0);
    }
    if (title) {
        button->title_ = std::move(title);
        button->addChild(button->title_, 1);
    }
    // Sizing comes last because it runs layout(), which can only place parts already stored in the
    // members.
    button->setContentSize(size);
    return button;
}

Ref<ControlButton> ControlButton::createWithFrames(const std::string& normalFrame, const std::string& highlightedFrame,
                                                   Size preferredSize, Ref<Node> title) {
    Ref<NineSlice> normal = NineSlice::createWithFrameName(normalFrame);
    if (!normal) return nullptr;
    Ref<NineSlice> highlighted = highlightedFrame.empty() ? nullptr : NineSlice::createWithFrameName(highlightedFrame);
    if (!highlightedFrame.empty() && !highlighted) return nullptr;
    // `normal` was checked above, so create() cannot return null here and the result is used
    // unchecked.
    auto button = create(std::move(normal), std::move(highlighted), std::move(title));
    button->normalName_ = normalFrame;
    button->setPreferredSize(preferredSize);
    return button;
}

ControlButton::ControlButton() {
    // Placed by its centre, unlike other layers.
    ignoreAnchorPointForPosition(false);
    setAnchorPoint({0.5f, 0.5f});
    // No part exists yet, so layout() skips its null members and only the size is set.
    ControlButton::setContentSize({});
    setTargetedTouch(buttonPriority_, true);
}

void ControlButton::setPreferredSize(Size size) {
    setContentSize(size);
}

void ControlButton::setContentSize(Size size) {
    Layer::setContentSize(size);
    layout();
}

void ControlButton::layout() {
    const Size size = getContentSize();
    // A 200 by 60 button puts its parts at (100, 30). The title is centred there too but keeps its
    // own size.
    const Point centre{size.width / 2, size.height / 2};
    for (Node* part : {background_.get(), highlightedBackground_.get()}) {
        if (!part) continue;
        part->setAnchorPoint({0.5f, 0.5f});
        part->setPosition(centre);
        part->setContentSize(size);
    }
    if (title_) {
        title_->setAnchorPoint({0.5f, 0.5f});
        title_->setPosition(centre);
    }
}

void ControlButton::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling under a held finger drops the highlight at once; the release then fires nothing,
    // since touchEnded() tests enabled_ again.
    if (!enabled) setHighlighted(false);
}

void ControlButton::setTouchPriority(int priority) {
    // Kept so that onEnter() can register again with the same priority.
    buttonPriority_ = priority;
    setTargetedTouch(priority, true);
}

void ControlButton::onEnter() {
    if (!hasTargetedTouch()) setTargetedTouch(buttonPriority_, true);
    Layer::onEnter();
}

void ControlButton::setHighlighted(bool highlighted) {
    highlighted_ = highlighted;
    if (highlightedBackground_) {
        highlightedBackground_->setVisible(highlighted);
        // The normal background is hidden only when there is another to show in its place.
        if (background_) background_->setVisible(!highlighted);
    }
}

bool ControlButton::touchBegan(const Touch& touch) {
    if (!enabled_ || highlighted_) return false;
    const Point local = convertToNodeSpace(touch.location);
    if (!Rect({0, 0}, getContentSize()).contains(local) || !isShownAt(touch.location)) return false;
    setHighlighted(true);
    if (touchDown_) {
        const Ref<Node> keep = self();  // the call-back may remove the button
        // A copy is called, so the call-back may set a new one without destroying the function
        // that is running.
        const MenuCallback call = touchDown_;
        call(this);
    }
    return true;
}

void ControlButton::touchEnded(const Touch& touch) {
    // Cleared before any test, so a release outside the box or on a disabled button also ends the
    // highlight.
    setHighlighted(false);
    const Point local = convertToNodeSpace(touch.location);
    if (!enabled_ || !touchUpInside_ || !Rect({0, 0}, getContentSize()).contains(local)) return;
    const Ref<Node> keep = self();
    const MenuCallback call = touchUpInside_;
    call(this);
}

void ControlButton::touchCancelled(const Touch& /*touch*/) {
    setHighlighted(false);
}

}  // namespace engine
