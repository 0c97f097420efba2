#pragma once

// What the chat relay asks of the dungeon lobby: whether one of its rooms is a dungeon's or a team's, and who is in
// the team. The relay names a room by a dungeon's or a team's id.

#include <string>
#include <string_view>
#include <vector>

#include "sample/server/World.h"

namespace server {

struct LobbyRoom {
    bool dungeon = false;              // a dungeon that the tables have
    bool team = false;                 // an open team
    std::vector<std::string> members;  // the team's player ids, its leader first
};

/// Under the world's lock.
LobbyRoom lobbyRoom(World& world, std::string_view id);

}  // namespace server
