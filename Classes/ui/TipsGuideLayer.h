#pragma once

// The speech-bubble line at the foot of a pop-up screen that shows one of the screen's hints at a time, chosen at
// random, and changes it every few seconds.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
}

namespace rpg {

/// Empty until `setTips`; one cycle at most runs, and it dies with the layer.
class TipsGuideLayer final : public engine::Layer {
public:
    // The cycle of one tip, in seconds: it fades in, holds, fades out, and the next follows after a pause.
    static constexpr float kFadeIn = 0.3f;
    static constexpr float kHold = 5.0f;
    static constexpr float kFadeOut = 0.5f;
    static constexpr float kPause = 0.4f;

    static engine::Ref<TipsGuideLayer> create();

    bool init();

    /// Adds the texts of "|"-joined text ids and starts the cycle afresh; ids the text table lacks add nothing, and
    /// with no tip at all no cycle starts.
    void setTips(std::string_view ids);
    /// Shows one tip at random and schedules the next.
    void runLoop();

    const std::vector<std::string>& getTips() const { return tips_; }
    const engine::Label* getLabel() const { return label_; }

private:
    std::vector<std::string> tips_;
    engine::Label* label_ = nullptr;
};

}  // namespace rpg
