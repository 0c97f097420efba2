/*
 * Checks the contests' rules as plain functions, with tables of inputs and expected values. No
 * scene, server or shared state is involved, so the order of the tests does not matter.
 */
#include <gtest/gtest.h>

#include "pvp/ContestRules.h"

namespace rpg::contest {
namespace {

// The share is wins x other x 100 / (own + other), rounded down: 55 x 4 x 100 / 15 gives 1466. Two
// empty sides must give 0 instead of dividing by zero.
TEST(ContestRulesTest, ASidesShareWeighsItsWinsByTheOtherSidesSize) {
    struct Case {
        std::uint32_t wins, other, own, share;
    };
    for (const Case c :
         {Case{8, 3, 2, 480}, Case{0, 3, 2, 0}, Case{7, 0, 4, 0}, Case{0, 0, 0, 0}, Case{55, 4, 11, 1466}})
        EXPECT_EQ(share(c.wins, c.other, c.own), c.share) << c.wins << " " << c.other << " " << c.own;
}

TEST(ContestRulesTest, AStreakPaysOnlyAtTenAtTwentyAndFromThirtyOn) {
    for (const auto& [streak, bonus] :
         {std::pair{0, 0}, {9, 0}, {10, 10000}, {11, 0}, {20, 20000}, {25, 0}, {30, 30000}, {31, 30000}, {-10, 0}})
        EXPECT_EQ(streakBonus(streak), bonus) << streak;
}

TEST(ContestRulesTest, TheNewestTalkLineStandsHighest) {
    EXPECT_EQ(talkLinePosition(0, 1), (engine::Point{340, 303}));
    EXPECT_EQ(talkLinePosition(7, 8), (engine::Point{340, 303}));
    EXPECT_EQ(talkLinePosition(0, 8), (engine::Point{340, 93}));
}

TEST(ContestRulesTest, OnlyTheRowsAboveTheOwnSeatMayBeAttacked) {
    const auto rows = [](int seat) {
        std::vector<int> open;
        for (int row = 1; row <= kRows; ++row)
            if (mayAttackRow(seat, row)) open.push_back(row);
        return open;
    };
    // Seat -1 opens all four rows and seat 0 none; seats 3 and 4 agree, as do 6 and 9.
    EXPECT_EQ(rows(-1), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(rows(0), (std::vector<int>{}));
    EXPECT_EQ(rows(2), (std::vector<int>{1}));
    EXPECT_EQ(rows(3), (std::vector<int>{1, 2}));
    EXPECT_EQ(rows(4), (std::vector<int>{1, 2}));
    EXPECT_EQ(rows(9), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(rows(6), (std::vector<int>{1, 2, 3}));
}

TEST(ContestRulesTest, AGuardianOfTheRowTakesALeftSeat) {
    const std::pair<int, const char*> cases[] = {{0, ""},      {1, "42013"}, {2, "42013"}, {3, "42012"},
                                                 {5, "42012"}, {6, "42011"}, {9, "42011"}};
    for (const auto& [seat, row] : cases) EXPECT_EQ(guardianOf(seat), row) << seat;
}

}  // namespace
}  // namespace rpg::contest
