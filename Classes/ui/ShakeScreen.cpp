/*
 * Shakes a node by setting it to random offsets from the place saved in start. Each update
 * measures from that saved place and not from the current one, so the jumps do not add up to a
 * drift. stop puts the node back.
 */
#include "ui/ShakeScreen.h"

#include <memory>

#include "engine/base/Random.h"

namespace rpg {

namespace {

/// In [low, high).
float between(float low, float high) {
    return low + (high - low) * static_cast<float>(engine::Random::shared().fraction());
}

}  // namespace

engine::Ref<ShakeScreen> ShakeScreen::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

engine::Ref<ShakeScreen> ShakeScreen::createWithStrength(float duration, float strengthX, float strengthY) {
    return std::make_shared<ShakeScreen>(duration, strengthX, strengthY);
}

ShakeScreen::ShakeScreen(float duration, float strengthX, float strengthY)
    : IntervalAction(duration), strengthX_(strengthX), strengthY_(strengthY) {}

void ShakeScreen::start(engine::Node* target) {
    IntervalAction::start(target);
    start_ = target->getPosition();
}

void ShakeScreen::update(float progress) {
    if (target_ == nullptr) return;
    // With a strength of 10, halfway through the action the offset lies between -5 and 5.
    const float dx = between(-strengthX_, strengthX_) * progress;
    const float dy = between(-strengthY_, strengthY_) * progress;
    target_->setPosition(start_.x + dx, start_.y + dy);
}

void ShakeScreen::stop() {
    // Without this the node would stay at its last random offset, and offsets are widest near the
    // end.
    if (target_ != nullptr) target_->setPosition(start_);
    IntervalAction::stop();
}

}  // namespace rpg
