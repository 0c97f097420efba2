#pragma once

// What the growth screens' panels build alike: the value lines of a piece of equipment, a button added to its
// menu, and the pair of page arrows.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Widgets.h"
#include "engine/base/Geometry.h"
#include "engine/widgets/MenuItem.h"

namespace engine {
class Label;
class Menu;
class MenuItemImage;
class Node;
}  // namespace engine

namespace rpg {

class VMatter;

/// The item's attack, defense and health, each with its refine bonus, as "caption +value"; only those that the item
/// has a base value of.
std::vector<std::string> itemValueLines(const VMatter& item);

/// Adds a button made by `makeButton` to `menu` and gives it back; null, and nothing added, when it could not be made.
engine::MenuItemImage* addItem(engine::Menu& menu, engine::Ref<engine::MenuItemImage> item);

struct PageArrows {
    engine::MenuItemImage* back = nullptr;
    engine::MenuItemImage* forward = nullptr;
};

/// The back arrow (the forward one mirrored) and the forward arrow, added to `menu`; both start disabled.
PageArrows addPageArrows(engine::Menu& menu, engine::Point back, engine::Point forward, std::function<void()> onBack,
                         std::function<void()> onForward);

}  // namespace rpg
