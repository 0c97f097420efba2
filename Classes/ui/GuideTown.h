#pragma once

// What the tutorial and the story guide ask of the town: its heads-up display, its map and the scene that holds them.
// The town installs the real one when it is built; until then the calls do nothing.

#include <string_view>

#include "core/ConfigTable.h"
#include "core/Upcall.h"

namespace engine {
class Node;
}

namespace rpg {

class GuideTown {
public:
    virtual ~GuideTown() = default;

    /// The heads-up display opens its feature menu, as an arrow step of the town wants it open.
    virtual void showButton() {}
    /// The map shows its first talk: the arrow at the first NPC and the hero's appearance.
    virtual void addFirstTalk() {}
    /// A story NPC, by its target-table id, drops into the area.
    virtual void comeIn(std::string_view /*targetId*/) {}
    /// Locks or unlocks the town's touches; with `hideDisplay` the heads-up display shows exactly while unlocked.
    virtual void lockMouse(bool /*lock*/, bool /*hideDisplay*/) {}
    /// Shows the story task of a story-table row and walks the hero to its target.
    virtual void runTo(const Row& /*story*/) {}
    /// The town map layer, where the story marker stands; null while there is no town.
    virtual engine::Node* mapLayer() { return nullptr; }
};

inline GuideTown& guideTown() {
    return Upcall<GuideTown>::get();
}

}  // namespace rpg
