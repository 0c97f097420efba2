/*
 * Fills a node's content box with one flat colour as an untextured quad, keeping the colour in the
 * node's own colour and opacity.
 */
#include "engine/widgets/ColorLayer.h"

#include "engine/render/FrameGeometry.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

Ref<ColorLayer> ColorLayer::create(Color4 color) {
    return makeNode<ColorLayer>(color, Director::instance().getWinSize());
}

Ref<ColorLayer> ColorLayer::create(Color4 color, float width, float height) {
    return makeNode<ColorLayer>(color, Size{width, height});
}

bool ColorLayer::init(Color4 color, Size size) {
    setColor({color.r, color.g, color.b});
    // Alpha lives on as opacity, since `setColor` gets only the three colour channels.
    setOpacity(color.a);
    setContentSize(size);
    return true;
}

void ColorLayer::draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) {
    if (opacity == 0) return;
    const Size size = getContentSize();
    // Corners run row by row, not round the edge: 200 x 100 gives (0,0), (200,0), (0,100),
    // (200,100).
    const std::array<Point, 4> corners = {Point{0, 0}, Point{size.width, 0}, Point{0, size.height},
                                          Point{size.width, size.height}};
    renderer.drawQuad(nullptr, makeQuad(world, corners, {}, tint(getColor(), opacity)));
}

}  // namespace engine
