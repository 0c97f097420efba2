#pragma once

// The random names offered for a new role, drawn from the name file's surnames and given names.

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}

namespace rpg {

/// The file's first three lines hold the surnames, the male and the female given names, with "^" between names. Runs
/// of separators count as one, so empty lines are skipped; a carriage return stays on the last name of its line.
struct RoleNames {
    std::vector<std::string> surnames;
    std::vector<std::string> male;
    std::vector<std::string> female;

    static RoleNames parse(std::string_view text);

    /// A surname followed directly by a given name; an empty list gives an empty part.
    std::string draw(bool isFemale, engine::Random& random) const;
};

}  // namespace rpg
