#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {

// Elapsed time is a sum of frame times; a hair short of the end still ends it.
constexpr double kEndSlack = 1e-6;

}  // namespace

void Action::start(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

IntervalAction::IntervalAction(float duration) : duration_(std::max(duration, 0.f)) {}

void IntervalAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0;
    done_ = false;
}

float IntervalAction::advance(float seconds) {
    if (done_ || !target_) return seconds;
    elapsed_ += seconds;
    const bool ends = elapsed_ + kEndSlack >= duration_;
    update(ends ? 1.f : static_cast<float>(elapsed_ / duration_));
    if (!ends) return 0;
    done_ = true;
    return static_cast<float>(std::max(elapsed_ - duration_, 0.0));
}

void IntervalAction::update(float /*progress*/) {}

}  // namespace engine
