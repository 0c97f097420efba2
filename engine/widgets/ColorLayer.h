#pragma once

// A layer filled with one colour.

#include "engine/scene/Scene.h"

namespace engine {

/// The colour's alpha is the layer's opacity. It covers the logical screen unless given a size.
class ColorLayer : public Layer {
public:
    static Ref<ColorLayer> create(Color4 color);
    static Ref<ColorLayer> create(Color4 color, float width, float height);

    bool init(Color4 color, Size size);
    void draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) override;
};

}  // namespace engine
