/*
 * Checks the arena's arithmetic without a screen or a server: the gift for a rank, the layout of
 * the score board, and the plates and winners' paths of the tournament. The expected numbers are
 * exact, so a change in rounding or in a coordinate shows up here first.
 */
#include <gmock/gmock.h>

#include "pvp/PvpRules.h"

namespace rpg::pvp {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;

TEST(PvpRulesTest, TheRankGiftFallsWithTheRankAndNeverBelowAThousand) {
    struct Case {
        int old, level, gift;
    };
    const Case cases[] = {
        {100, 1, 15179},  // the single-precision growth leaves 15179.9995
        {149, 1, 1000},
        {150, 1, 1000},
        {5000, 60, 1000},
    };
    // The fraction is cut off, not rounded, so 15179.9995 pays 15179; ranks 149 and 150 sit on the
    // floor of 1000.
    for (const auto& one : cases) EXPECT_EQ(rankGift(one.old, one.level), one.gift) << one.old << " at " << one.level;
    EXPECT_GT(rankGift(100, 40), rankGift(100, 1)) << "it grows with the level";
}

TEST(PvpRulesTest, TheBoardListsThreeToARowFromTheTop) {
    EXPECT_EQ(boardRows(0), 0u);
    EXPECT_EQ(boardRows(4), 2u);
    // Rows round up: 4 entries need 2 rows, while 99 fill 33 exactly.
    EXPECT_EQ(boardRows(99), 33u);
    // Cell 0 is the bottom row: with two rows it shows the fourth entry, the top row the first three.
    EXPECT_EQ(boardRowStart(1, 2), 0u);
    EXPECT_EQ(boardRowStart(0, 2), 3u);
    EXPECT_EQ(boardRowStart(32, 33), 0u);
    // The first entry of a cell is (rows - 1 - cell) * 3, here (33 - 1 - 0) * 3 = 96.
    EXPECT_EQ(boardRowStart(0, 33), 96u);

    EXPECT_EQ(boardLabelSize(15), 35);
    EXPECT_EQ(boardLabelSize(21), 25);
    EXPECT_THAT(placeDigits(7), ElementsAre("num_pm_7.png"));
    EXPECT_THAT(placeDigits(42), ElementsAre("num_pm_4.png", "num_pm_2.png"));
    // Places have at most two digits, so 100 gives no pictures.
    EXPECT_THAT(placeDigits(100), SizeIs(0));
}

TEST(PvpRulesTest, APathGrowsWithTheWinsAndTheFifthGroupNeedsMoreForItsTop) {
    EXPECT_EQ(placePoint(0, {0, 0}), (engine::Point{30, 100}));
    EXPECT_EQ(placePoint(3, {0, 0}), (engine::Point{30, 400}));
    EXPECT_EQ(placePoint(4, {0, 0}), (engine::Point{690, 100}));
    // Places 4 to 7 form the right column, 100 apart; place 7 lies at (690, 400) and the offset
    // (5, 1) is added.
    EXPECT_EQ(placePoint(7, {5, 1}), (engine::Point{695, 401}));

    struct Case {
        int group, j;
        unsigned win;
        std::size_t bars;
    };
    // Groups count from 0. No win draws no bar, and otherwise there is one bar more than wins,
    // except that group 4 still has three bars at three wins and gets its fourth with the fourth
    // win.
    const Case cases[] = {{0, 0, 0, 0}, {0, 0, 1, 2}, {0, 1, 2, 3}, {3, 5, 3, 4}, {4, 5, 3, 3}, {4, 5, 4, 4}};
    for (const auto& one : cases)
        EXPECT_THAT(winPath(one.group, one.j, one.win), SizeIs(one.bars))
            << one.group << "/" << one.j << "/" << one.win;

    // Place 1 (odd) climbs from below its plate; place 6 reaches the final from the right, its pair's top.
    const auto odd = winPath(0, 1, 3);
    EXPECT_EQ(odd[0].corner, (engine::Point{280, 215}));
    EXPECT_EQ(odd[1].corner, (engine::Point{350, 190}));
    EXPECT_EQ(odd[2].corner, (engine::Point{412, 165}));
    EXPECT_EQ(odd[3].corner, (engine::Point{505, 195}));
    const auto right = winPath(2, 6, 3);
    EXPECT_EQ(right[0].corner, (engine::Point{670, 315}));
    EXPECT_EQ(right[3].corner, (engine::Point{505, 295}));

    EXPECT_EQ(groupLeader({1, 1, 1, 1, 1, 1, 1, 1}), 0);
    // Places 3 and 6 tie with three wins, and the lower place leads.
    EXPECT_EQ(groupLeader({0, 1, 0, 3, 0, 0, 3, 0}), 3);
    EXPECT_EQ(groupLeader({}), 0);
}

}  // namespace
}  // namespace rpg::pvp
