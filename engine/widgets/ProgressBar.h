#pragma once

// A picture shown in part: a bar that grows along an axis, or a sweep round its centre.

#include <memory>
#include <string>

#include "engine/actions/Action.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

enum class ProgressType { Bar, Radial };

/// Placed by its centre unless told otherwise; its content size is its picture's. The percentage runs from 0 to 100
/// and is held there.
///
/// A bar shows the part of the picture that `midpoint` (a fraction of the picture, where the bar starts) and
/// `barChangeRate` (1 along an axis that grows, 0 along one that stays full) give: midpoint (0, 0.5) with rate (1, 0)
/// fills from the left. A radial sweep turns clockwise from twelve o'clock about `midpoint`.
class ProgressBar : public Node, public ProgressTarget {
public:
    /// Null when the sprite is null or has no picture.
    static Ref<ProgressBar> create(Ref<Sprite> sprite);
    static Ref<ProgressBar> createWithFrameName(const std::string& frameName);
    static Ref<ProgressBar> createWithFile(const std::string& path);

    ProgressBar();
    bool init(Ref<Sprite> sprite);

    void setType(ProgressType type) { type_ = type; }
    ProgressType getType() const { return type_; }
    void setMidpoint(Point midpoint) { midpoint_ = midpoint; }
    Point getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Point rate) { rate_ = rate; }
    Point getBarChangeRate() const { return rate_; }
    /// Anticlockwise for a radial sweep.
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    void setPercentage(float percentage) override;
    float getPercentage() const override { return percentage_; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) override;

private:
    void drawBar(Renderer& renderer, const Transform& world, Color4 color);
    void drawRadial(Renderer& renderer, const Transform& world, Color4 color);

    Ref<Sprite> sprite_;
    ProgressType type_ = ProgressType::Radial;
    Point midpoint_{0.5F, 0.5F};
    Point rate_{1, 1};
    float percentage_ = 0;
    bool reverse_ = false;
};

}  // namespace engine
