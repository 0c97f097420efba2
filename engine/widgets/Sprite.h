#pragma once

// A picture on screen: a whole image file or one frame of a loaded sheet.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

/// Anchored at its lower-left corner unless told otherwise. Its content size is the frame's untrimmed size.
class Sprite : public Node {
public:
    /// A frame of the frame cache by name; null, with one log line, when no loaded sheet has it.
    static Ref<Sprite> createWithFrameName(const std::string& frameName);
    /// An image file by path; null, with one log line, when it cannot be read or decoded.
    static Ref<Sprite> createWithFile(const std::string& path);
    static Ref<Sprite> createWithFrame(std::shared_ptr<const SpriteFrame> frame);
    /// A sprite without a picture yet, which draws nothing, as an animation's first target.
    static Ref<Sprite> create();

    Sprite();

    void setDisplayFrame(std::shared_ptr<const SpriteFrame> frame);
    const std::shared_ptr<const SpriteFrame>& getDisplayFrame() const { return frame_; }
    /// Replaces the frame by name; keeps the old one when the name is unknown.
    bool setDisplayFrameName(const std::string& frameName);

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }
    void setBlend(Blend blend) { blend_ = blend; }

    void draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) override;

private:
    std::shared_ptr<const SpriteFrame> frame_;
    Blend blend_ = Blend::Normal;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace engine
