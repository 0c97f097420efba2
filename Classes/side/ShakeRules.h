#pragma once

// The rules of the shake-phone duels that need no scene: what one look at the shake flag does, and how the message
// list grows.

#include <optional>
#include <string>
#include <string_view>

namespace rpg::shake {

/// Ling that one duel costs.
inline constexpr int kCost = 2;

/// What one look at the shake flag does.
struct Check {
    bool wobble = false;     // the phone picture shakes
    bool duel = false;       // a duel is asked for
    bool outOfLing = false;  // the player is told there is no ling left, and the watch ends
};

/// `known` is whether the server has told the ling yet: until it has, no one is told that there is none.
Check check(bool shaken, int ling, bool known);

/// The ling count of the server's decimal text; nothing when the text is not a whole number.
std::optional<int> lingOf(std::string_view text);

/// The list with `line` at the top, the newest first: the line, a line break and four spaces, then the old list.
std::string prepend(std::string_view list, std::string_view line);

}  // namespace rpg::shake
