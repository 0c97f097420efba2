#pragma once

// A clipped window onto a larger container that a finger drags, with inertia.

#include "engine/scene/Scene.h"

namespace engine {

class ScrollView;

/// Told when the view scrolls or zooms.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* /*view*/) {}
    virtual void scrollViewDidZoom(ScrollView* /*view*/) {}
};

enum class ScrollDirection { Horizontal, Vertical, Both };

/// Placed by its lower-left corner; its content size is the view size. The container's position is the content
/// offset: (0, 0) puts the container's lower-left corner at the view's, and the smallest offset shows the top-right
/// end. Content shorter than the view hangs from its top. The view claims touches inside its visible box through a
/// targeted handler of priority 0 that does not swallow; what lies outside the box is clipped away and takes no tap.
class ScrollView : public Layer {
public:
    /// How far a finger moves, in logical units, before a touch becomes a drag rather than a tap.
    static constexpr float kDragThreshold = 7;

    static Ref<ScrollView> create(Size viewSize, Ref<Node> container = nullptr);
    ScrollView();

    void setViewSize(Size size);
    Size getViewSize() const { return getContentSize(); }
    Node* getContainer() const { return container_.get(); }
    void setContainer(Ref<Node> container);
    /// The container's size (unscaled).
    void setContentSizeOfContainer(Size size);
    Size getContainerSize() const;

    void setDirection(ScrollDirection direction) { direction_ = direction; }
    ScrollDirection getDirection() const { return direction_; }
    /// Whether a drag may pull past the ends, springing back on release.
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    /// Switches dragging by hand on and off.
    void setTouchEnabled(bool enabled);
    bool isDragging() const { return dragging_; }
    /// Whether it would take over a drag that began on a control inside it.
    bool canAdoptTouch() const { return touchEnabled_ && !tracking_; }
    /// Takes over such a drag; the dispatcher must hand it the touch's later phases.
    void adoptTouch(const Touch& touch);

    /// Moves the container; without animation at once, kept within the offsets.
    void setContentOffset(Point offset, bool animated = false);
    Point getContentOffset() const;
    Point minContainerOffset() const;
    Point maxContainerOffset() const;

    void onEnter() override;
    void onExit() override;
    bool touchBegan(const Touch& touch) override;
    void touchMoved(const Touch& touch) override;
    void touchEnded(const Touch& touch) override;
    void touchCancelled(const Touch& touch) override;
    void visit(Renderer& renderer, const Transform& parentWorld, std::uint8_t parentOpacity) override;
    bool clipsOut(Point world) const override;

protected:
    /// Called whenever the offset changes, before the delegate is told.
    virtual void onScroll() {}
    /// The box of the view on the logical screen.
    Rect viewBoxOnScreen() const;
    /// A touch claimed and not yet dragged far enough to scroll.
    bool isTapping() const { return tracking_ && !dragging_; }

private:
    Point clamp(Point offset) const;
    void moveContainer(Point offset);
    void glide(float seconds);
    void slide(float seconds);
    void startSlide(Point to);
    void stopGliding();

    Ref<Node> container_;
    ScrollViewDelegate* delegate_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Both;
    Point velocity_;  // logical units a second
    Point slideFrom_;
    Point slideTo_;
    float slideElapsed_ = 0;
    double lastMoveTime_ = 0;
    int fingerId_ = -1;
    bool bounceable_ = true;
    bool touchEnabled_ = true;
    bool tracking_ = false;
    bool dragging_ = false;
    bool gliding_ = false;
    bool sliding_ = false;  // an animated move to glideTarget_
};

}  // namespace engine
