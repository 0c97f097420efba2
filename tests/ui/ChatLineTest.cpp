/*
 * Checks the lines that the client sends, byte for byte. The builders join fields with "-,"
 * outside and "^" inside and end each line with "^0" and a line feed, so the later tests make sure
 * that inserted text can neither imitate those marks nor push a line over the size limit.
 */
#include <gmock/gmock.h>

#include "engine/base/Strings.h"
#include "ui/ChatLine.h"

namespace rpg {

using namespace std::literals;

TEST(ChatLine, EveryFormatIsWrittenByteForByte) {
    // Room and team ids get an f in front, but a second room of "0" is written bare. The flag of
    // leaveTeam and disbandTeam changes several fields at once, so both values are listed.
    const std::pair<std::string, const char*> cases[] = {
        {ChatLine::handshake("1001", "s1"), "3-,1001-,s1-,0^0\n"},
        {ChatLine::chat("Anna", "hello"), "0-,1^1^Anna^hello^0\n"},
        {ChatLine::memberCall("Anna", "Join ", "Tiger Cave", " now"), "0-,1^1^Anna^Join Tiger Cave now^0\n"},
        {ChatLine::notice("a"), "0-,2^a^0\n"},
        {ChatLine::robNotice("Anna won 10"), "0-,8^Anna won 10^0\n"},
        {ChatLine::browseRoom("20002", "20003"), "1-,f20002-,f20003-,0-,0-,0-,0^0\n"},
        {ChatLine::browseRoom("20002", "0"), "1-,f20002-,0-,0-,0-,0-,0^0\n"},
        {ChatLine::createTeam("77", "20001"), "1-,f77-,f20001-,0-,1-,0-,3^0\n"},
        {ChatLine::joinTeam("77", "20001"), "1-,f77-,f20001-,1-,0-,0-,4^0\n"},
        {ChatLine::leaveTeam("20001", "77", true), "1-,f20001-,f77-,1-,1-,1-,3^0\n"},
        {ChatLine::leaveTeam("20001", "77", false), "1-,f20001-,f77-,0-,1-,0-,4^0\n"},
        {ChatLine::removeMember("20001", "77", "1002"), "4-,f20001-,f77-,1002-,4^0-,3^0\n"},
        {ChatLine::startBattle("77"), "5-,f77-,6^0\n"},
        {ChatLine::leaveLobby("20001"), "2-,f20001-,0-,0-,0-,0^0\n"},
        {ChatLine::disbandTeam("77", "20001", true), "2-,f77-,f20001-,1-,1-,3^0-,3^0\n"},
        {ChatLine::disbandTeam("77", "20001", false), "2-,f77-,f20001-,1-,0-,4^0-,3^0\n"},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(line, expected);
}

TEST(ChatLine, InsertedPiecesCannotAddFieldsOrCommands) {
    // Carets, line feeds, carriage returns and zero bytes each become a space, and "-," is split
    // into "- ,". The text thus stays one field of one line.
    EXPECT_EQ(ChatLine::chat("An^na", "hi^0\n3-,x\r\0y"sv), "0-,1^1^An na^hi 0 3- ,x  y^0\n");
    EXPECT_EQ(ChatLine::clean("--,,-\0,"sv), "-- ,,- ,");  // nor does a zero byte between the two
    // Ids are cleaned as well: "7-,f1" becomes "7- ,f1" and keeps its place as a single field.
    EXPECT_EQ(ChatLine::createTeam("7-,f1", "2^0\n"), "1-,f7- ,f1-,f2 0 -,0-,1-,0-,3^0\n");
    EXPECT_EQ(ChatLine::clean("江湖"), "江湖");
}

TEST(ChatLine, LongTextIsCutOnACharacterBoundaryBelowTheLimit) {
    std::string text;
    // Each character takes three bytes, so a cut at an arbitrary byte would often land inside one.
    for (int i = 0; i < 600; ++i) text += "江";
    for (const auto& line : {ChatLine::chat("Anna", text), ChatLine::notice(text), ChatLine::robNotice(text),
                             ChatLine::memberCall("Anna", text, "Cave", text)}) {
        EXPECT_LT(line.size(), ChatLine::kMaxBytes);
        // Dropping whole three-byte characters wastes at most two bytes, so the line is one to
        // three bytes below the limit. Anything shorter means too much was cut.
        EXPECT_GT(line.size(), ChatLine::kMaxBytes - 4);
        EXPECT_TRUE(line.ends_with("^0\n"));
        for (const auto piece : engine::utf8Characters(line)) {
            // In UTF-8 a byte of 0x80 or above belongs to a longer sequence, so one standing alone
            // is a fragment.
            EXPECT_FALSE(piece.size() == 1 && static_cast<unsigned char>(piece[0]) >= 0x80) << "a cut character";
        }
    }
    const auto line = ChatLine::chat("Anna", text);
    EXPECT_TRUE(line.starts_with("0-,1^1^Anna^江江"));
    // A long name is cut only once the text is gone.
    const auto named = ChatLine::chat(std::string(2000, 'n'), "hi");
    EXPECT_LT(named.size(), ChatLine::kMaxBytes);
    // The text field is now empty but keeps its caret, hence the two carets after the last n.
    EXPECT_TRUE(named.ends_with("n^^0\n"));
}

}  // namespace rpg
