/*
 * Checks the score board, both opened from the arena against the sample server and fed with
 * scripted lists. Answers pass through the board's sorted list into a table of three entries to a
 * row, whose cells count from the bottom, so the best scores sit in the cell with the highest
 * index. Each onEnter asks for the list again and uses up the next scripted answer, while entries
 * already on the board stay.
 */
#include <gmock/gmock.h>

#include "PvpFixture.h"
#include "engine/widgets/Label.h"
#include "pvp/RankPopupScene.h"
#include "pvp/ScoreOrderScene.h"

namespace rpg::pvptest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::SizeIs;

std::string entry(int n, int score) {
    return R"({"id":")" + std::to_string(n) + R"(","mid":"40003","name":"P)" + std::to_string(n) +
           R"(","level":"20","score":")" + std::to_string(score) + R"(","zhanli":"500"})";
}

// Entry n scores firstScore + n, so the list arrives worst first; orders(150, 1000) runs from 1001
// to 1150.
std::string orders(int count, int firstScore = 100) {
    std::string list = R"({"type":"getRankOrder","orders":[)";
    for (int n = 1; n <= count; ++n) list += (n > 1 ? "," : "") + entry(n, firstScore + n);
    return list + "]}";
}

class ScoreOrderSceneTest : public PvpTest {};

// The ranking has to be answered before its button is tapped, and the board then sends a request
// of its own, hence the second answered().
TEST_F(ScoreOrderSceneTest, TheBoardOpensFromTheArenaBestScoreFirst) {
    serve(40);
    login();
    RankPopupScene* rank = open<RankPopupScene>(ScreenId::Rank);
    ASSERT_NE(rank, nullptr);
    answered();
    tap(*rank->lookrankItem());
    advance(0.1f);
    ScoreOrderScene* board = shown<ScoreOrderScene>();
    ASSERT_NE(board, nullptr);
    answered();

    // The eight rivals and the player: three rows.
    ASSERT_THAT(board->orders(), SizeIs(9));
    for (std::size_t i = 1; i < board->orders().size(); ++i)
        EXPECT_GE(std::stoi(board->orders()[i - 1].score), std::stoi(board->orders()[i].score));
    EXPECT_EQ(board->tableView()->cellCount(), 3u);
    // Three rows make cell 2 the top one, which holds entries 0 to 2.
    engine::TableViewCell* top = board->tableView()->cellAtIndex(2);
    ASSERT_NE(top, nullptr);
    EXPECT_THAT(textsOf(*top), Contains(board->orders()[0].name));
    EXPECT_THAT(textsOf(*top), Contains(text(40105) + ":" + board->orders()[0].score));
    advance(0.5f);
    shoot("score-board");
    EXPECT_THAT(missingResources(), IsEmpty());

    // Closing empties the board and goes back to the ranking, which asks nothing.
    tap(*board->exitButton());
    advance(0.5f);
    EXPECT_EQ(shown<RankPopupScene>(), rank);
    EXPECT_EQ(http->outstanding(), 0);
}

TEST_F(ScoreOrderSceneTest, TheBoardKeepsTheBestNinetyNineAndDropsABadList) {
    serveAnswers(30);
    // Scores of different lengths in mixed order: compared as text, "900" would come before
    // "1200".
    std::string shuffled = R"({"type":"getRankOrder","orders":[)" + entry(1, 900) + "," + entry(2, 1200) + "," +
                           entry(3, 50) + "," + entry(4, 1000) + "]}";
    answers->answer(
        "RankPKService.getRankOrder",
        {R"({"type":"getRankOrder","orders":[{"id":"1","mid":"40003","name":"x"}]})", shuffled, orders(150, 1000)});
    ScoreOrderScene* board = open<ScoreOrderScene>(ScreenId::ScoreOrder);
    ASSERT_NE(board, nullptr);
    answered();
    EXPECT_THAT(board->orders(), IsEmpty()) << "an entry without its score";
    EXPECT_EQ(board->tableView()->cellCount(), 0u);

    board->onEnter();
    answered();
    // Scores compare as numbers; four entries make two rows, the fourth alone at the bottom.
    ASSERT_THAT(board->orders(), SizeIs(4));
    EXPECT_EQ(board->orders()[0].score, "1200");
    EXPECT_EQ(board->orders()[1].score, "1000");
    EXPECT_EQ(board->orders()[2].score, "900");
    EXPECT_EQ(board->tableView()->cellCount(), 2u);
    engine::TableViewCell* bottom = board->tableView()->cellAtIndex(0);
    ASSERT_NE(bottom, nullptr);
    // P3 has the lowest score, 50, so it is the fourth entry and stands alone in cell 0, where an
    // unfilled place shows empty text.
    EXPECT_THAT(textsOf(*bottom), Contains("P3"));
    EXPECT_THAT(textsOf(*bottom), Contains(""));

    // A later answer joins the board, which keeps the ninety-nine best.
    board->onEnter();
    answered();
    ASSERT_THAT(board->orders(), SizeIs(99));
    EXPECT_EQ(board->orders()[0].score, "1200");
    // The 4 old and 150 new entries make 154. After 1200 come the 98 best new ones, 1150 down to
    // 1053, so the old 1000, 900 and 50 drop out.
    EXPECT_EQ(board->orders()[98].score, "1053");
    EXPECT_EQ(board->tableView()->cellCount(), 33u);
    engine::TableViewCell* top = board->tableView()->cellAtIndex(32);
    ASSERT_NE(top, nullptr);
    // P150 scores 1150, second after 1200, and so belongs to the top row.
    EXPECT_THAT(textsOf(*top), Contains("P150"));
}

}  // namespace
}  // namespace rpg::pvptest
