#pragma once

// Every line that the game writes to the chat server. Screens never put a line together by hand: the pieces that come
// from players, tables or answers pass through here, so that no text can add a field or a command.

#include <cstddef>
#include <string>
#include <string_view>

namespace rpg {

/// Builds the lines of the chat connection. A line is an operation code, arguments each introduced by "-,", then "^0"
/// and a line feed; the connection adds the closing zero byte when it writes one.
class ChatLine {
public:
    /// A line, its line feed included, stays below this many bytes, so that with its zero byte it fills one read.
    static constexpr std::size_t kMaxBytes = 1024;

    /// What an inserted name, text or id becomes: "^", carriage return, line feed and zero byte turn into spaces, and
    /// a space goes between "-" and ",", so that the piece reads as one field.
    static std::string clean(std::string_view piece);

    /// Sent after each connect: who the player is and on which game server.
    static std::string handshake(std::string_view uid, std::string_view server);

    /// A line on the public channel, as the chat screen, the alliance seats and the dungeon lobby write it.
    static std::string chat(std::string_view name, std::string_view text);
    /// The lobby's call for members: `before`, the dungeon's name and `after` make the text.
    static std::string memberCall(std::string_view name, std::string_view before, std::string_view dungeonName,
                                  std::string_view after);
    /// A notice for every player's banner.
    static std::string notice(std::string_view text);
    /// A notice for the rob-the-rich screen's talk panel.
    static std::string robNotice(std::string_view text);

    // The dungeon rooms. Each id is decimal text; `dungeon` is the lobby's dungeon and `team` a team id.

    /// The lobby shows another dungeon; `oldDungeon` is the one it showed before, "0" when none.
    static std::string browseRoom(std::string_view newDungeon, std::string_view oldDungeon);
    static std::string createTeam(std::string_view team, std::string_view dungeon);
    static std::string joinTeam(std::string_view team, std::string_view dungeon);
    /// `teamClosed` is the answer's "exit" above 0.
    static std::string leaveTeam(std::string_view dungeon, std::string_view team, bool teamClosed);
    static std::string removeMember(std::string_view dungeon, std::string_view team, std::string_view member);
    static std::string startBattle(std::string_view team);
    /// The lobby closes while the player is in no team.
    static std::string leaveLobby(std::string_view dungeon);
    /// The team's closing line, once the lobby closed inside a team; `teamClosed` as for `leaveTeam`.
    static std::string disbandTeam(std::string_view team, std::string_view dungeon, bool teamClosed);
};

}  // namespace rpg
