/*
 * Checks the receiving side of the chat in two stages. ChatFramer cuts a byte stream into
 * messages, however the reads split it, and ChatMessage::parse turns one message into fields
 * chosen by its leading number.
 */
#include <gmock/gmock.h>

#include "ui/ChatFramer.h"
#include "ui/ChatMessage.h"

namespace rpg {

using namespace std::literals;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// One framer serves all the reads of a call, so a message begun in one read can end in the next.
// Reads that contain a zero byte need the sv suffix, since a plain literal would stop there.
std::vector<std::string> frame(std::initializer_list<std::string_view> reads, bool flush = false) {
    ChatFramer framer;
    std::vector<std::string> messages;
    const auto sink = [&](std::string_view message) { messages.emplace_back(message); };
    for (const auto bytes : reads) framer.feed(bytes, sink);
    if (flush) framer.flushRest(sink);
    return messages;
}

}  // namespace

TEST(ChatFramer, MessagesEndAtLineFeedsAndZeroBytesWhateverTheReads) {
    // The first message is joined from two reads. The empty stretches between the zero byte and
    // the line feeds yield no messages.
    EXPECT_THAT(frame({"1^1^Anna^hel", "lo^0\n2^news\0"sv, "\n\n3\n"}), ElementsAre("1^1^Anna^hello^0", "2^news", "3"));
    EXPECT_THAT(frame({"4", "\n", "5\n\0"sv}), ElementsAre("4", "5"));
    // A rest counts only once the caller says the stream went quiet.
    EXPECT_THAT(frame({"6\n7^a|b^1"}), ElementsAre("6"));
    EXPECT_THAT(frame({"6\n7^a|b^1"}, true), ElementsAre("6", "7^a|b^1"));
}

TEST(ChatFramer, AnOverlongMessageIsDroppedWholeAndTheNextStillCounts) {
    const std::string full(ChatFramer::kMaxBytes, 'x');
    // Exactly the limit still passes; the terminator does not count towards it.
    EXPECT_THAT(frame({full, "\n"}), ElementsAre(full));
    const std::string over = full + "y";
    // One byte too many drops the message up to its terminator, so "tail" goes too instead of
    // surfacing as a message of its own.
    EXPECT_THAT(frame({over.substr(0, 700), over.substr(700), "tail\n2^after\n"}), ElementsAre("2^after"));
    EXPECT_THAT(frame({over}, true), ElementsAre());
    EXPECT_THAT(frame({over, "\0"sv, "3\n"}), ElementsAre("3"));
}

TEST(ChatMessage, FieldsAreReadByKind) {
    const auto chat = ChatMessage::parse("1^1^Anna^hello^0");
    EXPECT_EQ(chat.kind, kChatLine);
    EXPECT_EQ(chat.talk, (Talk{1, "Anna", "hello"}));
    // Empty fields are skipped, so the doubled caret does not shift the text.
    EXPECT_EQ(ChatMessage::parse("1^1^Anna^^hello").talk, (Talk{1, "Anna", "hello"}));
    EXPECT_EQ(ChatMessage::parse("1^x").talk, (Talk{0, "", ""}));

    EXPECT_EQ(ChatMessage::parse("2^news^0").notice, "news");
    EXPECT_EQ(ChatMessage::parse("8^robbed").notice, "robbed");
    // No text gives nullopt, not an empty string.
    EXPECT_EQ(ChatMessage::parse("2").notice, std::nullopt);

    // The destination scene comes before the origin, and further fields are ignored.
    const auto move = ChatMessage::parse("7^9|m|3|0|Eve^10002^10001^extra");
    EXPECT_EQ(move.descriptor, "9|m|3|0|Eve");
    EXPECT_EQ(move.toScene, "10002");
    EXPECT_EQ(move.fromScene, "10001");
    EXPECT_EQ(ChatMessage::parse("7^9|m|3|0|Eve").toScene, std::nullopt);

    const std::pair<const char*, int> kinds[] = {{"^^6^", 6}, {"hello", 0}, {"", 0}, {"99^x", 99}, {"-3", -3}};
    for (const auto& [text, kind] : kinds) EXPECT_EQ(ChatMessage::parse(text).kind, kind) << text;
}

}  // namespace rpg
