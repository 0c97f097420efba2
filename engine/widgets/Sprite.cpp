/*
 * Builds a node around one shared picture frame and draws that frame as a single textured quad.
 * The factories that take a picture look up or load a frame and end in createWithFrame, which
 * passes it to setDisplayFrame; draw later reads it together with the flips, blend, colour and
 * opacity. Those factories return null when the frame is missing, while a sprite without a frame
 * draws nothing.
 */
#include "engine/widgets/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/FrameGeometry.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

Ref<Sprite> Sprite::createWithFrameName(const std::string& frameName) {
    auto frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) {
        logMissing("frame", frameName);
        return nullptr;
    }
    return createWithFrame(std::move(frame));
}

Ref<Sprite> Sprite::createWithFile(const std::string& path) {
    auto frame = wholeTextureFrame(TextureCache::instance().load(path));
    if (!frame) return nullptr;
    return createWithFrame(std::move(frame));
}

Ref<Sprite> Sprite::createWithFrame(std::shared_ptr<const SpriteFrame> frame) {
    if (!frame) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->setDisplayFrame(std::move(frame));
    return sprite;
}

Ref<Sprite> Sprite::create() {
    return std::make_shared<Sprite>();
}

Sprite::Sprite() = default;

// The size is read before the move empties the pointer. Null takes the picture away but leaves the
// last content size standing.
void Sprite::setDisplayFrame(std::shared_ptr<const SpriteFrame> frame) {
    if (frame) setContentSize(frame->originalSize);
    frame_ = std::move(frame);
}

bool Sprite::setDisplayFrameName(const std::string& frameName) {
    auto frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) {
        logMissing("frame", frameName);
        return false;
    }
    setDisplayFrame(std::move(frame));
    return true;
}

void Sprite::draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) {
    if (!frame_ || !frame_->texture || opacity == 0) return;
    const Size box = frame_->originalSize;
    Rect trimmed = frameTrimmedBox(*frame_);
    auto uv = frameTexCoords(*frame_, {{0, 0}, trimmed.size});
    // Flipping mirrors the picture within its untrimmed box.
    if (flipX_) {
        // With a box 100 wide and a trimmed part from 10 to 40, the mirrored part starts at 100 -
        // 40 = 60 and ends at 90.
        trimmed.origin.x = box.width - trimmed.maxX();
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        trimmed.origin.y = box.height - trimmed.maxY();
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }
    // Same corner order as uv: lower left, lower right, upper left, upper right, which is why
    // flipX_ swaps neighbours and flipY_ swaps the pairs.
    const std::array<Point, 4> corners = {Point{trimmed.minX(), trimmed.minY()}, Point{trimmed.maxX(), trimmed.minY()},
                                          Point{trimmed.minX(), trimmed.maxY()}, Point{trimmed.maxX(), trimmed.maxY()}};
    const Quad quad = makeQuad(world, corners, uv, tint(getColor(), opacity));
    if (frame_->content) {
        renderer.drawContentQuad(frame_->texture.get(), quad, blend_, *frame_->content);
    } else {
        renderer.drawQuad(frame_->texture.get(), quad, blend_);
    }
}

}  // namespace engine
