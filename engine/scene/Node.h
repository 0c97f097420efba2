#pragma once

// The scene graph's element: a placed, scaled, rotated box with children, actions and timers.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

template <class T>
using Ref = std::shared_ptr<T>;

class Action;
class ActionManager;
class Renderer;
class Scheduler;
struct NodeTimer;

/// A node is owned by its parent (or, for a scene, by the director's stack). Call-backs that a node holds capture
/// `this` freely: they die with it.
///
/// Placement: `position` is where the anchor point lies in the parent's space, counted from the parent's lower-left
/// corner. The anchor is a fraction of the content size. Scale and rotation (degrees, clockwise) act about the anchor;
/// a negative scale mirrors, children and hit box included.
class Node : public std::enable_shared_from_this<Node> {
public:
    static constexpr int kNoTag = -1;

    static Ref<Node> create();
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// How many nodes exist now: what a screen leaves behind when it closes shows here. Main thread only.
    static std::size_t liveCount();

    // Hierarchy. Equal z draws in the order children were added; tag 0 is a tag like any other.
    void addChild(Ref<Node> child);
    void addChild(Ref<Node> child, int z);
    void addChild(Ref<Node> child, int z, int tag);
    /// `cleanup` stops the actions and timers of the node and its descendants; without it they are kept, so that a
    /// node can move to another parent and go on.
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    const std::vector<Ref<Node>>& getChildren() const { return children_; }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int z);
    /// Gives many children their z at once, in this order, with one sort: for reordering a crowd every frame.
    void reorderChildren(std::span<const std::pair<Node*, int>> zs);
    int getZOrder() const { return z_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    /// Free text that a screen attaches, such as a server id too long for an integer tag.
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    /// The shared handle of this node; null while it is being constructed.
    Ref<Node> self() { return weak_from_this().lock(); }

    // Placement.
    void setPosition(Point position) { position_ = position; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Point getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Point anchor) { anchor_ = anchor; }
    Point getAnchorPoint() const { return anchor_; }
    /// A layer places its lower-left corner at its position whatever its anchor, which then only centres its scale.
    void ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(Size size) { contentSize_ = size; }
    Size getContentSize() const { return contentSize_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScaleX(float scale) { scaleX_ = scale; }
    void setScaleY(float scale) { scaleY_ = scale; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees) { rotation_ = degrees; }
    float getRotation() const { return rotation_; }
    /// Hiding stops drawing and taps on menus, not actions, timers or a layer's own touches.
    void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }

    // Colour. Opacity multiplies down the tree: fading a node fades its descendants.
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3 color) { color_ = color; }
    Color3 getColor() const { return color_; }

    // Geometry.
    /// The content box in the parent's space.
    Rect boundingBox() const;
    Transform nodeToParentTransform() const;
    Transform nodeToWorldTransform() const;
    Point convertToNodeSpace(Point world) const;
    Point convertToWorldSpace(Point local) const;
    /// Whether this node and all its ancestors are visible.
    bool isVisibleOnScreen() const;
    /// Whether this node clips away what it draws at `world` (a point of the logical screen), as a scroll view does
    /// outside its box; what is clipped away takes no tap.
    virtual bool clipsOut(Point world) const;
    /// Whether this node is visible with all its ancestors and no ancestor clips `world` away.
    bool isShownAt(Point world) const;

    // Actions; they run while the node is in the running scene and wait otherwise.
    Action* runAction(Ref<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;
    /// The move-to or the progress-to now in charge of the node: when two overlap, the earlier stops writing.
    enum class Channel { Move, Progress };
    void setDriver(Channel channel, const Action* action) { drivers_[static_cast<int>(channel)] = action; }
    bool isDriver(Channel channel, const Action* action) const { return drivers_[static_cast<int>(channel)] == action; }

    // Timers; they run while the node is in the running scene. Scheduling the same key again keeps one timer.
    using TimerCallback = std::function<void(float seconds)>;
    void schedule(TimerCallback callback, float interval, std::string key);
    void scheduleOnce(TimerCallback callback, float delay, std::string key);
    void unschedule(std::string_view key);
    void unscheduleAllTimers();
    bool isScheduled(std::string_view key) const;
    /// Calls `update` every frame, after the frame's actions and before timers.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float seconds);

    // Life.
    /// Called when the node joins the running scene, and when its scene is shown again after being covered.
    virtual void onEnter();
    /// Called when the node leaves the running scene, and when its scene is covered.
    virtual void onExit();
    bool isRunning() const { return running_; }
    /// Stops the actions and timers of this node and its descendants.
    virtual void cleanup();

    // Drawing.
    /// Draws the node's own content; `world` maps its content box to the logical screen.
    virtual void draw(Renderer& renderer, const Transform& world, std::uint8_t opacity);
    /// Draws the node and its children in z order; skips hidden subtrees.
    virtual void visit(Renderer& renderer, const Transform& parentWorld, std::uint8_t parentOpacity);

protected:
    /// Sorts children by z, keeping the order of addition among equals.
    void sortChildren();

private:
    friend class ActionManager;
    friend class Scheduler;

    void insertChild(Ref<Node> child);

    std::vector<Ref<Node>> children_;
    Node* parent_ = nullptr;
    std::string name_;
    Point position_;
    Point anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    int z_ = 0;
    int tag_ = kNoTag;
    std::uint64_t arrival_ = 0;  // order of addition, for equal z
    Color3 color_ = kWhite;
    std::uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    bool ignoreAnchor_ = false;
    bool childrenSorted_ = true;
    // Actions and timers live here, so that a node detached without clean-up takes them along.
    std::vector<Ref<Action>> actions_;
    std::vector<NodeTimer> timers_;
    const Action* drivers_[2] = {nullptr, nullptr};
    bool listedForActions_ = false;
    bool listedForTimers_ = false;
    bool listedForUpdate_ = false;
    bool actionsDirty_ = false;
    bool timersDirty_ = false;
};

/// Makes a node type with its constructor's arguments and its own `init(...)`; null when `init` fails.
template <class T, class... Args>
Ref<T> makeNode(Args&&... args) {
    auto node = std::make_shared<T>();
    if (!node->init(std::forward<Args>(args)...)) return nullptr;
    return node;
}

}  // namespace engine
