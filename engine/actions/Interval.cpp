/*
 * Changes one property of a node over time. Each start records the node's present value, and
 * update works out the new value from that record and the progress alone, so steps of uneven
 * length add up no error and skipped frames do no harm. Changes made to the same property by
 * others during a run are therefore overwritten at the next update. MoveTo and ProgressTo differ:
 * they claim a channel on the node and write only while they are its driver.
 */
#include <cmath>

#include "engine/actions/Actions.h"

namespace engine {

namespace {

float mix(float from, float to, float progress) {
    // Returns the end value itself from progress 1 on, since the formula could miss it by a
    // rounding error, and progress above 1 would overshoot.
    return progress >= 1 ? to : from + (to - from) * progress;
}

std::uint8_t mixByte(std::uint8_t from, std::uint8_t to, float progress) {
    // Rounds to the nearest value instead of cutting off: halfway from 0 to 255 is 127.5, which
    // becomes 128. Progress must not be negative, or the result could leave the range of a byte.
    return static_cast<std::uint8_t>(std::lround(mix(from, to, progress)));
}

}  // namespace

Ref<Delay> Delay::create(float duration) {
    return std::make_shared<Delay>(duration);
}

Ref<MoveTo> MoveTo::create(float duration, Point end) {
    return std::make_shared<MoveTo>(duration, end);
}

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->getPosition();
    // Claims the move channel; once another action has become its driver, update leaves the
    // position alone.
    target->setDriver(Node::Channel::Move, this);
}

void MoveTo::update(float progress) {
    if (!target_ || !target_->isDriver(Node::Channel::Move, this)) return;
    target_->setPosition(mix(start_.x, end_.x, progress), mix(start_.y, end_.y, progress));
}

Ref<MoveBy> MoveBy::create(float duration, Point delta) {
    return std::make_shared<MoveBy>(duration, delta);
}

void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->getPosition();
}

void MoveBy::update(float progress) {
    if (!target_) return;
    // The end counts from where this run started, so running a delta of 10 twice from 0 ends at 10
    // and then at 20.
    const Point end = start_ + delta_;
    target_->setPosition(mix(start_.x, end.x, progress), mix(start_.y, end.y, progress));
}

Ref<JumpBy> JumpBy::create(float duration, Point delta, float height, int jumps) {
    return std::make_shared<JumpBy>(duration, delta, height, jumps);
}

void JumpBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->getPosition();
}

void JumpBy::update(float progress) {
    if (!target_) return;
    const Point end = start_ + delta_;
    if (progress >= 1) {
        target_->setPosition(end);
        return;
    }
    // Each arc is a parabola over its share of the time, computed from the start: no step adds to the last.
    const float arcs = progress * static_cast<float>(std::max(jumps_, 1));
    // The fraction tells how far the present arc has come. With 2 jumps and a height of 40,
    // progress 0.25 gives 0.5 arcs and the full lift of 40, while progress 0.5 gives a whole arc
    // and no lift.
    const float within = arcs - std::floor(arcs);
    const float lift = height_ * 4 * within * (1 - within);
    target_->setPosition(mix(start_.x, end.x, progress), mix(start_.y, end.y, progress) + lift);
}

Ref<ScaleTo> ScaleTo::create(float duration, float scale) {
    return std::make_shared<ScaleTo>(duration, scale, scale);
}

Ref<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY) {
    return std::make_shared<ScaleTo>(duration, scaleX, scaleY);
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (!target_) return;
    target_->setScaleX(mix(startX_, endX_, progress));
    target_->setScaleY(mix(startY_, endY_, progress));
}

Ref<ScaleBy> ScaleBy::create(float duration, float factor) {
    return std::make_shared<ScaleBy>(duration, factor, factor);
}

Ref<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY) {
    return std::make_shared<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::start(Node* target) {
    ScaleTo::start(target);
    // The end depends on the scale at the start, so it is worked out anew for each run: a factor
    // of 2 from scale 1 ends at 2, and a second run at 4. The inherited update does the rest.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

Ref<RotateBy> RotateBy::create(float duration, float degrees) {
    return std::make_shared<RotateBy>(duration, degrees);
}

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->getRotation();
}

void RotateBy::update(float progress) {
    if (target_) target_->setRotation(mix(start_, start_ + delta_, progress));
}

Ref<RotateTo> RotateTo::create(float duration, float degrees) {
    return std::make_shared<RotateTo>(duration, degrees);
}

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = std::fmod(target->getRotation(), 360.f);
    // Takes the shorter way round. From 350 to 10 the difference is -340, which becomes 20, so the
    // node turns on to 370, the same heading as 10. Exactly half a turn keeps its sign.
    delta_ = std::fmod(end_ - start_, 360.f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float progress) {
    if (target_) target_->setRotation(progress >= 1 ? start_ + delta_ : start_ + delta_ * progress);
}

Ref<FadeTo> FadeTo::create(float duration, std::uint8_t opacity) {
    return std::make_shared<FadeTo>(duration, opacity);
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (target_) target_->setOpacity(mixByte(start_, end_, progress));
}

Ref<FadeIn> FadeIn::create(float duration) {
    return std::make_shared<FadeIn>(duration);
}

void FadeIn::start(Node* target) {
    FadeTo::start(target);
    // Must follow the base start, which records the node's present opacity; the fade begins at 0
    // whatever that was.
    start_ = 0;
}

Ref<FadeOut> FadeOut::create(float duration) {
    return std::make_shared<FadeOut>(duration);
}

void FadeOut::start(Node* target) {
    FadeTo::start(target);
    // Replaces the opacity just recorded, so the fade begins fully opaque.
    start_ = 255;
}

Ref<TintTo> TintTo::create(float duration, Color3 color) {
    return std::make_shared<TintTo>(duration, color);
}

void TintTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->getColor();
}

void TintTo::update(float progress) {
    if (!target_) return;
    target_->setColor({mixByte(start_.r, end_.r, progress), mixByte(start_.g, end_.g, progress),
                       mixByte(start_.b, end_.b, progress)});
}

Ref<Blink> Blink::create(float duration, int times) {
    return std::make_shared<Blink>(duration, times);
}

void Blink::start(Node* target) {
    IntervalAction::start(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float progress) {
    if (!target_) return;
    // Testing times_ here also keeps the division below from dividing by zero.
    if (progress >= 1 || times_ <= 0) {
        target_->setVisible(wasVisible_);
        return;
    }
    // Each blink is hidden for its first half and shown for its second.
    const float slice = 1.f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5: progress 0.1 is hidden, 0.3 is shown, and 0.6 is hidden again.
    const float within = std::fmod(progress, slice);
    target_->setVisible(within > slice / 2);
}

void Blink::stop() {
    // A blink cut short may have left the node hidden, so its own visibility is put back while
    // target_ is still at hand.
    if (target_) target_->setVisible(wasVisible_);
    IntervalAction::stop();
}

Ref<ProgressTo> ProgressTo::create(float duration, float percent) {
    return std::make_shared<ProgressTo>(duration, percent);
}

void ProgressTo::start(Node* target) {
    IntervalAction::start(target);
    // A target without a percentage leaves bar_ null, and update then does nothing.
    bar_ = dynamic_cast<ProgressTarget*>(target);
    start_ = bar_ ? bar_->getPercentage() : 0;
    if (target != nullptr) target->setDriver(Node::Channel::Progress, this);
}

void ProgressTo::update(float progress) {
    if (!bar_ || !target_ || !target_->isDriver(Node::Channel::Progress, this)) return;
    bar_->setPercentage(mix(start_, end_, progress));
}

}  // namespace engine
