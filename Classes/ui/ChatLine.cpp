/*
 * Turns ids, names and texts into protocol lines. The public builders pick the fixed skeleton and
 * the order of the values; compose does the rest for them, cleaning the inserted pieces,
 * shortening them when the line is too long and joining everything in order. Nothing is stored or
 * sent here.
 */
#include "ui/ChatLine.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "engine/base/Strings.h"

namespace rpg {

namespace {

/// One piece of a line: the fixed ones are the format's own, the others are cleaned and, if need be, cut.
struct Piece {
    // Only a view: the caller's text has to live until compose has copied it into its parts.
    std::string_view text;
    // A bare literal in braces is Fixed by default and skips clean, so anything that comes from
    // outside must be wrapped in value or freeText.
    enum Kind { Fixed, Value, Text } kind = Fixed;
};

Piece value(std::string_view text) {
    return {text, Piece::Value};
}

Piece freeText(std::string_view text) {
    return {text, Piece::Text};
}

/// Joins the pieces and keeps the line below the limit: free text is cut first, from the last piece back, then the
/// other inserted values, each on a character boundary.
std::string compose(std::initializer_list<Piece> pieces) {
    std::vector<std::string> parts;
    std::size_t total = 0;
    for (const auto& piece : pieces) {
        parts.push_back(piece.kind == Piece::Fixed ? std::string(piece.text) : ChatLine::clean(piece.text));
        // Counted after cleaning, which can lengthen a piece.
        total += parts.back().size();
    }
    // Fixed pieces are in neither pass, so the operation code and the closing "^0" and line feed
    // survive any cut.
    for (const auto kind : {Piece::Text, Piece::Value}) {
        for (std::size_t i = parts.size(); i-- > 0 && total >= ChatLine::kMaxBytes;) {
            if (std::data(pieces)[i].kind != kind) continue;
            // The extra 1 brings the line below the limit, not just down to it: a total of 1030
            // gives an excess of 7 and leaves 1023. The cut may remove more to end on a character
            // boundary, hence the real sizes in the subtraction below.
            const std::size_t excess = total - ChatLine::kMaxBytes + 1;
            const std::size_t keep = parts[i].size() > excess ? parts[i].size() - excess : 0;
            const std::size_t before = parts[i].size();
            parts[i] = std::string(engine::utf8Prefix(parts[i], keep));
            total -= before - parts[i].size();
        }
    }
    std::string line;
    line.reserve(total);
    for (const auto& part : parts) line += part;
    return line;
}

}  // namespace

std::string ChatLine::clean(std::string_view piece) {
    std::string out;
    out.reserve(piece.size());
    for (const char c : piece) {
        if (c == '^' || c == '\r' || c == '\n' || c == '\0') {
            out += ' ';
        } else {
            // "a-,b" becomes "a- ,b", so the text cannot open a new argument.
            if (c == ',' && !out.empty() && out.back() == '-') out += ' ';
            out += c;
        }
    }
    return out;
}

std::string ChatLine::handshake(std::string_view uid, std::string_view server) {
    return compose({{"3-,"}, value(uid), {"-,"}, value(server), {"-,0^0\n"}});
}

std::string ChatLine::chat(std::string_view name, std::string_view text) {
    return compose({{"0-,1^1^"}, value(name), {"^"}, freeText(text), {"^0\n"}});
}

// In an over-long call `after` is cut first, then `before`; the dungeon's name is a value and
// shrinks only when both are used up.
std::string ChatLine::memberCall(std::string_view name, std::string_view before, std::string_view dungeonName,
                                 std::string_view after) {
    return compose({{"0-,1^1^"}, value(name), {"^"}, freeText(before), value(dungeonName), freeText(after), {"^0\n"}});
}

std::string ChatLine::notice(std::string_view text) {
    return compose({{"0-,2^"}, freeText(text), {"^0\n"}});
}

std::string ChatLine::robNotice(std::string_view text) {
    return compose({{"0-,8^"}, freeText(text), {"^0\n"}});
}

// From dungeon 7 to 12 the line starts "1-,f12-,f7"; with an old id of "0" it starts "1-,f12-,0".
std::string ChatLine::browseRoom(std::string_view newDungeon, std::string_view oldDungeon) {
    // A lobby that showed no dungeon writes its old id bare.
    const std::string_view oldMark = engine::toInt(oldDungeon) > 0 ? "-,f" : "-,";
    return compose({{"1-,f"}, value(newDungeon), {oldMark}, value(oldDungeon), {"-,0-,0-,0-,0^0\n"}});
}

std::string ChatLine::createTeam(std::string_view team, std::string_view dungeon) {
    return compose({{"1-,f"}, value(team), {"-,f"}, value(dungeon), {"-,0-,1-,0-,3^0\n"}});
}

std::string ChatLine::joinTeam(std::string_view team, std::string_view dungeon) {
    return compose({{"1-,f"}, value(team), {"-,f"}, value(dungeon), {"-,1-,0-,0-,4^0\n"}});
}

// Here and in removeMember the dungeon comes first, while createTeam, joinTeam and disbandTeam
// take the team first. The ids are all string views, so a swapped pair still compiles.
std::string ChatLine::leaveTeam(std::string_view dungeon, std::string_view team, bool teamClosed) {
    const std::string_view tail = teamClosed ? "-,1-,1-,1-,3^0\n" : "-,0-,1-,0-,4^0\n";
    return compose({{"1-,f"}, value(dungeon), {"-,f"}, value(team), {tail}});
}

std::string ChatLine::removeMember(std::string_view dungeon, std::string_view team, std::string_view member) {
    return compose({{"4-,f"}, value(dungeon), {"-,f"}, value(team), {"-,"}, value(member), {"-,4^0-,3^0\n"}});
}

std::string ChatLine::startBattle(std::string_view team) {
    return compose({{"5-,f"}, value(team), {"-,6^0\n"}});
}

std::string ChatLine::leaveLobby(std::string_view dungeon) {
    return compose({{"2-,f"}, value(dungeon), {"-,0-,0-,0-,0^0\n"}});
}

std::string ChatLine::disbandTeam(std::string_view team, std::string_view dungeon, bool teamClosed) {
    const std::string_view tail = teamClosed ? "-,1-,1-,3^0-,3^0\n" : "-,1-,0-,4^0-,3^0\n";
    return compose({{"2-,f"}, value(team), {"-,f"}, value(dungeon), {tail}});
}

}  // namespace rpg
