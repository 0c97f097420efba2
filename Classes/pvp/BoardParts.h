#pragma once

// The pieces that the arena's boards share: stretched frames by their corner and a player's portrait on its back
// with its shine.

#include <string>

#include "engine/widgets/Label.h"
#include "engine/widgets/NineSlice.h"

namespace rpg::pvp {

/// Scales a node to be drawn `width` wide in its parent, whose own scale is `parentScale`. False, and nothing
/// changed, for a node or parent of no width.
bool scaleToWidth(engine::Node& node, float width, float parentScale = 1);

/// A stretched frame of `size` by its lower-left corner, added to `parent`. Null when the frame is missing.
engine::NineSlice* addStretched(engine::Node& parent, const std::string& frame, engine::Size size,
                                engine::Point corner);

/// Where a board's portrait stands and how wide its parts are drawn.
struct PortraitLook {
    engine::Point back;
    float backWidth;
    engine::Point portrait;
    float portraitWidth;
    float shineWidth;
};

/// The icon back, the portrait of `iconId` and the shine inside it, added to `content`. False when the portrait or
/// its shine cannot be made; what was made is kept.
bool addPortrait(engine::Node& content, const std::string& iconId, const PortraitLook& look);

}  // namespace rpg::pvp
