#pragma once

// A picture cut into nine parts whose corners keep their size while the edges and middle stretch.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

/// Placed by its centre unless told otherwise. Its content size is the size it is drawn at; it starts as the
/// picture's. When it is narrower or lower than its two caps together, the caps shrink in proportion and the middle
/// goes.
class NineSlice : public Node {
public:
    /// `capInsets` is the middle part, in the picture's pixels from its top-left corner; an empty one takes the
    /// middle third each way. Null, with one log line, when the frame or file cannot be had.
    static Ref<NineSlice> createWithFrameName(const std::string& frameName, Rect capInsets = {});
    static Ref<NineSlice> createWithFile(const std::string& path, Rect capInsets = {});
    static Ref<NineSlice> createWithFrame(std::shared_ptr<const SpriteFrame> frame, Rect capInsets = {});

    NineSlice();
    bool init(std::shared_ptr<const SpriteFrame> frame, Rect capInsets);

    void setPreferredSize(Size size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    /// Keeps the size; a button changes its picture this way.
    void setDisplayFrame(std::shared_ptr<const SpriteFrame> frame);
    const std::shared_ptr<const SpriteFrame>& getDisplayFrame() const { return frame_; }
    void setCapInsets(Rect capInsets) { capInsets_ = capInsets; }
    /// The point of the picture, in its pixels from the top-left corner, that is drawn at `local`, a point of the
    /// node's box with y up.
    Point pictureAt(Point local) const;

    void draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) override;

private:
    /// The middle part, in the picture's pixels from its top-left corner.
    Rect middle() const;

    std::shared_ptr<const SpriteFrame> frame_;
    Rect capInsets_;
};

}  // namespace engine
