#pragma once

// The actions that screens build their animations from.

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

// Instant actions: a duration of 0, done on their first step.

/// Puts the target at a point.
class Place : public IntervalAction {
public:
    static Ref<Place> create(Point position);
    explicit Place(Point position) : IntervalAction(0), position_(position) {}
    void update(float progress) override;

private:
    Point position_;
};

/// Calls a function; with the target when the function takes it.
class CallFunc : public IntervalAction {
public:
    static Ref<CallFunc> create(std::function<void()> call);
    static Ref<CallFunc> create(std::function<void(Node* target)> call);
    explicit CallFunc(std::function<void(Node*)> call) : IntervalAction(0), call_(std::move(call)) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    std::function<void(Node*)> call_;
    bool called_ = false;
};

class Show : public IntervalAction {
public:
    static Ref<Show> create();
    Show() : IntervalAction(0) {}
    void update(float progress) override;
};

class Hide : public IntervalAction {
public:
    static Ref<Hide> create();
    Hide() : IntervalAction(0) {}
    void update(float progress) override;
};

/// Removes the target from its parent, with clean-up; what runs after it in a sequence is stopped with it.
class RemoveSelf : public IntervalAction {
public:
    static Ref<RemoveSelf> create();
    RemoveSelf() : IntervalAction(0) {}
    void update(float progress) override;
};

// Actions over time.

class Delay : public IntervalAction {
public:
    static Ref<Delay> create(float duration);
    using IntervalAction::IntervalAction;
};

/// Moves to a point and ends exactly on it. When two overlap on one node, the one started later wins.
class MoveTo : public IntervalAction {
public:
    static Ref<MoveTo> create(float duration, Point end);
    MoveTo(float duration, Point end) : IntervalAction(duration), end_(end) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    Point start_;
    Point end_;
};

/// Moves by an offset from where the target is when the action starts.
class MoveBy : public IntervalAction {
public:
    static Ref<MoveBy> create(float duration, Point delta);
    MoveBy(float duration, Point delta) : IntervalAction(duration), delta_(delta) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    Point start_;
    Point delta_;
};

/// Hops along an offset in `jumps` arcs of `height`. Every arc is computed from the start, so repeats never drift.
class JumpBy : public IntervalAction {
public:
    static Ref<JumpBy> create(float duration, Point delta, float height, int jumps);
    JumpBy(float duration, Point delta, float height, int jumps)
        : IntervalAction(duration), delta_(delta), height_(height), jumps_(jumps) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    Point start_;
    Point delta_;
    float height_;
    int jumps_;
};

class ScaleTo : public IntervalAction {
public:
    static Ref<ScaleTo> create(float duration, float scale);
    static Ref<ScaleTo> create(float duration, float scaleX, float scaleY);
    ScaleTo(float duration, float scaleX, float scaleY) : IntervalAction(duration), endX_(scaleX), endY_(scaleY) {}
    void start(Node* target) override;
    void update(float progress) override;

protected:
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

/// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static Ref<ScaleBy> create(float duration, float factor);
    static Ref<ScaleBy> create(float duration, float factorX, float factorY);
    ScaleBy(float duration, float factorX, float factorY)
        : ScaleTo(duration, factorX, factorY), factorX_(factorX), factorY_(factorY) {}
    void start(Node* target) override;

private:
    float factorX_, factorY_;
};

/// Turns clockwise by `degrees`.
class RotateBy : public IntervalAction {
public:
    static Ref<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees) : IntervalAction(duration), delta_(degrees) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    float start_ = 0;
    float delta_;
};

/// Turns to an angle the short way round.
class RotateTo : public IntervalAction {
public:
    static Ref<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees) : IntervalAction(duration), end_(degrees) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    float start_ = 0;
    float delta_ = 0;
    float end_;
};

/// Fades from the target's opacity to `opacity` (0 to 255).
class FadeTo : public IntervalAction {
public:
    static Ref<FadeTo> create(float duration, std::uint8_t opacity);
    FadeTo(float duration, std::uint8_t opacity) : IntervalAction(duration), end_(opacity) {}
    void start(Node* target) override;
    void update(float progress) override;

protected:
    std::uint8_t start_ = 255;
    std::uint8_t end_;
};

/// Fades from transparent to opaque.
class FadeIn : public FadeTo {
public:
    static Ref<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    void start(Node* target) override;
};

/// Fades from opaque to transparent.
class FadeOut : public FadeTo {
public:
    static Ref<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    void start(Node* target) override;
};

/// Changes the target's colour to `color`.
class TintTo : public IntervalAction {
public:
    static Ref<TintTo> create(float duration, Color3 color);
    TintTo(float duration, Color3 color) : IntervalAction(duration), end_(color) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    Color3 start_;
    Color3 end_;
};

/// Shows and hides the target `times` times, then leaves it visible as it was at the start.
class Blink : public IntervalAction {
public:
    static Ref<Blink> create(float duration, int times);
    Blink(float duration, int times) : IntervalAction(duration), times_(times) {}
    void start(Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    int times_;
    bool wasVisible_ = true;
};

/// Drives a `ProgressTarget` from its percentage to `percent`. When two overlap on one node, the later wins.
class ProgressTo : public IntervalAction {
public:
    static Ref<ProgressTo> create(float duration, float percent);
    ProgressTo(float duration, float percent) : IntervalAction(duration), end_(percent) {}
    void start(Node* target) override;
    void update(float progress) override;

private:
    ProgressTarget* bar_ = nullptr;
    float start_ = 0;
    float end_;
};

// Actions made of actions.

/// Runs actions one after another; the rest of a frame in which one ends goes to the next. Null entries are skipped.
class Sequence : public IntervalAction {
public:
    static Ref<Sequence> create(std::vector<Ref<Action>> actions);
    template <class... Actions>
    static Ref<Sequence> create(Ref<Actions>... actions) {
        return create(std::vector<Ref<Action>>{std::move(actions)...});
    }
    explicit Sequence(std::vector<Ref<Action>> actions);

    void start(Node* target) override;
    float advance(float seconds) override;
    bool isDone() const override { return index_ >= actions_.size(); }
    void stop() override;
    /// Under an ease: moves on to the point that `progress` of the whole stands for.
    void update(float progress) override;

private:
    std::vector<Ref<Action>> actions_;
    std::size_t index_ = 0;
    bool currentStarted_ = false;
    double elapsed_ = 0;
};

/// Runs actions side by side; done when the longest is.
class Spawn : public IntervalAction {
public:
    static Ref<Spawn> create(std::vector<Ref<Action>> actions);
    template <class... Actions>
    static Ref<Spawn> create(Ref<Actions>... actions) {
        return create(std::vector<Ref<Action>>{std::move(actions)...});
    }
    explicit Spawn(std::vector<Ref<Action>> actions);

    void start(Node* target) override;
    float advance(float seconds) override;
    bool isDone() const override { return done_; }
    void stop() override;

private:
    std::vector<Ref<Action>> actions_;
    double elapsed_ = 0;
    bool done_ = false;
};

/// Runs an action `times` times over.
class Repeat : public IntervalAction {
public:
    static Ref<Repeat> create(Ref<Action> action, int times);
    Repeat(Ref<Action> action, int times);

    void start(Node* target) override;
    float advance(float seconds) override;
    bool isDone() const override { return done_ >= times_; }
    void stop() override;

private:
    Ref<Action> action_;
    int times_;
    int done_ = 0;
};

/// Runs an action over and over until stopped.
class RepeatForever : public Action {
public:
    static Ref<RepeatForever> create(Ref<Action> action);
    explicit RepeatForever(Ref<Action> action) : action_(std::move(action)) {}

    void start(Node* target) override;
    float advance(float seconds) override;
    bool isDone() const override { return false; }
    void stop() override;
    float getDuration() const override { return kForever; }

private:
    Ref<Action> action_;
};

// Eases: change the pace of an action over time, not its end.

class EaseAction : public IntervalAction {
public:
    explicit EaseAction(Ref<IntervalAction> inner);
    void start(Node* target) override;
    void stop() override;
    void update(float progress) override;
    virtual float ease(float progress) const = 0;

private:
    Ref<IntervalAction> inner_;
};

/// Starts slowly.
class EaseSineIn : public EaseAction {
public:
    static Ref<EaseSineIn> create(Ref<IntervalAction> inner);
    using EaseAction::EaseAction;
    float ease(float progress) const override;
};

/// Ends slowly.
class EaseSineOut : public EaseAction {
public:
    static Ref<EaseSineOut> create(Ref<IntervalAction> inner);
    using EaseAction::EaseAction;
    float ease(float progress) const override;
};

/// Starts and ends slowly.
class EaseSineInOut : public EaseAction {
public:
    static Ref<EaseSineInOut> create(Ref<IntervalAction> inner);
    using EaseAction::EaseAction;
    float ease(float progress) const override;
};

}  // namespace engine
