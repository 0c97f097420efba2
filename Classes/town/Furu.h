#pragma once

// A prisoner of the great hall, as the hall's answer lists it under "outside".

#include <optional>
#include <string>
#include <vector>

namespace rpg {

class JsonReader;

struct Furu {
    /// The prisoner's place in the hall.
    std::string id;
    /// The captured player, whose profile the look button opens.
    std::string uid;
    std::string name;
    std::string level;
    /// The model; the portrait is "npc/icon/" + mid + ".png".
    std::string mid;
    /// 0 or below: none; else the kind confirmed by the server (1 wood, 2 stone, 3 iron).
    std::string work;
    /// Seconds of work left at `since`; 0 or below: not working.
    int time = 0;
    /// The prisoner panel's count of seconds at which `time` was true.
    int since = 0;

    bool working() const;
    /// Work that is over and waits to be collected.
    bool done() const;
};

/// The prisoners of an "outside" array, or nothing, with the reader failed, when one lacks a member or has one of
/// another type: "id", "uid", "name", "level", "mid" and "work" are text, "time" an integer.
std::optional<std::vector<Furu>> readPrisoners(const JsonReader& list);

}  // namespace rpg
