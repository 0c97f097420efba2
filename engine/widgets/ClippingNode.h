#pragma once

// A box that cuts away whatever its children draw outside it, with the scissor test.

#include "engine/scene/Node.h"

namespace engine {

/// The box is the node's content box as it lies on the screen, made upright: the scissor cannot turn.
class ClippingNode : public Node {
public:
    static Ref<ClippingNode> create(Size size);

    bool init(Size size);
    void visit(Renderer& renderer, const Transform& parentWorld, std::uint8_t parentOpacity) override;
    /// What lies outside the box takes no tap.
    bool clipsOut(Point world) const override;
};

}  // namespace engine
