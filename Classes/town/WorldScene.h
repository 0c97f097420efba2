#pragma once

// The world map: the eight towns as buttons, and the player's figure beside the town he is in. Choosing a town
// closes the map and walks the hero there through the town's portals.

#include "core/Screen.h"

namespace rpg {

class NpcSprite;

/// Pushed over the town by the heads-up display; popped by either of its buttons. It sends no request of its own.
class WorldScene : public Screen {
public:
    /// Where in the chosen town the walk ends.
    static constexpr int kArrivalX = 930;
    static constexpr int kArrivalY = 100;

    static engine::Ref<WorldScene> create();
    bool init();

    /// The town button `button` was pressed: its tag is the town's area id.
    void menuClickCallback(engine::Node* button);
    void menuExitCallback();

    NpcSprite* getFigure() const { return figure_.get(); }

private:
    engine::Ref<NpcSprite> figure_;
};

}  // namespace rpg
