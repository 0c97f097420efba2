#pragma once

// The lobby's arithmetic, apart from any scene: which teams a page shows, where a seat stands, whether the player
// can pay for a dungeon.

#include <cstddef>
#include <string_view>

#include "engine/base/Geometry.h"

namespace rpg {

/// The open teams of a dungeon, four a page.
struct TeamPage {
    static constexpr std::size_t kRows = 4;

    /// The index of the page's first team, and how many it shows.
    std::size_t first = 0;
    std::size_t count = 0;
    bool hasPrevious = false;
    bool hasNext = false;
};

/// Page `page` of `teams` teams; a page outside the list shows nothing, and its arrows lead back into it.
TeamPage teamPage(int page, std::size_t teams);

/// The first dungeon; the lobby's dungeons run from it to the highest that the server opens.
inline constexpr int kFirstDungeon = 20001;

/// Whether the dungeon arrows lead anywhere from `dungeon`, with `highest` the highest open one.
inline bool hasPreviousDungeon(int dungeon) {
    return dungeon > kFirstDungeon;
}
inline bool hasNextDungeon(int dungeon, int highest) {
    return dungeon < highest;
}

/// Whether stamina `stamina` (the player's, as decimal text) pays a cost: exactly the cost is enough.
bool canAfford(std::string_view stamina, int cost);

/// The four seats of a team stand two by two: seat `index`'s frame centre and its remove button.
engine::Point seatFrame(std::size_t index);
engine::Point seatRemoveButton(std::size_t index);

}  // namespace rpg
