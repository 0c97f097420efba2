#pragma once

// A round progress gauge: a ring that fills clockwise from the top, with a marker that travels to the leading end of
// the fill and shows the percentage.

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class ProgressBar;
}  // namespace engine

namespace rpg {

/// Where the parts stand, in the coordinates of the node that holds the ring (placed at that node's origin).
struct RingLayout {
    /// The centre of the ring's backdrop.
    engine::Point background;
    /// The centre of the ring itself.
    engine::Point ring;
    /// Where the marker stands at 0 %, at the top of the ring.
    engine::Point markerTop;
    /// What the marker turns about.
    engine::Point pivot;
};

/// Where the marker stands at `percent`: `percent` hundredths of a turn clockwise about the pivot from the top, so
/// 0 and 100 both put it at the top.
engine::Point ringMarkerAt(const RingLayout& layout, float percent);

/// Its frames are "newpro_out.png" (the backdrop), "newpro_in.png" (the ring) and "pro_bgall.png" (the marker), of
/// the screen's sheet; a missing one leaves that part out.
class ProgressRing : public engine::Node {
public:
    static constexpr float kFillSeconds = 0.5F;
    static constexpr float kMarkerSeconds = 1;

    static engine::Ref<ProgressRing> create(const RingLayout& layout);
    bool init(const RingLayout& layout);

    /// Fills the ring to `percent` (0 to 100) over half a second, moves the marker there over a second, and shows
    /// the percentage, truncated, followed by "%".
    void show(float percent);

    engine::ProgressBar* ring() const { return ring_; }
    engine::Node* marker() const { return marker_; }
    engine::Label* percentLabel() const { return label_; }

private:
    RingLayout layout_{};
    engine::ProgressBar* ring_ = nullptr;
    engine::Node* marker_ = nullptr;
    engine::Label* label_ = nullptr;
};

}  // namespace rpg
