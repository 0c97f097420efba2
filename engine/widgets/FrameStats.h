#pragma once

// The frame-statistics display: frame rate, seconds per frame and draw calls, in the lower-left corner.

#include <array>
#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Font;

/// Meant as the director's statistics overlay. It draws its figures glyph by glyph from fixed buffers, so that
/// showing it allocates nothing from frame to frame; they change twice a second.
class FrameStats : public Node {
public:
    /// Null when the font cannot be had.
    static Ref<FrameStats> create(const std::string& fontName, float fontSize = 16);

    bool init(const std::string& fontName, float fontSize);
    void draw(Renderer& renderer, const Transform& world, std::uint8_t opacity) override;
    /// The lines as last shown, from the top.
    std::string line(int index) const { return lines_.at(static_cast<std::size_t>(index)).data(); }

private:
    void refresh(const Renderer& renderer);

    std::shared_ptr<Font> font_;
    float fontSize_ = 16;
    std::array<std::array<char, 32>, 3> lines_{};
    double shownAt_ = -1;
    std::uint64_t framesAt_ = 0;
};

}  // namespace engine
