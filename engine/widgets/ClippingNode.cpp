/*
 * Limits a subtree's drawing and taps to one rectangle, the content box carried into world space,
 * so both agree on its edges.
 */
#include "engine/widgets/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

Ref<ClippingNode> ClippingNode::create(Size size) {
    return makeNode<ClippingNode>(size);
}

bool ClippingNode::init(Size size) {
    setContentSize(size);
    return true;
}

void ClippingNode::visit(Renderer& renderer, const Transform& parentWorld, std::uint8_t parentOpacity) {
    if (!isVisible()) return;
    const Transform world = parentWorld * nodeToParentTransform();
    renderer.pushClip(world.apply(Rect{{0, 0}, getContentSize()}));
    // The base takes the parent's transform, as this override does; `world` serves the clip alone.
    Node::visit(renderer, parentWorld, parentOpacity);
    renderer.popClip();
}

bool ClippingNode::clipsOut(Point world) const {
    return !nodeToWorldTransform().apply(Rect{{0, 0}, getContentSize()}).contains(world);
}

}  // namespace engine
