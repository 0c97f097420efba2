/*
 * Checks the leaderboard screen, whose level, power and story boards are all filled from a single
 * OrderService.getOrderInfo answer. The builders below put such answers together as JSON text, and
 * the tests then compare the stored lists with the labels in the table cells. A table holds three
 * players to a row and has its best players in the cell with the highest index, so the top row is
 * the cell count less one.
 */
#include <gmock/gmock.h>

#include "PvpFixture.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "pvp/OrderScene.h"

namespace rpg::pvptest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::SizeIs;

// Numbers are sent as text, so the board has to compare them by value: as strings, "100" would
// rank below "20". Without a name the entry is called L and its number.
std::string levelEntry(int n, int level, const std::string& name = "") {
    return R"({"uid":")" + std::to_string(n) + R"(","level":")" + std::to_string(level) + R"(","name":")" +
           (name.empty() ? "L" + std::to_string(n) : name) + R"(","mid":"40002"})";
}
std::string powerEntry(int n, int power) {
    return R"({"uid":")" + std::to_string(n) + R"(","mid":"40003","level":"20","zhanli":")" + std::to_string(power) +
           R"(","name":"Z)" + std::to_string(n) + R"("})";
}
// Unlike in levelEntry, an empty name is sent as it is, which the check for a nameless player
// needs.
std::string storyEntry(int n, const std::string& name) {
    return R"({"uid":")" + std::to_string(n) + R"(","mid":"40004","name":")" + name + R"(","level":"20","tid":"0"})";
}

// Calls make with 1 to count and joins the results with commas; a count of 0 gives an empty array.
template <class Make>
std::string list(int count, Make make) {
    std::string out = "[";
    for (int n = 1; n <= count; ++n) out += (n > 1 ? "," : "") + make(n);
    return out + "]";
}

std::string answer(const std::string& level, const std::string& zhanli, const std::string& story) {
    return R"({"type":"getOrderInfo","level":)" + level + R"(,"zhanli":)" + zhanli + R"(,"story":)" + story + "}";
}

class OrderSceneTest : public PvpTest {
protected:
    static std::vector<std::string> rowTexts(OrderScene& board, OrderScene::Kind kind, unsigned idx) {
        engine::TableViewCell* cell = board.table(kind)->cellAtIndex(idx);
        // A row that does not exist yields no texts. Contains then fails, but Not(Contains) would
        // pass, so the latter needs another check that the row is there.
        if (cell == nullptr) return {};
        std::vector<std::string> shown;
        // Hidden labels are left out, so places without a player in a row that is not full do not
        // count.
        for (const auto* label : allOf<engine::Label>(*cell))
            if (label->isVisible()) shown.push_back(label->getString());
        return shown;
    }
};

TEST_F(OrderSceneTest, TheBoardsComeFromOneAnswerAndATabShowsItsOwn) {
    serve(40);
    login();
    OrderScene* board = open<OrderScene>(ScreenId::Order);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->spinner(), nullptr);
    EXPECT_TRUE(board->spinner()->isVisible());
    answered();
    EXPECT_FALSE(board->spinner()->isVisible()) << "the first row ends the spinner";

    // The player and the eight rivals, the highest level first: the level-40 player tops the level board.
    ASSERT_THAT(board->levels(), SizeIs(9));
    EXPECT_EQ(board->levels()[0].name, "Hero");
    // Nine players at three to a row make rows 0 to 2, with the best in row 2.
    EXPECT_EQ(board->table(OrderScene::kLevel)->cellCount(), 3u);
    EXPECT_THAT(rowTexts(*board, OrderScene::kLevel, 2), Contains("Lv40"));
    EXPECT_FALSE(board->tab(OrderScene::kLevel)->isEnabled());

    // No answered() follows: the other boards are already filled and a tab just changes which one
    // is visible.
    tap(*board->tab(OrderScene::kPower));
    EXPECT_EQ(board->kind(), OrderScene::kPower);
    EXPECT_TRUE(board->table(OrderScene::kPower)->isVisible());
    EXPECT_FALSE(board->table(OrderScene::kLevel)->isVisible());
    EXPECT_FALSE(board->tab(OrderScene::kPower)->isEnabled());
    EXPECT_TRUE(board->tab(OrderScene::kLevel)->isEnabled());
    for (std::size_t i = 1; i < board->powers().size(); ++i)
        EXPECT_GE(std::stoi(board->powers()[i - 1].zhanli), std::stoi(board->powers()[i].zhanli));
    EXPECT_THAT(rowTexts(*board, OrderScene::kPower, 2), Contains(text(40220) + ":" + board->powers()[0].zhanli));
    advance(0.5f);
    shoot("leaderboard-power");

    tap(*board->tab(OrderScene::kStory));
    advance(0.5f);
    shoot("leaderboard-story");
    EXPECT_THAT(missingResources(), IsEmpty());
    EXPECT_TRUE(support::PackContents::generated().hasText(40233));
}

TEST_F(OrderSceneTest, ARowFollowsItsOwnTableWhateverTabIsShown) {
    serveAnswers(30);
    // Not in order: once sorted, 80, 79 and 20 fill the top row and 19 stands alone in row 0.
    const std::string levels =
        "[" + levelEntry(1, 19) + "," + levelEntry(2, 80) + "," + levelEntry(3, 20) + "," + levelEntry(4, 79) + "]";
    // In the first answer the levels are complete, yet they are lost too, since one bad power
    // entry rejects the answer as a whole.
    answers->answer("OrderService.getOrderInfo",
                    {answer(levels, "[" + powerEntry(1, 5) + R"(,{"uid":"2"}])", "[]"),
                     answer(levels, list(7, [](int n) { return powerEntry(n, 100 * n); }),
                            "[" + storyEntry(1, "First") + "," + storyEntry(2, "") + "]"),
                     answer(list(100, [](int n) { return levelEntry(n, n); }), "[]",
                            list(100, [](int n) { return storyEntry(n, "S" + std::to_string(n)); }))});
    OrderScene* board = open<OrderScene>(ScreenId::Order);
    ASSERT_NE(board, nullptr);
    // The power tab is chosen before anything has come.
    tap(*board->tab(OrderScene::kPower));
    EXPECT_EQ(board->table(OrderScene::kPower)->cellCount(), 0u);
    answered();
    EXPECT_THAT(board->levels(), IsEmpty()) << "a power entry without its members drops the answer";
    EXPECT_TRUE(board->spinner()->isVisible());

    // The request is sent from here and not by the screen; the open board takes the answer all the
    // same.
    dataManager().call(Request::forPlayer("OrderService.getOrderInfo"));
    answered();
    // The power board shows combat power, though the answer came while it was on screen.
    EXPECT_EQ(board->table(OrderScene::kPower)->cellCount(), 3u);
    // Seven players: 700, 600 and 500 in row 2, the next three in row 1, and 100 alone in row 0
    // with its three labels.
    EXPECT_THAT(rowTexts(*board, OrderScene::kPower, 2), Contains(text(40220) + ":700"));
    EXPECT_THAT(rowTexts(*board, OrderScene::kPower, 0), SizeIs(3)) << "the bottom row holds one player";
    EXPECT_EQ(board->table(OrderScene::kLevel)->cellCount(), 2u);

    // Levels by tens of levels: 80 orange, 79 magenta, 20 green, 19 white.
    tap(*board->tab(OrderScene::kLevel));
    engine::TableViewCell* top = board->table(OrderScene::kLevel)->cellAtIndex(1);
    ASSERT_NE(top, nullptr);
    const auto colourOf = [&](const std::string& name) {
        for (const auto* label : allOf<engine::Label>(*top))
            if (label->getString() == name) return label->getColor();
        // A colour that no check expects, so a name missing from the row makes the comparison
        // fail.
        return engine::Color3{1, 2, 3};
    };
    EXPECT_EQ(colourOf("L2"), (engine::Color3{227, 108, 10}));
    EXPECT_EQ(colourOf("L4"), (engine::Color3{255, 0, 255}));
    EXPECT_EQ(colourOf("L3"), (engine::Color3{0, 255, 0}));
    EXPECT_THAT(rowTexts(*board, OrderScene::kLevel, 0), Contains("L1"));

    // The story board reads from the answer's end; a nameless player is WuMing.
    tap(*board->tab(OrderScene::kStory));
    const auto story = rowTexts(*board, OrderScene::kStory, 0);
    ASSERT_THAT(story, Contains("WuMing"));
    EXPECT_THAT(story, Contains("First"));

    dataManager().call(Request::forPlayer("OrderService.getOrderInfo"));
    answered();
    // Of a hundred entries 99 are kept. On the level board the lowest goes, after sorting by
    // value: 100 comes first and 2 last.
    ASSERT_THAT(board->levels(), SizeIs(99));
    EXPECT_EQ(board->levels().front().level, "100");
    EXPECT_EQ(board->levels().back().level, "2");
    ASSERT_THAT(board->storys(), SizeIs(99));
    EXPECT_EQ(board->storys().front().name, "S2") << "the first of a hundred goes";
    // 99 players make 33 rows, so row 32 is the top one, and the last entry of the answer stands
    // in it.
    EXPECT_THAT(rowTexts(*board, OrderScene::kStory, 32), Contains("S100"));
    // The empty list replaces the seven players of the answer before.
    EXPECT_THAT(board->powers(), IsEmpty());
    EXPECT_EQ(board->table(OrderScene::kPower)->cellCount(), 0u);
    EXPECT_THAT(rowTexts(*board, OrderScene::kStory, 32), Not(Contains("First")));
}

}  // namespace
}  // namespace rpg::pvptest
