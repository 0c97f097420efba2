/*
 * Builds a round gauge from the frames that are loaded and animates it to a percentage. show
 * starts one action on the ring's fill and another on the marker, whose end point comes from
 * ringMarkerAt. After a successful init the marker and its label exist, but ring_ may be null, so
 * show tests only the ring. init must succeed before show is called.
 */
#include "ui/ProgressRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressBar.h"
#include "engine/widgets/Sprite.h"

namespace rpg {

namespace {

constexpr float kLabelSize = 20;

bool hasFrame(const char* name) {
    return engine::SpriteFrameCache::instance().spriteFrameByName(name) != nullptr;
}

}  // namespace

// Turns the line from the pivot to markerTop clockwise. With the pivot at (100, 100) and markerTop
// at (100, 150), 25 gives (150, 100) and 50 gives (100, 50). The terms in x matter when markerTop
// is not straight above the pivot.
engine::Point ringMarkerAt(const RingLayout& layout, float percent) {
    const float turn = std::clamp(percent, 0.0F, 100.0F) / 100 * 2 * std::numbers::pi_v<float>;
    const float radius = layout.markerTop.y - layout.pivot.y;
    return {layout.pivot.x + (layout.markerTop.x - layout.pivot.x) * std::cos(turn) + radius * std::sin(turn),
            layout.pivot.y + radius * std::cos(turn) - (layout.markerTop.x - layout.pivot.x) * std::sin(turn)};
}

engine::Ref<ProgressRing> ProgressRing::create(const RingLayout& layout) {
    return engine::makeNode<ProgressRing>(layout);
}

bool ProgressRing::init(const RingLayout& layout) {
    layout_ = layout;
    if (hasFrame("newpro_out.png")) {
        auto backdrop = engine::Sprite::createWithFrameName("newpro_out.png");
        backdrop->setAnchorPoint({0.5F, 0.5F});
        backdrop->setPosition(layout.background);
        addChild(std::move(backdrop));
    }
    if (hasFrame("newpro_in.png")) {
        if (auto ring = engine::ProgressBar::createWithFrameName("newpro_in.png")) {
            ring->setType(engine::ProgressType::Radial);
            ring->setPercentage(0);
            ring->setPosition(layout.ring);
            ring_ = ring.get();
            addChild(std::move(ring));
        }
    }
    // A plain node carries the badge and the label, both centred on its origin, so one move takes
    // them along together.
    auto marker = engine::Node::create();
    marker->setPosition(layout.markerTop);
    if (hasFrame("pro_bgall.png")) {
        auto badge = engine::Sprite::createWithFrameName("pro_bgall.png");
        badge->setAnchorPoint({0.5F, 0.5F});
        marker->addChild(std::move(badge));
    }
    auto label = makeLabel("", kLabelSize, {0, 0});
    if (!label) return false;
    label->setAnchorPoint({0.5F, 0.5F});
    label_ = label.get();
    marker->addChild(std::move(label));
    marker_ = marker.get();
    addChild(std::move(marker));
    return true;
}

void ProgressRing::show(float percent) {
    percent = percent >= 0 ? std::min(percent, 100.0F) : 0;  // not-a-number too
    if (ring_ != nullptr) {
        // Ends a fill that is still running, so that two actions do not drive the ring at once.
        ring_->stopAllActions();
        ring_->runAction(engine::ProgressTo::create(kFillSeconds, percent));
    }
    marker_->stopAllActions();
    marker_->runAction(engine::MoveTo::create(kMarkerSeconds, ringMarkerAt(layout_, percent)));
    // The text changes at once, ahead of both animations, and 99.9 reads "99%". The clamp above
    // keeps the cast in range.
    label_->setString(std::to_string(static_cast<int>(percent)) + "%");
}

}  // namespace rpg
