/*
 * Shows part of a sprite's picture, either as a cropped rectangle or as a fan of triangles. The
 * sprite is held as a source of frame, colour and opacity and is not added as a child, so its own
 * position and scale play no part. draw settles the tint and then hands over to the bar or the
 * radial path, both of which work in the node's box with y up. It reads the sprite unchecked, so
 * init must have succeeded first.
 */
#include "engine/widgets/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/FrameGeometry.h"
#include "engine/widgets/Sprite.h"

namespace engine {

namespace {

// Texture coordinates anywhere in the trimmed picture's box; the mapping is affine, rotated frames included.
struct Mapper {
    Rect box;
    std::array<Point, 4> uv;

    // Starts at the lower-left corner's coordinates and adds a share of the way to the lower-right
    // and upper-left ones. A box without width or height uses share 0 on that axis.
    Point at(Point p) const {
        const float fx = box.size.width > 0 ? (p.x - box.minX()) / box.size.width : 0;
        const float fy = box.size.height > 0 ? (p.y - box.minY()) / box.size.height : 0;
        return uv[0] + (uv[1] - uv[0]) * fx + (uv[2] - uv[0]) * fy;
    }
};

// Channels multiply as fractions of 255, so white changes nothing and 128 with 128 gives 64. The
// opacity arrives already combined with the sprite's.
Color4 combined(Color3 bar, Color3 sprite, std::uint8_t opacity) {
    auto mix = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a * b / 255); };
    return {mix(bar.r, sprite.r), mix(bar.g, sprite.g), mix(bar.b, sprite.b), opacity};
}

}  // namespace

Ref<ProgressBar> ProgressBar::create(Ref<Sprite> sprite) {
    return makeNode<ProgressBar>(std::move(sprite));
}

Ref<ProgressBar> ProgressBar::createWithFrameName(const std::string& frameName) {
    return create(Sprite::createWithFrameName(frameName));
}

Ref<ProgressBar> ProgressBar::createWithFile(const std::string& path) {
    return create(Sprite::createWithFile(path));
}

ProgressBar::ProgressBar() {
    setAnchorPoint({0.5F, 0.5F});
}

bool ProgressBar::init(Ref<Sprite> sprite) {
    if (!sprite || !sprite->getDisplayFrame()) return false;
    // Taken once: a later change of the sprite's frame alters the picture drawn but not this size.
    setContentSize(sprite->getContentSize());
    sprite_ = std::move(sprite);
    return true;
}

void ProgressBar::setPercentage(float percentage) {
    // NaN is tested apart because clamp would let it through. Otherwise -5 is held at 0 and 130 at
    // 100.
    percentage_ = std::isnan(percentage) ? 0 : std::clamp(percentage, 0.0F, 100.0F);
}

void ProgressBar::draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) {
    const auto& frame = sprite_->getDisplayFrame();
    if (!frame || !frame->texture || percentage_ <= 0) return;
    const auto alpha = static_cast<std::uint8_t>(opacity * sprite_->getOpacity() / 255);
    if (alpha == 0) return;
    const Color4 color = combined(getColor(), sprite_->getColor(), alpha);
    if (type_ == ProgressType::Bar) {
        drawBar(renderer, world, color);
    } else {
        drawRadial(renderer, world, color);
    }
}

void ProgressBar::drawBar(Renderer& renderer, const Transform& world, Color4 color) {
    const SpriteFrame& frame = *sprite_->getDisplayFrame();
    const Size size = getContentSize();
    const float fraction = percentage_ / 100;
    // Along an axis that grows the shown part is `fraction` of the whole, placed so that `midpoint` stays put.
    const float shownX = (1 - rate_.x) + rate_.x * fraction;
    const float shownY = (1 - rate_.y) + rate_.y * fraction;
    // With rate 1 and 25 percent on a width of 200, midpoint 0 shows 0 to 50 and midpoint 0.5
    // shows 75 to 125. With rate 0 the shown share is 1, so the start is 0 whatever the midpoint.
    const float minX = midpoint_.x * (1 - shownX), minY = midpoint_.y * (1 - shownY);
    const Rect shown{minX * size.width, minY * size.height, shownX * size.width, shownY * size.height};
    const Rect trimmed = frameTrimmedBox(frame);
    // The trimmed box is the part that has pixels in the texture, so the shown part is cut to it.
    // A low percentage may fall wholly in the margin, and then nothing is drawn.
    const float x0 = std::max(shown.minX(), trimmed.minX()), x1 = std::min(shown.maxX(), trimmed.maxX());
    const float y0 = std::max(shown.minY(), trimmed.minY()), y1 = std::min(shown.maxY(), trimmed.maxY());
    if (x1 <= x0 || y1 <= y0) return;
    // The same part of the picture, in its pixels from its top-left corner.
    const Rect part{x0 - trimmed.minX(), trimmed.maxY() - y1, x1 - x0, y1 - y0};
    const std::array<Point, 4> corners = {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}};
    renderer.drawQuad(frame.texture.get(), makeQuad(world, corners, frameTexCoords(frame, part), color));
}

// Walks the edge of the box from twelve o'clock to the end of the sweep and joins each pair of
// neighbouring points to the centre.
void ProgressBar::drawRadial(Renderer& renderer, const Transform& world, Color4 color) {
    const SpriteFrame& frame = *sprite_->getDisplayFrame();
    const Rect box = frameTrimmedBox(frame);
    const Mapper mapper{box, frameTexCoords(frame, {{0, 0}, box.size})};
    const Size size = getContentSize();
    // A midpoint outside the trimmed box is pulled to its edge, so that rays from the centre reach
    // the sides at a distance of 0 or more.
    const Point centre{std::clamp(midpoint_.x * size.width, box.minX(), box.maxX()),
                       std::clamp(midpoint_.y * size.height, box.minY(), box.maxY())};
    const float turn = reverse_ ? -1.0F : 1.0F;
    constexpr float kFull = 2 * std::numbers::pi_v<float>;
    // Angles run from twelve o'clock in the sweep's direction.
    auto angleOf = [&](Point p) {
        // With x passed before y, straight up is 0 and a point to the right is a quarter turn.
        // Reversing flips x, so the same quarter turn then lies to the left.
        const float angle = std::atan2(turn * (p.x - centre.x), p.y - centre.y);
        // atan2 gives negative angles for the second half of the sweep: minus a quarter turn
        // becomes three quarters.
        return angle < 0 ? angle + kFull : angle;
    };
    const float sweep = percentage_ / 100 * kFull;
    // Finds where a ray at this angle leaves the box: the nearest of the sides it heads for. Sides
    // almost parallel to the ray are skipped, which avoids dividing by nearly zero.
    auto edgePoint = [&](float angle) {
        const Point direction{turn * std::sin(angle), std::cos(angle)};
        float reach = std::numeric_limits<float>::max();
        if (direction.x > 1e-6F) reach = std::min(reach, (box.maxX() - centre.x) / direction.x);
        if (direction.x < -1e-6F) reach = std::min(reach, (box.minX() - centre.x) / direction.x);
        if (direction.y > 1e-6F) reach = std::min(reach, (box.maxY() - centre.y) / direction.y);
        if (direction.y < -1e-6F) reach = std::min(reach, (box.minY() - centre.y) / direction.y);
        return centre + direction * reach;
    };

    std::array<std::pair<float, Point>, 4> corners = {
        std::pair{0.0F, Point{box.maxX(), box.maxY()}}, std::pair{0.0F, Point{box.maxX(), box.minY()}},
        std::pair{0.0F, Point{box.minX(), box.minY()}}, std::pair{0.0F, Point{box.minX(), box.maxY()}}};
    for (auto& [angle, point] : corners) angle = angleOf(point);
    // Which corner the sweep meets first depends on the centre and the direction, and the outline
    // must run in sweep order or the triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Room for the start, four corners and the end.
    Point outline[6];
    int count = 0;
    outline[count++] = {centre.x, box.maxY()};
    for (const auto& [angle, point] : corners) {
        // At 50 percent from the centre of a square, the two right-hand corners lie below the half
        // turn, giving four points and three triangles. A corner exactly at the sweep's end is
        // left to edgePoint.
        if (angle > 0 && angle < sweep) outline[count++] = point;
    }
    outline[count++] = edgePoint(sweep);
    for (int i = 0; i + 1 < count; ++i) {
        // A triangle as a quad whose last two corners meet.
        const std::array<Point, 4> triangle = {centre, outline[i], outline[i + 1], outline[i + 1]};
        const std::array<Point, 4> uv = {mapper.at(centre), mapper.at(outline[i]), mapper.at(outline[i + 1]),
                                         mapper.at(outline[i + 1])};
        renderer.drawQuad(frame.texture.get(), makeQuad(world, triangle, uv, color));
    }
}

}  // namespace engine
