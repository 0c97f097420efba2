#pragma once

// A message from the chat server, read whole before anything is done with it.

#include <optional>
#include <string>
#include <string_view>

namespace rpg {

/// One chat line. Channel 1 is the public one that the chat strip shows.
struct Talk {
    int channel = 0;
    std::string name;
    std::string content;

    bool operator==(const Talk&) const = default;
};

/// Another player who moved between town areas. `descriptor` is "id|model|level|mount|name", for the town to split.
struct Huest {
    std::string descriptor;
    std::string fromScene;
    std::string toScene;

    bool operator==(const Huest&) const = default;
};

/// What the kinds of message mean; any other kind carries nothing more.
enum ChatKind : int {
    kChatLine = 1,
    kNotice = 2,
    kTeamSelectionChanged = 3,
    kTeamListChanged = 4,
    kTeamSelectionChangedToo = 5,
    kTeamBattleFought = 6,
    kPlayerMoved = 7,
    kRobNotice = 8,
};

/// The fields of one message: "^" between them, empty ones skipped, the first the kind. Fields after the fourth are
/// ignored, and a field that a message lacks stays unset.
struct ChatMessage {
    int kind = 0;
    /// Kind 1, with whatever of its fields the message has.
    std::optional<Talk> talk;
    /// Kinds 2 and 8.
    std::optional<std::string> notice;
    /// Kind 7, field by field.
    std::optional<std::string> descriptor;
    std::optional<std::string> toScene;
    std::optional<std::string> fromScene;

    static ChatMessage parse(std::string_view text);
};

}  // namespace rpg
