/*
 * Drives the game a frame at a time, holds the stack of scenes and fits the logical screen into
 * the window. Push, pop and replace edit `wished_`, a copy of `stack_`, and `applyPendingSwitch`
 * later puts that copy in place and tells the scenes. `step` applies switches between handlers,
 * not inside them, so a handler's own scene stays on the stack while it runs. Pausing and ending
 * are flags that `step` reads first.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Notifications.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// A frame longer than this is a stall, not a measure of the frame rate.
constexpr float kStallSeconds = 0.25f;
// Weight of the newest frame in the smoothed seconds per frame.
constexpr float kSmoothing = 0.1f;

}  // namespace

Director& Director::instance() {
    static Director* const director = new Director;  // never destroyed: nodes in static caches outlive main
    return *director;
}

Director::Director() : actions_(std::make_unique<ActionManager>()), scheduler_(std::make_unique<Scheduler>()) {}

// Defined here, where `ActionManager` and `Scheduler` are complete types, as the unique pointers
// need for deleting them.
Director::~Director() = default;

Scene* Director::getRunningScene() const {
    return stack_.empty() ? nullptr : stack_.back().get();
}

void Director::startWish() {
    // Later wishes build on the first one's copy instead of starting over from the stack.
    if (wishing_) return;
    wishing_ = true;
    wished_ = stack_;
    pushedByWish_.clear();
}

void Director::runWithScene(Ref<Scene> scene) {
    if (!scene) return;
    // A second call before the first is applied finds the stack empty but a wish pending, and so
    // replaces the waiting scene.
    if (stack_.empty() && !wishing_) {
        pushScene(std::move(scene));
    } else {
        replaceScene(std::move(scene));
    }
}

void Director::pushScene(Ref<Scene> scene) {
    if (!scene) return;
    startWish();
    // Noted before the move below empties `scene`.
    pushedByWish_.push_back(scene.get());
    wished_.push_back(std::move(scene));
}

void Director::popScene() {
    startWish();
    if (wished_.empty()) return;
    // Only the running scene, or one pushed by the same wishes, can be popped: a scene that asks twice pops once,
    // as the scene beneath it never asked.
    Scene* top = wished_.back().get();
    const bool pushed = std::find(pushedByWish_.begin(), pushedByWish_.end(), top) != pushedByWish_.end();
    // With B running above A, the first pop takes B off the copy; a second finds A on top, neither
    // pushed nor running, and is ignored.
    const bool running = top == getRunningScene();
    if (!pushed && !running) return;
    if (pushed) std::erase(pushedByWish_, top);
    wished_.pop_back();
    if (wished_.empty()) end();
}

void Director::replaceScene(Ref<Scene> scene) {
    if (!scene) return;
    startWish();
    if (!wished_.empty()) {
        // Of several replacements in one handler only the last stays: from A, wishing for B and
        // then C leaves C, and B is never entered.
        std::erase(pushedByWish_, wished_.back().get());
        wished_.pop_back();
    }
    pushedByWish_.push_back(scene.get());
    wished_.push_back(std::move(scene));
}

bool Director::hasPendingSwitch() const {
    return wishing_;
}

void Director::applyPendingSwitch() {
    if (!wishing_) return;
    // Cleared before any scene is called, so a wish made in `onExit` or `onEnter` starts from the
    // new stack and waits for the next call.
    wishing_ = false;
    std::vector<Ref<Scene>> next;
    next.swap(wished_);
    pushedByWish_.clear();
    const Ref<Scene> oldTop = stack_.empty() ? nullptr : stack_.back();
    const Ref<Scene> newTop = next.empty() ? nullptr : next.back();
    std::vector<Ref<Scene>> old;
    old.swap(stack_);
    stack_ = std::move(next);
    // A scene pushed and popped by the same handler ends here, with no exit or enter.
    if (oldTop == newTop) return;
    // `stack_` is the new one already, so `getRunningScene` no longer gives the old top during its
    // `onExit`. `old` keeps the leaving scenes alive until their cleanup.
    if (oldTop && oldTop->isRunning()) oldTop->onExit();
    // Scenes that left the stack are closed for good.
    for (const Ref<Scene>& scene : old) {
        if (std::find(stack_.begin(), stack_.end(), scene) == stack_.end()) scene->cleanup();
    }
    if (newTop && !newTop->isRunning()) newTop->onEnter();
}

void Director::step(float seconds) {
    if (paused_) return;
    if (ended_) {
        closeAll();
        return;
    }
    // The frame still runs, but with no time passing.
    if (skipNextDelta_ || seconds < 0) {
        seconds = 0;
        skipNextDelta_ = false;
    }
    if (seconds > 0 && seconds < kStallSeconds) {
        // From 1/60 s, a frame of 1/30 s closes a tenth of the gap, giving about 0.0183 s. A stall
        // is left out here, yet its full time still reaches the total, the actions and the timers
        // below.
        secondsPerFrame_ += (seconds - secondsPerFrame_) * kSmoothing;
    }
    ++frames_;
    totalTime_ += seconds;

    applyPendingSwitch();
    // Held by count, as a hook may add or remove hooks; those added run from the next frame.
    const std::size_t hookCount = hooks_.size();
    for (std::size_t i = 0; i < hookCount; ++i) {
        // This copy keeps the hook alive while it runs, even if it adds another and the vector
        // reallocates.
        const std::shared_ptr<Hook> hook = hooks_[i];
        if (hook->removed) continue;
        hook->run();
        applyPendingSwitch();
    }
    // `removeFrameHook` only marks, and erasing waits until here, so the indices in the loop hold.
    if (hooksRemoved_) {
        std::erase_if(hooks_, [](const std::shared_ptr<Hook>& hook) { return hook->removed; });
        hooksRemoved_ = false;
    }
    actions_->step(seconds);
    scheduler_->stepUpdates(seconds);
    scheduler_->stepTimers(seconds);
    // A switch asked for by actions, updates or timers waits until all three have run.
    applyPendingSwitch();
}

void Director::drawScene(Renderer& renderer) {
    if (Scene* scene = getRunningScene()) {
        const Ref<Node> keep = scene->self();
        scene->visit(renderer, Transform{}, 255);
    }
    if (displayStats_ && statsOverlay_) statsOverlay_->visit(renderer, Transform{}, 255);
}

void Director::deliverResponse(const HttpResponse& response) {
    if (Scene* scene = getRunningScene()) {
        // Keeps the scene alive through its own callback. With no scene on the stack the answer is
        // dropped.
        const Ref<Node> keep = scene->self();
        scene->callback(response);
    }
    applyPendingSwitch();
}

int Director::addFrameHook(std::function<void()> hook) {
    // `reset` does not restart the count, so an id from before it cannot remove a newer hook.
    const int id = nextHookId_++;
    hooks_.push_back(std::make_shared<Hook>(Hook{id, std::move(hook), false}));
    return id;
}

void Director::removeFrameHook(int id) {
    for (const std::shared_ptr<Hook>& hook : hooks_) {
        if (hook->id == id) {
            hook->removed = true;
            hooksRemoved_ = true;
        }
    }
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) animationInterval_ = seconds;
}

void Director::pause() {
    paused_ = true;
}

void Director::resume() {
    // Without a pause there is nothing to skip, and the next frame must keep its time.
    if (!paused_) return;
    paused_ = false;
    skipNextDelta_ = true;
}

void Director::end() {
    ended_ = true;
}

void Director::closeAll() {
    // Pending wishes are dropped. Only the top scene gets `onExit`, but every scene on the stack
    // gets its cleanup.
    wishing_ = false;
    wished_.clear();
    pushedByWish_.clear();
    std::vector<Ref<Scene>> old;
    old.swap(stack_);
    if (!old.empty() && old.back()->isRunning()) old.back()->onExit();
    for (const Ref<Scene>& scene : old) scene->cleanup();
}

void Director::setDesignSize(Size size) {
    if (size.width <= 0 || size.height <= 0) return;
    designSize_ = size;
    // Scale and offset depend on both sizes, so they are worked out again.
    setWindowSize(windowSize_);
}

void Director::setWindowSize(Size pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return;
    windowSize_ = pixels;
    // The smaller ratio fits both sides: 1024 by 576 in a window of 2048 by 1536 gives 2 and 2.67,
    // so the scale is 2 and the 384 pixels of height left over make bars of 192 above and below.
    scale_ = std::min(pixels.width / designSize_.width, pixels.height / designSize_.height);
    offset_ = {(pixels.width - designSize_.width * scale_) / 2, (pixels.height - designSize_.height * scale_) / 2};
}

Point Director::windowToLogical(Point pixel) const {
    // Turns y over, then takes off the bar: in a 2048 by 1536 window, pixel (1024, 768) gives y =
    // (1536 - 768 - 192) / 2 = 288, the middle. Positions in the bars are not clamped and fall
    // outside the logical screen.
    return {(pixel.x - offset_.x) / scale_, (windowSize_.height - pixel.y - offset_.y) / scale_};
}

Point Director::logicalToWindow(Point logical) const {
    return {logical.x * scale_ + offset_.x, windowSize_.height - (logical.y * scale_ + offset_.y)};
}

Transform Director::logicalToWindowTransform() const {
    return {scale_, 0, 0, scale_, offset_.x, offset_.y};
}

void Director::reset() {
    closeAll();
    hooks_.clear();
    statsOverlay_.reset();
    TouchDispatcher::instance().reset();
    NotificationCenter::instance().clear();
    designSize_ = {1024, 576};
    // Must follow the design size, from which it works out scale 1 and no offset.
    setWindowSize({1024, 576});
    secondsPerFrame_ = 1.f / 60;
    fixedFrame_ = 0;
    animationInterval_ = 1.0 / 60;
    totalTime_ = 0;
    frames_ = 0;
    displayStats_ = paused_ = skipNextDelta_ = ended_ = false;
}

}  // namespace engine
