#pragma once

// What a scripted run can see of the running scene: each visible sprite (a nine-slice panel among them), label and
// button with its box on the logical screen.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace host {

struct SeenNode {
    enum class Kind { Sprite, Label, Button };
    Kind kind = Kind::Sprite;
    engine::Node* node = nullptr;
    /// On the logical screen, lower-left origin.
    engine::Rect box;
    std::string image;
    std::optional<std::string> text;
    std::optional<bool> enabled;
};

/// The visible nodes of the running scene, in drawing order.
std::vector<SeenNode> seenNodes();

/// The running scene's class name, without its namespace; empty before the first scene.
std::string runningSceneName();

/// The picture file that a sprite or nine-slice shows, under the resource root; empty when it shows none.
std::string imageOf(const engine::Node& node);

}  // namespace host
