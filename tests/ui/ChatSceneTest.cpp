/*
 * Drives the chat screen from both ends: the player's taps and typed text on one side, and the
 * server's side of the connection, `far`, on the other. A test first calls openChat(), then writes
 * protocol lines to `far` and runs frames until the table has the expected number of cells,
 * because lines arrive while frames run. What is shown is then read from the labels inside the
 * cells, found by tag. The table already holds one welcome line when the screen opens, so the
 * expected counts are one higher than the number of lines written.
 */
#include <gmock/gmock.h>

#include "ChatFixture.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/TextField.h"
#include "ui/ChatScene.h"

namespace rpg::uitest {
namespace {

class ChatSceneTest : public ChatTest {
protected:
    /// The strip in the town, connected, and the chat screen opened by its button.
    ChatScene* openChat() {
        // Callers check the result with ASSERT_TRUE: gtest's fatal assertions need a function
        // returning void, so this one reports with EXPECT and hands back null.
        strip = connectStrip();
        if (strip == nullptr) return nullptr;
        tap(centreOf(*strip->chatButton()));
        auto* chat = dynamic_cast<ChatScene*>(running());
        EXPECT_TRUE(chat);
        if (chat != nullptr) {
            EXPECT_EQ(chat->getTag(), 18);
        }
        return chat;
    }

    /// The caption, the name and the text (with "..." if cut) of the cell shown for `idx`.
    static std::vector<std::string> cellTexts(ChatScene& chat, unsigned idx) {
        // A missing cell gives an empty list, so a comparison fails with a readable message
        // instead of dereferencing null.
        engine::TableViewCell* cell = chat.table()->cellAtIndex(idx);
        return cell != nullptr ? textsOf(*cell) : std::vector<std::string>{};
    }

    MiniChatLayer* strip = nullptr;
};

TEST_F(ChatSceneTest, TheChatButtonOpensEveryLineNewestFirstEachChannelInItsColour) {
    ChatScene* chat = openChat();
    ASSERT_TRUE(chat);
    far.write("1^1^Anna^one\n1^2^Bob^two\n");
    // Three cells are the welcome line plus the two written here; the newest takes index 0 and the
    // older ones move up.
    ASSERT_TRUE(framesUntil([&] { return chat->table()->cellCount() == 3; }));

    EXPECT_EQ(cellTexts(*chat, 0), (std::vector<std::string>{"[News]", "Bob", "two"}));
    EXPECT_EQ(cellTexts(*chat, 1), (std::vector<std::string>{"[World]", "Anna", "one"}));
    EXPECT_EQ(cellTexts(*chat, 2), (std::vector<std::string>{"[World]", "Guide", "Welcome! Chat with everyone here."}));
    const auto captionOf = [&](unsigned idx) {
        return chat->table()->cellAtIndex(idx)->getChildByTag<engine::Label>(1);
    };
    EXPECT_EQ(captionOf(0)->getColor(), (engine::Color3{0, 156, 255}));
    EXPECT_EQ(captionOf(1)->getColor(), (engine::Color3{78, 133, 50}));
    const auto* name = chat->table()->cellAtIndex(1)->getChildByTag<engine::Label>(2);
    EXPECT_EQ(name->getPosition(), (engine::Point{140, 0}));
    EXPECT_EQ(name->getColor(), (engine::Color3{177, 70, 15}));
    const auto* text = chat->table()->cellAtIndex(1)->getChildByTag(110)->getChildren().front().get();
    // The text begins 10 points after the name: the name starts at 140, so its end is 140 + width
    // and the text stands at width + 150.
    EXPECT_EQ(text->getPosition(), (engine::Point{name->getContentSize().width + 150, 0}));

    // Fifty lines make fifty cells; the newest stands at the bottom, in view.
    std::string many;
    for (int i = 0; i < 47; ++i) many += "1^1^Cai^line " + std::to_string(i) + "\n";
    far.write(many);
    ASSERT_TRUE(framesUntil([&] { return chat->table()->cellCount() == 50; }));
    EXPECT_EQ(cellTexts(*chat, 0), (std::vector<std::string>{"[World]", "Cai", "line 46"}));
    EXPECT_EQ(chat->table()->getContentOffset(), chat->table()->maxContainerOffset());

    tap({850 + 80, 4 + 28});  // exit
    // The chat scene has tag 18, so a running scene without a tag shows that the exit button led
    // back to the scene beneath.
    EXPECT_EQ(running()->getTag(), engine::Node::kNoTag);
}

TEST_F(ChatSceneTest, SendingWritesTheTypedLineThroughTheLineBuilderAndWaitsForItsEcho) {
    ChatScene* chat = openChat();
    ASSERT_TRUE(chat);
    tap(centreOf(*chat->sendButton()));
    // Silence can only be shown by waiting, so the read gives up after 200 ms and an empty string
    // stands for no line.
    EXPECT_EQ(far.readLine(std::chrono::milliseconds(200)), "") << "an empty field writes nothing";

    tap(centreOf(*chat->inputButton()));
    ASSERT_TRUE(chat->inputField()->isAttached());
    // The typed text holds the characters that structure a written line. Each "^" becomes a space
    // and "-," is split into "- ,", so the text cannot be read as further fields.
    engine::handleTextInput("hi^7-,2^0 all");
    tap(centreOf(*chat->sendButton()));
    EXPECT_EQ(far.readLine(), "0-,1^1^Li^hi 7- ,2 0 all^0\n");
    // The field empties on sending, before any echo has come back.
    EXPECT_EQ(chat->inputField()->getString(), "");

    // The line shows once the server sends it back.
    advance(0.2f);
    // Sending adds no cell by itself; the single one is the welcome line.
    EXPECT_EQ(chat->table()->cellCount(), 1u);
    far.write("1^1^Li^hi 7- ,2 0 all\n");
    ASSERT_TRUE(framesUntil([&] { return chat->table()->cellCount() == 2; }));
    EXPECT_EQ(cellTexts(*chat, 0), (std::vector<std::string>{"[World]", "Li", "hi 7- ,2 0 all"}));
}

TEST_F(ChatSceneTest, ALongTextIsCutToTheRoomTheNameLeavesAndFollowedByDots) {
    ChatScene* chat = openChat();
    ASSERT_TRUE(chat);
    far.write("1^1^Anna^" + std::string(120, 'w') + "\n");
    ASSERT_TRUE(framesUntil([&] { return chat->table()->cellCount() == 2; }));
    engine::TableViewCell* cell = chat->table()->cellAtIndex(0);
    const float nameWidth = cell->getChildByTag(2)->getContentSize().width;
    const auto labels = childrenOf<engine::Label>(*cell->getChildByTag(110));
    // A cut text is two labels, the dots first and the shortened text second; the indices below
    // rely on that order.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->getString(), "...");
    EXPECT_EQ(labels[0]->getPosition(), (engine::Point{950, 0}));
    // The width left for the text ends where the dots begin. With a name 60 points wide, a text
    // starting at 60 + 150 = 210 and 800 - 60 = 740 wide ends at 950.
    EXPECT_EQ(labels[1]->getDimensions(), (engine::Size{800 - nameWidth, 34}));
}

TEST_F(ChatSceneTest, TheChatScreenIsDrawnOnARealSurface) {
    ChatScene* chat = openChat();
    ASSERT_TRUE(chat);
    far.write("1^1^Anna^Who goes to the tower tonight?\n1^2^Bob^The escort leaves at noon\n1^1^Cai^" +
              std::string(90, 'x') + "\n");
    ASSERT_TRUE(framesUntil([&] { return chat->table()->cellCount() == 4; }));
    // Filled in directly, without tapping the input button, because only the drawing matters here.
    chat->inputField()->setString("On my way");
    const auto shot = snapshot("chat-screen.png");
    // The cell count has already been checked here; without a GL context just the colours go
    // untested.
    if (!shot) GTEST_SKIP() << "no offscreen GL here";
    EXPECT_EQ(pixelAt(*shot, 400, 400), (engine::Color4{225, 205, 160, 255})) << "the backdrop";
    EXPECT_EQ(pixelAt(*shot, 770, 30), (engine::Color4{40, 150, 90, 255})) << "the send button";
    EXPECT_EQ(pixelAt(*shot, 900, 30), (engine::Color4{190, 60, 50, 255})) << "the exit button";
}

}  // namespace
}  // namespace rpg::uitest
