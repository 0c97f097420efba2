/*
 * Moves the menu, the main button and the chat strip together. open and close set the mark at once
 * and leave the motion to slide, so the mark can differ from what is on screen until the actions
 * end.
 */
#include "town/FeatureMenu.h"

#include "engine/actions/Actions.h"
#include "town/HudRules.h"
#include "ui/MiniChatLayer.h"

namespace rpg {

namespace {

// Opening turns the main button anticlockwise, closing clockwise.
constexpr float kOpenTurn = -360;
constexpr float kCloseTurn = 360;

}  // namespace

engine::Ref<FeatureMenu> FeatureMenu::create() {
    return engine::makeNode<FeatureMenu>();
}

bool FeatureMenu::init() {
    setPosition(closedPlace());
    return true;
}

void FeatureMenu::setEntries(const std::vector<engine::Ref<engine::MenuItem>>& entries) {
    removeAllChildren();
    // openPlace depends on this count, but the menu is not moved here; a new count shows in its
    // place at the next open.
    count_ = 0;
    for (const auto& entry : entries) {
        entry->setPosition(hudrules::kFeatureStep * static_cast<float>(count_), 0);
        addChild(entry);
        ++count_;
    }
}

engine::Point FeatureMenu::openPlace() const {
    return {hudrules::openMenuX(count_), hudrules::kMenuY};
}

engine::Point FeatureMenu::closedPlace() {
    return {hudrules::kMenuClosedX, hudrules::kMenuY};
}

void FeatureMenu::open(bool markOpen) {
    markedClosed_ = !markOpen;
    slide(openPlace(), kOpenTurn, kStripAside);
}

void FeatureMenu::close() {
    markedClosed_ = true;
    slide(closedPlace(), kCloseTurn, kStripHome);
}

void FeatureMenu::slide(engine::Point to, float turn, engine::Point strip) {
    runAction(engine::MoveTo::create(kSlideSeconds, to));
    // The button is a plain pointer: whoever set it must keep it alive or reset it to null. A full
    // turn leaves its angle as it was.
    if (mainButton_ != nullptr) mainButton_->runAction(engine::RotateBy::create(kTurnSeconds, turn));
    if (auto* chat = MiniChatLayer::getInstance()) chat->runAction(engine::MoveTo::create(kTurnSeconds, strip));
}

}  // namespace rpg
