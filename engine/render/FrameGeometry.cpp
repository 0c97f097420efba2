#include "engine/render/FrameGeometry.h"

namespace engine {

std::array<Point, 4> frameTexCoords(const SpriteFrame& frame, const Rect& part) {
    const float width = frame.texture ? static_cast<float>(frame.texture->width()) : 1;
    const float height = frame.texture ? static_cast<float>(frame.texture->height()) : 1;
    const Rect& r = frame.rect;
    // Upright picture points of the corners, y down.
    const Point upright[4] = {
        {part.minX(), part.maxY()}, {part.maxX(), part.maxY()}, {part.minX(), part.minY()}, {part.maxX(), part.minY()}};
    std::array<Point, 4> uv;
    for (int i = 0; i < 4; ++i) {
        const Point p = upright[i];
        // A rotated frame lies turned a quarter clockwise: its left edge runs along the top of its texture rectangle.
        const Point texel = frame.rotated ? Point{r.minX() + (r.size.height - p.y), r.minY() + p.x}
                                          : Point{r.minX() + p.x, r.minY() + p.y};
        uv[i] = {texel.x / width, texel.y / height};
    }
    return uv;
}

Rect frameTrimmedBox(const SpriteFrame& frame) {
    const Size trimmed = frame.rect.size;
    return {(frame.originalSize.width - trimmed.width) / 2 + frame.offset.x,
            (frame.originalSize.height - trimmed.height) / 2 + frame.offset.y, trimmed.width, trimmed.height};
}

std::shared_ptr<const SpriteFrame> wholeTextureFrame(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    auto frame = std::make_shared<SpriteFrame>();
    const Size size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    frame->rect = {{0, 0}, size};
    frame->originalSize = size;
    frame->name = texture->source();
    frame->texture = std::move(texture);
    return frame;
}

Quad makeQuad(const Transform& world, const std::array<Point, 4>& corners, const std::array<Point, 4>& uv,
              Color4 color) {
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        const Point p = world.apply(corners[i]);
        quad.corners[i] = {p.x, p.y, uv[i].x, uv[i].y, color};
    }
    return quad;
}

}  // namespace engine
