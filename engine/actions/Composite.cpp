/*
 * Combines actions in order, side by side, or in rounds, by handing each child a share of the
 * elapsed time. The parent calls start, advance and stop on its children; advance returns the
 * seconds it did not use, and these flow on to the next child or round. A child's call-back may
 * stop the parent in the middle of a call, so target_ is tested again after children run. A child
 * that has ended is stopped at once.
 */
#include <algorithm>

#include "engine/actions/Actions.h"

namespace engine {

namespace {

std::vector<Ref<Action>> withoutNulls(std::vector<Ref<Action>> actions) {
    std::erase(actions, nullptr);
    return actions;
}

float totalDuration(const std::vector<Ref<Action>>& actions) {
    float total = 0;
    for (const Ref<Action>& action : actions) {
        if (action) total += action->getDuration();
    }
    return total;
}

float longestDuration(const std::vector<Ref<Action>>& actions) {
    float longest = 0;
    for (const Ref<Action>& action : actions) {
        if (action) longest = std::max(longest, action->getDuration());
    }
    return longest;
}

}  // namespace

Ref<Sequence> Sequence::create(std::vector<Ref<Action>> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

// The base is built first, so the total is read before the vector is moved from. Nulls count for
// nothing there and are then dropped, which lets the loops call children unchecked.
Sequence::Sequence(std::vector<Ref<Action>> actions)
    : IntervalAction(totalDuration(actions)), actions_(withoutNulls(std::move(actions))) {}

void Sequence::start(Node* target) {
    IntervalAction::start(target);
    index_ = 0;
    currentStarted_ = false;
    elapsed_ = 0;
}

float Sequence::advance(float seconds) {
    if (!target_) return seconds;
    elapsed_ += seconds;
    float left = seconds;
    while (index_ < actions_.size()) {
        // The copied reference keeps the child alive through its own calls, whatever a call-back
        // lets go of.
        const Ref<Action> current = actions_[index_];
        if (!currentStarted_) {
            currentStarted_ = true;
            current->start(target_);
        }
        // Time the child did not need goes to the next one in the same step: with 0.1 s left to
        // run and a step of 0.3 s, the follower gets 0.2 s.
        left = current->advance(left);
        if (!target_) return 0;  // stopped from inside, by a call-back
        if (!current->isDone()) return 0;
        current->stop();
        ++index_;
        currentStarted_ = false;
    }
    return left;
}

void Sequence::stop() {
    // Only the child under way needs stopping: earlier ones were stopped as they ended, later ones
    // never started.
    if (currentStarted_ && index_ < actions_.size()) actions_[index_]->stop();
    currentStarted_ = false;
    IntervalAction::stop();
}

// Lets a wrapper such as an ease drive the sequence by progress. With a duration of 2 s and 0.75 s
// elapsed, progress 0.5 asks for 1 s and so advances 0.25 s. Progress that falls back is ignored,
// since children cannot be undone, and at the end kForever keeps rounding from leaving the last
// child short.
void Sequence::update(float progress) {
    const double wanted = static_cast<double>(progress) * getDuration();
    if (progress >= 1) {
        advance(kForever);
    } else if (wanted > elapsed_) {
        advance(static_cast<float>(wanted - elapsed_));
    }
}

Ref<Spawn> Spawn::create(std::vector<Ref<Action>> actions) {
    return std::make_shared<Spawn>(std::move(actions));
}

Spawn::Spawn(std::vector<Ref<Action>> actions)
    : IntervalAction(longestDuration(actions)), actions_(withoutNulls(std::move(actions))) {}

void Spawn::start(Node* target) {
    IntervalAction::start(target);
    elapsed_ = 0;
    done_ = false;
    for (const Ref<Action>& action : actions_) {
        action->start(target);
        if (!target_) return;
    }
}

float Spawn::advance(float seconds) {
    if (!target_ || done_) return seconds;
    elapsed_ += seconds;
    bool running = false;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const Ref<Action> action = actions_[i];
        if (!action->getTarget()) continue;  // ended earlier
        action->advance(seconds);
        if (!target_) return 0;
        if (action->isDone()) {
            action->stop();
        } else {
            running = true;
        }
    }
    if (running) return 0;
    done_ = true;
    // What is left counts from the longest child: with children of 1 s and 2 s and 2.25 s elapsed,
    // 0.25 s is handed back.
    return static_cast<float>(std::max(elapsed_ - getDuration(), 0.0));
}

void Spawn::stop() {
    for (const Ref<Action>& action : actions_) {
        if (action->getTarget()) action->stop();
    }
    IntervalAction::stop();
}

Ref<Repeat> Repeat::create(Ref<Action> action, int times) {
    return std::make_shared<Repeat>(std::move(action), times);
}

// A null action or a negative count gives zero rounds, so advance never touches a null action_.
// times_ tests action_ because the parameter has been moved from by then.
Repeat::Repeat(Ref<Action> action, int times)
    : IntervalAction(action ? action->getDuration() * static_cast<float>(std::max(times, 0)) : 0),
      action_(std::move(action)),
      times_(action_ ? std::max(times, 0) : 0) {}

void Repeat::start(Node* target) {
    IntervalAction::start(target);
    done_ = 0;
    if (action_ && times_ > 0) action_->start(target);
}

float Repeat::advance(float seconds) {
    if (!target_) return seconds;
    float left = seconds;
    while (done_ < times_) {
        left = action_->advance(left);
        if (!target_) return 0;
        if (!action_->isDone()) return 0;
        action_->stop();
        // No restart after the last round, so nothing is left running when the repeat is done.
        if (++done_ < times_) action_->start(target_);
    }
    return left;
}

void Repeat::stop() {
    if (action_ && action_->getTarget()) action_->stop();
    IntervalAction::stop();
}

Ref<RepeatForever> RepeatForever::create(Ref<Action> action) {
    return std::make_shared<RepeatForever>(std::move(action));
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    if (action_) action_->start(target);
}

float RepeatForever::advance(float seconds) {
    if (!target_ || !action_) return 0;
    float left = seconds;
    for (;;) {
        // A long step can span rounds: 2.5 s on a fresh 1 s child ends two rounds and goes half a
        // second into the third.
        left = action_->advance(left);
        if (!target_) return 0;
        if (!action_->isDone()) return 0;
        action_->stop();
        action_->start(target_);
        // A round that takes no time runs once a frame rather than for ever.
        if (left <= 0 || action_->getDuration() <= 0) return 0;
    }
}

void RepeatForever::stop() {
    if (action_ && action_->getTarget()) action_->stop();
    Action::stop();
}

}  // namespace engine
