#pragma once

// What all actions share: a target, a course in time, and an end that runs however the action stops.

#include <limits>

#include "engine/scene/Node.h"

namespace engine {

/// An action changes its target over time. Give it to a node with `Node::runAction`; it starts on the first frame in
/// which the node is in the running scene, so time spent loading or covered is never its first step.
///
/// A custom action derives from `IntervalAction` and overrides `start`, `update` and, for anything that must be put
/// back, `stop`, which runs when the action ends and when it is removed early.
class Action {
public:
    static constexpr int kNoTag = -1;
    static constexpr float kForever = std::numeric_limits<float>::infinity();

    Action() = default;
    virtual ~Action() = default;
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    /// Begins acting on `target`; called again to run the action anew, as repeats do.
    virtual void start(Node* target);
    /// Moves the action on by `seconds`. Returns what is left of them once it is done (0 while it goes on), which a
    /// sequence hands to the next action.
    virtual float advance(float seconds) = 0;
    virtual bool isDone() const = 0;
    /// Ends the action. After it the action no longer touches its target.
    virtual void stop();
    /// In seconds; `kForever` for an action that never ends.
    virtual float getDuration() const = 0;

    /// The node acted on while the action runs; null before it starts and after it stops.
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    friend class ActionManager;

    int tag_ = kNoTag;
    bool begun_ = false;    // started by the manager
    bool running_ = false;  // in a node's list
};

/// An action of a fixed duration that maps its progress, 0 to 1, onto the target with `update`.
/// A duration of 0 completes on its first step.
class IntervalAction : public Action {
public:
    explicit IntervalAction(float duration);

    void start(Node* target) override;
    float advance(float seconds) override;
    bool isDone() const override { return done_; }
    float getDuration() const override { return duration_; }
    float getElapsed() const { return static_cast<float>(elapsed_); }

    /// Sets the target to the state at `progress` (0 at the start, exactly 1 at the end).
    virtual void update(float progress);

private:
    float duration_;
    double elapsed_ = 0;
    bool done_ = false;
};

/// What a progress-to drives: a node that shows a percentage, such as a progress bar.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    /// 0 to 100.
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percent) = 0;
};

}  // namespace engine
