/*
 * Draws one picture as up to nine quads, so that a box of another size keeps its corners
 * undistorted. The factories end in init, which takes the picture's size as the first content
 * size. From then on draw and pictureAt both cut each axis into three with the same helper, so a
 * point looked up matches what is on the screen. Frame and insets are read afresh on each draw, so
 * a change to either needs no rebuild.
 */
#include "engine/widgets/NineSlice.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/FrameGeometry.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// One axis: the picture's three spans and the three they are drawn at. Caps that do not fit shrink alike.
struct Spans {
    float source[4];
    float target[4];
};

// Caps of 10 on a picture of 30 give source 0, 10, 20, 30. At size 100 the target is 0, 10, 90,
// 100. At size 12 the caps shrink by 12 / 20 to 6 each, the target is 0, 6, 6, 12 and the middle
// has no width left.
Spans spans(float picture, float capLow, float capHigh, float size) {
    float low = capLow, high = capHigh;
    if (low + high > size) {
        const float shrink = low + high > 0 ? size / (low + high) : 0;
        low *= shrink;
        high *= shrink;
    }
    return {{0, capLow, picture - capHigh, picture}, {0, low, size - high, size}};
}

}  // namespace

Ref<NineSlice> NineSlice::createWithFrameName(const std::string& frameName, Rect capInsets) {
    auto frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) {
        logMissing("frame", frameName);
        return nullptr;
    }
    return createWithFrame(std::move(frame), capInsets);
}

Ref<NineSlice> NineSlice::createWithFile(const std::string& path, Rect capInsets) {
    return createWithFrame(wholeTextureFrame(TextureCache::instance().load(path)), capInsets);
}

Ref<NineSlice> NineSlice::createWithFrame(std::shared_ptr<const SpriteFrame> frame, Rect capInsets) {
    return makeNode<NineSlice>(std::move(frame), capInsets);
}

NineSlice::NineSlice() {
    setAnchorPoint({0.5F, 0.5F});
}

// The size is read before the frame is moved from, and a null frame leaves the node untouched.
bool NineSlice::init(std::shared_ptr<const SpriteFrame> frame, Rect capInsets) {
    if (!frame) return false;
    setContentSize(frame->rect.size);
    frame_ = std::move(frame);
    capInsets_ = capInsets;
    return true;
}

// A null frame is ignored and the former picture stays. The insets stay too, and are then measured
// on the new picture.
void NineSlice::setDisplayFrame(std::shared_ptr<const SpriteFrame> frame) {
    if (frame) frame_ = std::move(frame);
}

// Reads the frame unchecked, so callers test frame_ first. Insets empty along just one axis also
// fall back to thirds on both.
Rect NineSlice::middle() const {
    const Size picture = frame_->rect.size;
    if (capInsets_.size.width > 0 && capInsets_.size.height > 0) return capInsets_;
    return {picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3};
}

Point NineSlice::pictureAt(Point local) const {
    if (!frame_) return {};
    const Size picture = frame_->rect.size;
    const Rect inner = middle();
    const Size size = getContentSize();
    const auto along = [](const Spans& spans, float at) {
        for (int part = 0; part < 3; ++part) {
            const float from = spans.target[part], to = spans.target[part + 1];
            if (at > to && part < 2) continue;
            // With the spans 0, 10, 90, 100 over a picture of 30, a point at 50 lies halfway along
            // the middle and maps to 15. A collapsed span takes share 0 instead of dividing by
            // zero. Points outside the box extend the outer spans.
            const float share = to > from ? (at - from) / (to - from) : 0;
            return spans.source[part] + share * (spans.source[part + 1] - spans.source[part]);
        }
        return spans.source[3];
    };
    return {
        along(spans(picture.width, inner.minX(), picture.width - inner.maxX(), size.width), local.x),
        along(spans(picture.height, inner.minY(), picture.height - inner.maxY(), size.height), size.height - local.y)};
}

void NineSlice::draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) {
    if (!frame_ || !frame_->texture || opacity == 0) return;
    const Size picture = frame_->rect.size;
    const Rect middle = this->middle();
    const Size size = getContentSize();
    const Spans columns = spans(picture.width, middle.minX(), picture.width - middle.maxX(), size.width);
    // Rows run down the picture and up the screen.
    const Spans rows = spans(picture.height, middle.minY(), picture.height - middle.maxY(), size.height);
    const Color4 color = tint(getColor(), opacity);
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            const float x0 = columns.target[col], x1 = columns.target[col + 1];
            // Row 0 is the picture's top, so its upper edge is the full height and later rows step
            // down from there.
            const float y1 = size.height - rows.target[row], y0 = size.height - rows.target[row + 1];
            if (x1 <= x0 || y1 <= y0) continue;
            Rect part{columns.source[col], rows.source[row], columns.source[col + 1] - columns.source[col],
                      rows.source[row + 1] - rows.source[row]};
            if (part.size.width <= 0 || part.size.height <= 0) continue;
            // Stretched middles keep half a pixel off their edges, so that filtering takes nothing of the caps.
            if (col == 1 && part.size.width > 1)
                part = {part.minX() + 0.5F, part.minY(), part.size.width - 1, part.size.height};
            if (row == 1 && part.size.height > 1)
                part = {part.minX(), part.minY() + 0.5F, part.size.width, part.size.height - 1};
            const std::array<Point, 4> corners = {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}};
            renderer.drawQuad(frame_->texture.get(), makeQuad(world, corners, frameTexCoords(*frame_, part), color));
        }
    }
}

}  // namespace engine
