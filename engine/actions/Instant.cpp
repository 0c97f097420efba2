#include "engine/actions/Actions.h"

namespace engine {

Ref<Place> Place::create(Point position) {
    return std::make_shared<Place>(position);
}

void Place::update(float /*progress*/) {
    if (target_) target_->setPosition(position_);
}

Ref<CallFunc> CallFunc::create(std::function<void()> call) {
    if (!call) return std::make_shared<CallFunc>(nullptr);
    return std::make_shared<CallFunc>([call = std::move(call)](Node*) { call(); });
}

Ref<CallFunc> CallFunc::create(std::function<void(Node* target)> call) {
    return std::make_shared<CallFunc>(std::move(call));
}

void CallFunc::start(Node* target) {
    IntervalAction::start(target);
    called_ = false;
}

void CallFunc::update(float /*progress*/) {
    // Once per run, even when an ease asks again; the call may stop this action or remove its node.
    if (called_ || !target_) return;
    called_ = true;
    if (call_) call_(target_);
}

Ref<Show> Show::create() {
    return std::make_shared<Show>();
}

void Show::update(float /*progress*/) {
    if (target_) target_->setVisible(true);
}

Ref<Hide> Hide::create() {
    return std::make_shared<Hide>();
}

void Hide::update(float /*progress*/) {
    if (target_) target_->setVisible(false);
}

Ref<RemoveSelf> RemoveSelf::create() {
    return std::make_shared<RemoveSelf>();
}

void RemoveSelf::update(float /*progress*/) {
    if (target_) target_->removeFromParent(true);
}

}  // namespace engine
