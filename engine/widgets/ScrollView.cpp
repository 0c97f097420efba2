/*
 * Moves a container node behind a clipped window, by finger, by inertia or by a timed slide. A
 * touch goes from touchBegan or adoptTouch through touchMoved, and the end of a drag starts the
 * glide timer; the slide timer serves animated offsets and the return from past an end. Drags and
 * both timers change the position through moveContainer, so listeners hear of each change. The
 * offset is the container's position, with limits computed from the current sizes and scale. One
 * finger is tracked at a time.
 */
#include "engine/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Inertia: the speed kept after one second of gliding, and the speed below which it stops.
constexpr float kGlideKeptPerSecond = 0.05f;
constexpr float kGlideStopSpeed = 15;
// A move to an offset that is asked to be animated, and the spring back after a drag past an end.
constexpr float kSlideSeconds = 0.15f;
// Past an end, a drag moves the content half as far as the finger.
constexpr float kPastEndResistance = 0.5f;

// Glide and slide run under separate names, so that either can be unscheduled by itself.
const std::string kGlideTimer = "scroll.glide";
const std::string kSlideTimer = "scroll.slide";

float clampAxis(float value, float low, float high) {
    return std::min(std::max(value, low), high);
}

}  // namespace

Ref<ScrollView> ScrollView::create(Size viewSize, Ref<Node> container) {
    auto view = std::make_shared<ScrollView>();
    view->setViewSize(viewSize);
    if (container) view->setContainer(std::move(container));
    return view;
}

ScrollView::ScrollView() {
    setContentSize({});
    setTargetedTouch(0, false);
    // There is a container from the start and setContainer refuses null, which is why the other
    // methods use it unchecked.
    container_ = Node::create();
    addChild(container_);
}

void ScrollView::setViewSize(Size size) {
    setContentSize(size);
}

void ScrollView::setContainer(Ref<Node> container) {
    if (!container || container == container_) return;
    // The old container must leave while the member still points to it.
    if (container_) removeChild(container_.get(), true);
    container_ = std::move(container);
    container_->ignoreAnchorPointForPosition(false);
    // Anchored at its lower-left corner, the container's position is directly the offset that the
    // limits below are worked out for.
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    addChild(container_);
}

void ScrollView::setContentSizeOfContainer(Size size) {
    container_->setContentSize(size);
}

Size ScrollView::getContainerSize() const {
    return container_->getContentSize();
}

// Disabling drops the tracked finger, so its later events are ignored. A glide or slide already
// running goes on.
void ScrollView::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (!enabled) {
        tracking_ = dragging_ = false;
        fingerId_ = -1;
    }
}

// A view 100 high with content 300 high gives -200, where the content's top meets the view's top.
// Content 60 high gives 40, which leaves the gap below it. Across, content 60 wide in a view of
// 100 gives 0.
Point ScrollView::minContainerOffset() const {
    const Size view = getViewSize();
    const Size content = getContainerSize();
    const float width = content.width * container_->getScaleX();
    const float height = content.height * container_->getScaleY();
    // Content shorter than the view hangs from its top, narrower content sits at its left.
    return {std::min(0.f, view.width - width), view.height - height};
}

// For content 300 high in a view of 100 the upper limit is 0, with the content's bottom at the
// view's. For content 60 high both limits are 40, so it has one resting place.
Point ScrollView::maxContainerOffset() const {
    const Point low = minContainerOffset();
    return {0, std::max(0.f, low.y)};
}

Point ScrollView::clamp(Point offset) const {
    const Point low = minContainerOffset();
    const Point high = maxContainerOffset();
    return {clampAxis(offset.x, low.x, high.x), clampAxis(offset.y, low.y, high.y)};
}

Point ScrollView::getContentOffset() const {
    return container_->getPosition();
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    // Running timers must end first, or their next step would move the content away from the new
    // offset.
    stopGliding();
    const Point target = clamp(offset);
    if (animated) {
        startSlide(target);
    } else {
        moveContainer(target);
    }
}

// An unchanged offset notifies nobody. The position is set before the calls, so a listener that
// asks for the offset reads the new one.
void ScrollView::moveContainer(Point offset) {
    if (offset == container_->getPosition()) return;
    container_->setPosition(offset);
    onScroll();
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

Rect ScrollView::viewBoxOnScreen() const {
    return nodeToWorldTransform().apply(Rect({0, 0}, getViewSize()));
}

bool ScrollView::clipsOut(Point world) const {
    return !viewBoxOnScreen().contains(world);
}

void ScrollView::visit(Renderer& renderer, const Transform& parentWorld, std::uint8_t parentOpacity) {
    if (!isVisible()) return;
    // The clip is the view's box on the screen, built from the transform passed down in this pass.
    // The early return comes before the push, so pushes and pops stay paired.
    renderer.pushClip((parentWorld * nodeToParentTransform()).apply(Rect({0, 0}, getViewSize())));
    Layer::visit(renderer, parentWorld, parentOpacity);
    renderer.popClip();
}

void ScrollView::onEnter() {
    Layer::onEnter();
}

void ScrollView::onExit() {
    tracking_ = dragging_ = false;
    fingerId_ = -1;
    Layer::onExit();
}

// A second finger is refused while one is tracked. An accepted touch also halts moving content,
// even if it never becomes a drag.
bool ScrollView::touchBegan(const Touch& touch) {
    if (!touchEnabled_ || tracking_ || !isShownAt(touch.location)) return false;
    if (!viewBoxOnScreen().contains(touch.location)) return false;
    stopGliding();
    tracking_ = true;
    dragging_ = false;
    fingerId_ = touch.id;
    velocity_ = {};
    lastMoveTime_ = Director::instance().getTotalTime();
    return true;
}

// Starts tracking a touch that did not come through touchBegan. It makes none of that method's
// checks and takes the place of any finger tracked before; the drag threshold still applies.
void ScrollView::adoptTouch(const Touch& touch) {
    stopGliding();
    tracking_ = true;
    dragging_ = false;
    fingerId_ = touch.id;
    velocity_ = {};
    lastMoveTime_ = Director::instance().getTotalTime();
}

void ScrollView::touchMoved(const Touch& touch) {
    if (!tracking_ || touch.id != fingerId_) return;
    if (!dragging_) {
        const Point moved = touch.location - touch.startLocation;
        if (std::hypot(moved.x, moved.y) < kDragThreshold) return;
        dragging_ = true;
    }
    // Both points are converted to the view's own space, so a scaled view still follows the
    // finger. Only the latest step counts, so the content does not jump by the threshold when a
    // drag begins.
    Point delta = convertToNodeSpace(touch.location) - convertToNodeSpace(touch.previousLocation);
    if (direction_ == ScrollDirection::Vertical) delta.x = 0;
    if (direction_ == ScrollDirection::Horizontal) delta.y = 0;

    Point next = getContentOffset() + delta;
    const Point held = clamp(next);
    if (!bounceable_) {
        next = held;
    } else {
        next = held + (next - held) * kPastEndResistance;
    }
    const double now = Director::instance().getTotalTime();
    // Several moves can arrive at the same total time. Counting at least one frame avoids dividing
    // by zero: a step of 5 at 60 frames a second gives a speed of 300.
    const float seconds = std::max(static_cast<float>(now - lastMoveTime_), Director::instance().getSecondsPerFrame());
    lastMoveTime_ = now;
    velocity_ = delta * (1 / seconds);
    moveContainer(next);
}

void ScrollView::touchEnded(const Touch& touch) {
    if (!tracking_ || touch.id != fingerId_) return;
    const bool dragged = dragging_;
    tracking_ = dragging_ = false;
    fingerId_ = -1;
    if (!dragged) return;
    // A finger that rested before lifting throws nothing.
    if (Director::instance().getTotalTime() - lastMoveTime_ > 0.1) velocity_ = {};
    // The glide starts even at speed 0, because its first step is also what sends content past an
    // end back.
    gliding_ = true;
    schedule([this](float seconds) { glide(seconds); }, 0, kGlideTimer);
}

void ScrollView::touchCancelled(const Touch& touch) {
    if (!tracking_ || touch.id != fingerId_) return;
    tracking_ = dragging_ = false;
    fingerId_ = -1;
    // A cancelled drag throws nothing; it only returns content that is past an end.
    if (getContentOffset() != clamp(getContentOffset())) startSlide(clamp(getContentOffset()));
}

void ScrollView::glide(float seconds) {
    // Raising to the step's length makes the slowing independent of the frame rate: half a second
    // keeps about 22 percent, and two such steps keep the same 5 percent as one full second.
    velocity_ = velocity_ * std::pow(kGlideKeptPerSecond, seconds);
    Point next = getContentOffset() + velocity_ * seconds;
    const Point held = clamp(next);
    if (!bounceable_ || next != held) {
        // At an end the glide stops; with bounce, the content springs back.
        if (next.x != held.x) velocity_.x = 0;
        if (next.y != held.y) velocity_.y = 0;
        if (!bounceable_) next = held;
    }
    moveContainer(next);
    // A glide that begins at speed 1000 and meets no end falls below the limit after about 1.4
    // seconds.
    if (std::hypot(velocity_.x, velocity_.y) >= kGlideStopSpeed) return;
    // Must come before startSlide, since it would also cancel a slide just begun.
    stopGliding();
    if (getContentOffset() != clamp(getContentOffset())) startSlide(clamp(getContentOffset()));
}

void ScrollView::startSlide(Point to) {
    // Both ends are stored so that each step is worked out from them and not added to the last
    // position, which keeps rounding from piling up.
    slideFrom_ = getContentOffset();
    slideTo_ = to;
    slideElapsed_ = 0;
    sliding_ = true;
    schedule([this](float seconds) { slide(seconds); }, 0, kSlideTimer);
}

void ScrollView::slide(float seconds) {
    slideElapsed_ += seconds;
    const float progress = std::min(slideElapsed_ / kSlideSeconds, 1.f);
    // After 0.06 of 0.15 seconds the progress is 0.4, so a slide from 0 to -200 stands at -80. The
    // last step uses the target itself and so lands on it exactly.
    moveContainer(progress >= 1 ? slideTo_ : slideFrom_ + (slideTo_ - slideFrom_) * progress);
    if (progress >= 1) {
        sliding_ = false;
        unschedule(kSlideTimer);
    }
}

// The flags tell which timers are running, so calling this with nothing in motion does nothing.
void ScrollView::stopGliding() {
    if (gliding_) unschedule(kGlideTimer);
    if (sliding_) unschedule(kSlideTimer);
    gliding_ = sliding_ = false;
}

}  // namespace engine
