#pragma once

// A list of the game's features (rows 801 on of the parameter table), one line each: the feature's name, its stars
// and a button that goes to it, usable from the feature's level on. The combat-power overview's advice and the help
// screen draw their lists with it.

#include <functional>
#include <vector>

namespace engine {
class Node;
}  // namespace engine

namespace rpg {

class PopupScreen;
class Tables;

/// One line of the list: a feature row and how many stars it shows.
struct FeatureLine {
    int row = 0;
    int stars = 0;
};

/// Where the list stands: the first line's name at (`nameX`, `top`), each further line 40 px lower; a line's button
/// stands `buttonDrop` below its name.
struct FeatureListPlace {
    float nameX = 0;
    float top = 0;
    float buttonDrop = 0;
};

/// Adds each line's name and stars to `into`, and its button, tagged with the row, to a menu of their own in `into`.
/// A button is enabled when the row's "param_2" is at most `level`; pressed, it calls `onGo` with the row.
void addFeatureLines(engine::Node& into, const std::vector<FeatureLine>& lines, const FeatureListPlace& place,
                     int level, const Tables& tables, const std::function<void(int row)>& onGo);

/// Where a line's button goes: the row's screen takes the place of `from`, so that closing it returns to the screen
/// beneath. A row without a screen closes `from`; a screen that cannot be made leaves it as it is.
void goToFeature(PopupScreen& from, int row);

}  // namespace rpg
