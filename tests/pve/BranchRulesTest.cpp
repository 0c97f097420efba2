/*
 * Checks the plain arithmetic behind the branch quests, with no screen or server: what runs cost,
 * how long they take, and how a list value splits into page, quests and choice.
 */
#include <limits>

#include <gmock/gmock.h>

#include "pve/BranchRules.h"

namespace rpg::branch {
namespace {

TEST(BranchRulesTest, ARunCostsMoreEveryFiveRunsDone) {
    // The first run of each band of five, and the band's last.
    const int prices[][2] = {{0, 5},   {4, 5},   {5, 10},  {9, 10},  {10, 15}, {15, 23},
                             {20, 29}, {25, 35}, {30, 47}, {35, 54}, {44, 61}};
    for (const auto& [done, price] : prices) EXPECT_EQ(runPrice(done), price) << done;
}

TEST(BranchRulesTest, BookedRunsCostEachItsOwnPriceAndTakeAQuarterHourEach) {
    EXPECT_EQ(runsPrice(7, 3), 30);  // 10 + 10 + 10
    EXPECT_EQ(runsPrice(3, 3), 20);  // 5 + 5 + 10: the third crosses into the next band
    EXPECT_EQ(runsPrice(0, 5), 25);
    EXPECT_EQ(runsSeconds(3), 2700);
    EXPECT_EQ(runsSeconds(5), 4500);
}

TEST(BranchRulesTest, PricesAndTimesOfAnyCountStopAtTheLimitOfInt) {
    constexpr int kMost = std::numeric_limits<int>::max();
    constexpr int kLeast = std::numeric_limits<int>::min();
    EXPECT_EQ(runPrice(kMost), kMost);
    EXPECT_EQ(runPrice(kLeast), kMost) << "two negative factors";
    EXPECT_EQ(runsPrice(kMost, 3), kMost);
    // The second run is priced at the largest count itself; the sum and the counter both have to
    // stop there without overflowing.
    EXPECT_EQ(runsPrice(kMost - 1, 2), kMost);
    EXPECT_EQ(runsSeconds(kMost), kMost);
    // A negative count stops at the lower limit, so the sign survives.
    EXPECT_EQ(runsSeconds(kLeast), kLeast);
}

TEST(BranchRulesTest, AListValueNamesItsPageItsQuestsAndTheOneToChoose) {
    struct Case {
        int mid;
        int page;
        int shown;
        int chosen;
    };
    // 20040 is page 2 at progress 40: 40 / 10 + 1 = 5 quests, the last at index 4. Progress 99
    // would give ten, but five is the most.
    const Case cases[] = {{10023, 1, 3, 2}, {10020, 1, 3, 2}, {10000, 1, 1, 0}, {20040, 2, 5, 4}, {30099, 3, 5, 4}};
    for (const auto& one : cases) {
        EXPECT_EQ(pageOf(one.mid), one.page) << one.mid;
        EXPECT_EQ(questsShown(one.mid), one.shown) << one.mid;
        EXPECT_EQ(chosenIndex(one.mid), one.chosen) << one.mid;
    }
    // Built as page x 10000 + index x 10, the index counting from 0.
    EXPECT_EQ(questId(2, 3), 20030);
    EXPECT_EQ(levelForNextPage(1), 30);
}

}  // namespace
}  // namespace rpg::branch
