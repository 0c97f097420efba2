#pragma once

// The estate's three stores, wood, silk and iron, as the mounts' and the inn's screens show them at the top right:
// each store's icon and its amount in the short form of large numbers.

#include <string_view>

namespace engine {
class Node;
}  // namespace engine

namespace rpg {

/// Replaces what `layer` holds with the three stores' icons and amounts.
void showStores(engine::Node& layer, std::string_view wood, std::string_view silk, std::string_view iron);

}  // namespace rpg
