/*
 * Bends the progress of an inner action along a sine curve, calling the inner update directly and
 * never its advance.
 */
#include <cmath>
#include <numbers>

#include "engine/actions/Actions.h"

namespace engine {

EaseAction::EaseAction(Ref<IntervalAction> inner)
    : IntervalAction(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {}

void EaseAction::start(Node* target) {
    IntervalAction::start(target);
    if (inner_) inner_->start(target);
}

void EaseAction::stop() {
    if (inner_ && inner_->getTarget()) inner_->stop();
    IntervalAction::stop();
}

void EaseAction::update(float progress) {
    // The end bypasses the curve, whose rounding could miss 1, so the inner action lands exactly
    // on its final values.
    if (inner_) inner_->update(progress >= 1 ? 1.f : ease(progress));
}

Ref<EaseSineIn> EaseSineIn::create(Ref<IntervalAction> inner) {
    return std::make_shared<EaseSineIn>(std::move(inner));
}

float EaseSineIn::ease(float progress) const {
    // Slow at first: progress 0.5 gives about 0.29.
    return 1 - std::cos(progress * std::numbers::pi_v<float> / 2);
}

Ref<EaseSineOut> EaseSineOut::create(Ref<IntervalAction> inner) {
    return std::make_shared<EaseSineOut>(std::move(inner));
}

float EaseSineOut::ease(float progress) const {
    // Fast at first: progress 0.5 gives about 0.71.
    return std::sin(progress * std::numbers::pi_v<float> / 2);
}

Ref<EaseSineInOut> EaseSineInOut::create(Ref<IntervalAction> inner) {
    return std::make_shared<EaseSineInOut>(std::move(inner));
}

float EaseSineInOut::ease(float progress) const {
    // Slow at both ends: 0.25 gives about 0.15, and 0.5 gives 0.5.
    return -(std::cos(std::numbers::pi_v<float> * progress) - 1) / 2;
}

}  // namespace engine
