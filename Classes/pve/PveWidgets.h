#pragma once

// The small pieces that the tower and the branch quests build their layouts from: a person's name written down
// beside its figure.

#include <string>
#include <string_view>

#include "core/Widgets.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace rpg {

/// The name, in pieces of three bytes a line, running down beside a standing figure (the figure's own space).
void addVerticalName(engine::Node& figure, std::string_view name);

}  // namespace rpg
