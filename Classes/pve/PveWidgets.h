#pragma once

// The small pieces that the tower and the branch quests build their layouts from: a picture of a file under the
// resource root, and a person's name written down beside its figure.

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

/// A picture of a file under the resource root, by its lower-left corner; null when the file is missing.
engine::Ref<engine::Sprite> makeFilePicture(const std::string& path, engine::Point at);

/// The name, in pieces of three bytes a line, running down beside a standing figure (the figure's own space).
void addVerticalName(engine::Node& figure, std::string_view name);

}  // namespace rpg
