#pragma once

// Texture coordinates of the parts of a sheet frame, whichever way the sheet stores it.

#include <array>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

/// The corners (bottom-left, bottom-right, top-left, top-right) of `part` in texture coordinates. `part` is a
/// rectangle of the frame's trimmed picture, upright, in its pixels from its top-left corner.
std::array<Point, 4> frameTexCoords(const SpriteFrame& frame, const Rect& part);

/// Where the trimmed picture lies in the untrimmed box of `originalSize`, y up.
Rect frameTrimmedBox(const SpriteFrame& frame);

/// The content of the texture's pixels `texels` (x, y, width, height from the top left) and of the ring of one
/// texel around them, which filtering reaches: the box of what is not wholly clear, and whether all of it is opaque.
Content findContent(const Image& image, const Rect& texels);

/// A frame that covers the whole texture.
std::shared_ptr<const SpriteFrame> wholeTextureFrame(std::shared_ptr<Texture> texture);

/// A quad of `corners` (local, in the order of `Quad`) through `world`, coloured alike.
Quad makeQuad(const Transform& world, const std::array<Point, 4>& corners, const std::array<Point, 4>& uv,
              Color4 color);

inline Color4 tint(Color3 color, std::uint8_t opacity) {
    return {color.r, color.g, color.b, opacity};
}

}  // namespace engine
