#pragma once

// The fireworks that celebrate a level or stage reached: one burst of the "fire_work_eff" animation, which removes
// itself when it ends.

#include <string_view>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace rpg {

/// The sheet of the burst's frames, which a screen that shows fireworks loads with its own.
inline constexpr std::string_view kFireworksSheet = "ui/fire_work_eff.plist";

/// Plays one burst centred on `at` in `parent`, over its other children. Null, and nothing added, when the pack
/// lacks the burst's first frame or its animation.
engine::Sprite* playFireworks(engine::Node& parent, engine::Point at);

}  // namespace rpg
