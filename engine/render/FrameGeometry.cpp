/*
 * Works out where a sprite's pixels sit on its texture and in its local box, and joins the two
 * into quads for the renderer. Texture coordinates and local corners share one order (bottom-left,
 * bottom-right, top-left, top-right), so makeQuad pairs them by index. findContent scans pixels
 * for the box that GlRenderer later cuts quads to. No state is kept between calls.
 */
#include "engine/render/FrameGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::array<Point, 4> frameTexCoords(const SpriteFrame& frame, const Rect& part) {
    // Without a texture the divisor is 1, so the division below stays defined and the result is
    // left in texels.
    const float width = frame.texture ? static_cast<float>(frame.texture->width()) : 1;
    const float height = frame.texture ? static_cast<float>(frame.texture->height()) : 1;
    const Rect& r = frame.rect;
    // Upright picture points of the corners, y down.
    const Point upright[4] = {
        {part.minX(), part.maxY()}, {part.maxX(), part.maxY()}, {part.minX(), part.minY()}, {part.maxX(), part.minY()}};
    std::array<Point, 4> uv;
    for (int i = 0; i < 4; ++i) {
        // `rect.size` holds the upright size even when rotated. With a rect at (10, 20) of 30 x
        // 50, the whole part's bottom-left (0, 50) maps to texel (10, 20).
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
    // Offset is measured between centres: 100 wide trimmed to 60 with offset 5 starts at 20 + 5 =
    // 25.
    return {(frame.originalSize.width - trimmed.width) / 2 + frame.offset.x,
            (frame.originalSize.height - trimmed.height) / 2 + frame.offset.y, trimmed.width, trimmed.height};
}

Content findContent(const Image& image, const Rect& texels) {
    const int x0 = std::max(0, static_cast<int>(std::floor(texels.minX())) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(texels.minY())) - 1);
    const int x1 = std::min(image.width, static_cast<int>(std::ceil(texels.maxX())) + 1);
    const int y1 = std::min(image.height, static_cast<int>(std::ceil(texels.maxY())) + 1);
    const auto alpha = [&](int x, int y) {
        // Needs four bytes per pixel, alpha last; widening before the multiplication keeps large
        // images from overflowing int.
        return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                             static_cast<std::size_t>(x)) *
                                4 +
                            3];
    };
    // The bounds start inside out, so if no pixel is found in the scanned range, maxX stays below
    // minX.
    int minX = x1, maxX = x0 - 1, minY = y1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (alpha(x, y) == 0) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < minX) return {Rect{}, false};
    bool opaque = true;
    // One clear or translucent pixel inside the box is enough to make it not opaque, and ends the
    // scan.
    for (int y = minY; y <= maxY && opaque; ++y) {
        for (int x = minX; x <= maxX && opaque; ++x) opaque = alpha(x, y) == 255;
    }
    const auto w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    // The maxima are inclusive, hence the + 1: columns 2 to 5 of 8 give x 0.25 and width 0.5.
    return {Rect{static_cast<float>(minX) / w, static_cast<float>(minY) / h, static_cast<float>(maxX + 1 - minX) / w,
                 static_cast<float>(maxY + 1 - minY) / h},
            opaque};
}

std::shared_ptr<const SpriteFrame> wholeTextureFrame(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    auto frame = std::make_shared<SpriteFrame>();
    const Size size{static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    frame->rect = {{0, 0}, size};
    frame->originalSize = size;
    frame->name = texture->source();
    // Moved last, because the size and name above are read through `texture`.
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
