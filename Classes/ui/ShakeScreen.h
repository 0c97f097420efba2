#pragma once

// A timed action that shakes a node about its place, harder as time goes on, and puts it back at the end.

#include "engine/actions/Action.h"

namespace rpg {

/// Each frame jumps to a fresh random offset of up to the strength times the elapsed fraction; stopping, at the end
/// or early, puts the target back exactly where it stood when the shake began.
class ShakeScreen final : public engine::IntervalAction {
public:
    /// The same strength, in points, on both axes.
    static engine::Ref<ShakeScreen> create(float duration, float strength);
    static engine::Ref<ShakeScreen> createWithStrength(float duration, float strengthX, float strengthY);

    ShakeScreen(float duration, float strengthX, float strengthY);

    void start(engine::Node* target) override;
    void update(float progress) override;
    void stop() override;

private:
    engine::Point start_;
    float strengthX_;
    float strengthY_;
};

}  // namespace rpg
