/*
 * Keeps the node tree, works out where each node lies and draws it, and passes action and timer
 * requests to managers reached through the director. A parent owns its children through shared
 * handles, while `parent_` is a plain back pointer that has to be set to null when the two part.
 * Entering and leaving travel down the tree through `onEnter` and `onExit`, whose overrides may
 * change that same tree, so those walks use a copy of the child list. `children_` is ordered by
 * `z_` and then `arrival_`, and `visit` paints straight from that order.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

// Shared by all nodes and only ever counted up, so no two additions get the same `arrival_`, even
// under different parents.
std::uint64_t nextArrival = 0;
std::size_t liveNodes = 0;

}  // namespace

Ref<Node> Node::create() {
    return std::make_shared<Node>();
}

std::size_t Node::liveCount() {
    return liveNodes;
}

Node::Node() {
    ++liveNodes;
}

Node::~Node() {
    --liveNodes;
    // The scheduler lists nodes by plain pointer, so a node must be struck off before its memory
    // goes. The flags spare nodes that were never listed the search.
    Director& director = Director::instance();
    if (listedForActions_ || !actions_.empty()) director.actionManager().forget(*this);
    if (listedForTimers_ || listedForUpdate_) director.scheduler().forget(*this);
    // A child may outlive its parent through another handle; without this its `parent_` would
    // dangle.
    for (const Ref<Node>& child : children_) child->parent_ = nullptr;
}

void Node::addChild(Ref<Node> child) {
    if (child) {
        // Read before the call, as the order in which arguments are built is not fixed and the
        // move could empty `child` first.
        const int z = child->z_;
        addChild(std::move(child), z);
    }
}

void Node::addChild(Ref<Node> child, int z) {
    if (child) {
        const int tag = child->tag_;
        addChild(std::move(child), z, tag);
    }
}

void Node::addChild(Ref<Node> child, int z, int tag) {
    if (!child) return;
    // A node must leave its old parent before it can join a new one; a refused child leaves both
    // trees unchanged.
    if (child->parent_ || child.get() == this) {
        logMessage("node already has a parent; not added again");
        return;
    }
    child->z_ = z;
    child->tag_ = tag;
    child->arrival_ = nextArrival++;
    child->parent_ = this;
    // The handle is moved away on the next line, but the list then owns the node, so this
    // reference stays good.
    Node& added = *child;
    insertChild(std::move(child));
    // Last, so that `onEnter` already finds the node linked to its parent and listed among its
    // siblings.
    if (running_) added.onEnter();
}

void Node::insertChild(Ref<Node> child) {
    // Children stay sorted by z and, among equals, by arrival, so drawing and hit tests need no sort.
    const auto place =
        std::upper_bound(children_.begin(), children_.end(), child, [](const Ref<Node>& a, const Ref<Node>& b) {
            return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
        });
    children_.insert(place, std::move(child));
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [child](const Ref<Node>& each) { return each.get() == child; });
    // Possible while `removeAllChildren` runs: the list is already empty, but children still
    // leaving keep their `parent_`.
    if (found == children_.end()) return;
    const Ref<Node> keep = *found;  // alive through its own exit, which may be running one of its call-backs
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    // The exit may have moved things; look again.
    const auto again = std::find(children_.begin(), children_.end(), keep);
    if (again != children_.end()) children_.erase(again);
    keep->parent_ = nullptr;
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Ref<Node>> leaving;
    // Emptied before any child exits, so call-backs see a parent without children, and a child
    // they add goes into the new list and stays.
    leaving.swap(children_);
    for (const Ref<Node>& child : leaving) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

Node* Node::getChildByTag(int tag) const {
    for (const Ref<Node>& child : children_) {
        if (child->tag_ == tag) return child.get();
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    const auto found = std::find_if(children_.begin(), children_.end(),
                                    [child](const Ref<Node>& each) { return each.get() == child; });
    if (found == children_.end()) return;
    Ref<Node> keep = std::move(*found);
    children_.erase(found);
    keep->z_ = z;
    // A fresh arrival puts the child on top of its equals, even when z is unchanged: reordering A
    // to 0 in A, B, C, all at z 0, gives B, C, A.
    keep->arrival_ = nextArrival++;
    insertChild(std::move(keep));
}

void Node::reorderChildren(std::span<const std::pair<Node*, int>> zs) {
    for (const auto& [child, z] : zs) {
        if (!child || child->parent_ != this) continue;
        child->z_ = z;
        // Equal z values thus follow the order of `zs`, and listed children go above unlisted ones
        // of the same z. A child listed twice keeps its last entry.
        child->arrival_ = nextArrival++;
    }
    sortChildren();
}

void Node::sortChildren() {
    // `std::sort` does not keep the order of equals; the unique `arrival_` settles it.
    std::sort(children_.begin(), children_.end(), [](const Ref<Node>& a, const Ref<Node>& b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenSorted_ = true;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect({0, 0}, contentSize_));
}

Transform Node::nodeToParentTransform() const {
    const Point anchor{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    const double radians = static_cast<double>(rotation_) * std::numbers::pi / 180;
    const float cosine = static_cast<float>(std::cos(radians));
    const float sine = static_cast<float>(std::sin(radians));
    // Clockwise rotation, then the scale, both about the anchor.
    Transform t{cosine * scaleX_, -sine * scaleX_, sine * scaleY_, cosine * scaleY_, 0, 0};
    // The translation is chosen so that the anchor lands on `origin`. With size 100 x 50, anchor
    // (0.5, 0.5), position (200, 100), scale 2 and no rotation, the anchor (50, 25) scales to
    // (100, 50), so the corner goes to (100, 50). With `ignoreAnchor_` the origin is (250, 125)
    // and the corner goes to (150, 75); at scale 1 it would be exactly at the position.
    const Point origin = ignoreAnchor_ ? position_ + anchor : position_;
    const Point shifted = t.apply(anchor);
    t.tx = origin.x - shifted.x;
    t.ty = origin.y - shifted.y;
    return t;
}

Transform Node::nodeToWorldTransform() const {
    Transform world = nodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through the node's own transform
    // first and the root's last. Nothing is cached: the cost grows with the depth.
    for (const Node* up = parent_; up; up = up->parent_) world = up->nodeToParentTransform() * world;
    return world;
}

Point Node::convertToNodeSpace(Point world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Point Node::convertToWorldSpace(Point local) const {
    return nodeToWorldTransform().apply(local);
}

bool Node::isVisibleOnScreen() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->visible_) return false;
    }
    return true;
}

bool Node::clipsOut(Point /*world*/) const {
    return false;
}

bool Node::isShownAt(Point world) const {
    for (const Node* node = this; node; node = node->parent_) {
        // The node's own clipping is left out, as it limits what lies inside the node and not the
        // node itself.
        if (!node->visible_ || (node != this && node->clipsOut(world))) return false;
    }
    return true;
}

Action* Node::runAction(Ref<Action> action) {
    if (!action) return nullptr;
    // Taken before the handle is moved away. The caller gets a borrowed pointer that does not keep
    // the action alive.
    Action* raw = action.get();
    Director::instance().actionManager().add(*this, std::move(action));
    return raw;
}

void Node::stopAllActions() {
    Director::instance().actionManager().removeAll(*this);
}

void Node::stopAction(Action* action) {
    Director::instance().actionManager().remove(*this, action);
}

void Node::stopActionByTag(int tag) {
    Director::instance().actionManager().removeByTag(*this, tag);
}

Action* Node::getActionByTag(int tag) const {
    return Director::instance().actionManager().getByTag(*this, tag);
}

int Node::numberOfRunningActions() const {
    return Director::instance().actionManager().count(*this);
}

void Node::schedule(TimerCallback callback, float interval, std::string key) {
    Director::instance().scheduler().schedule(*this, std::move(callback), interval, std::move(key), false);
}

void Node::scheduleOnce(TimerCallback callback, float delay, std::string key) {
    Director::instance().scheduler().schedule(*this, std::move(callback), delay, std::move(key), true);
}

void Node::unschedule(std::string_view key) {
    Director::instance().scheduler().unschedule(*this, key);
}

void Node::unscheduleAllTimers() {
    Director::instance().scheduler().unscheduleAll(*this);
}

bool Node::isScheduled(std::string_view key) const {
    return Director::instance().scheduler().isScheduled(*this, key);
}

void Node::scheduleUpdate() {
    Director::instance().scheduler().scheduleUpdate(*this);
}

void Node::unscheduleUpdate() {
    Director::instance().scheduler().unscheduleUpdate(*this);
}

void Node::update(float /*seconds*/) {}

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their call-backs enters at once
    // through `addChild`; the `running_` test below then keeps it from entering twice.
    running_ = true;
    // A copy, as an entering child may add or remove its siblings.
    const std::vector<Ref<Node>> children = children_;
    for (const Ref<Node>& child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so that a child added during the exit is not entered into a scene that is
    // being left.
    running_ = false;
    const std::vector<Ref<Node>> children = children_;
    for (const Ref<Node>& child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// Leaves `running_` and the tree links alone; `removeChild` calls it after the exit, while the
// child still has its parent.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    unscheduleUpdate();
    const std::vector<Ref<Node>> children = children_;
    for (const Ref<Node>& child : children) child->cleanup();
}

void Node::draw(Renderer& /*renderer*/, const Transform& /*world*/, std::uint8_t /*opacity*/) {}

void Node::visit(Renderer& renderer, const Transform& parentWorld, std::uint8_t parentOpacity) {
    if (!visible_) return;
    if (!childrenSorted_) sortChildren();
    const Transform world = parentWorld * nodeToParentTransform();
    // The product is computed as an int, so it cannot overflow: 128 under 128 gives 16384 / 255 =
    // 64.
    const auto opacity = static_cast<std::uint8_t>(parentOpacity * opacity_ / 255);
    // One index serves both loops: children with negative z are painted behind the node's own
    // content, the rest over it. With z values -1, 0 and 2, the first child comes before `draw`
    // and the other two after.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, world, opacity);
    draw(renderer, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, opacity);
}

}  // namespace engine
