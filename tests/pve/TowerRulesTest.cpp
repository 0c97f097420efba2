/*
 * Checks the tower's pure rules by value, with no scene or server: box ids, box states, attempts,
 * shop contents, paging and vertical names. Floors count from 1, while boxes, states and pages
 * count from 0.
 */
#include <limits>

#include <gmock/gmock.h>

#include "pve/TowerRules.h"

namespace rpg::tower {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(TowerRulesTest, TheBoxOfAFloorIsNamedByTheLevelsTenSet) {
    struct Case {
        int level;
        int box;
        int id;
    };
    // The id is 910001 plus 1000 for each set plus the box. Levels 51 and 69 share the first set,
    // and 70 begins the next: 910001 + 1000 + 3 = 911004.
    const Case cases[] = {
        {51, 0, 910001}, {69, 8, 910009}, {70, 3, 911004}, {75, 3, 1000 + 910001 + 3}, {89, 0, 912001}, {90, 8, 913009},
    };
    for (const auto& one : cases) EXPECT_EQ(boxId(one.level, one.box), one.id) << one.level << " " << one.box;
}

TEST(TowerRulesTest, ABoxOpensOnceItsFloorIsReachedAndUntilItIsTaken) {
    // Floor 3 reached, floor 2's box taken.
    const int states[kFloors] = {0, 1, 0, 0, 0, 0, 0, 0, 0};
    std::vector<bool> open;
    for (int floor = 1; floor <= kFloors; ++floor) open.push_back(boxOpen(3, floor, states[floor - 1]));
    EXPECT_THAT(open, ElementsAre(true, false, true, false, false, false, false, false, false));
    EXPECT_TRUE(boxOpen(9, 9, -1)) << "a state below 0 is not taken";
}

TEST(TowerRulesTest, AttemptsCountDownFromThree) {
    EXPECT_EQ(attemptsText(0), "3/3");
    EXPECT_EQ(attemptsText(1), "2/3");
    EXPECT_EQ(attemptsText(3), "0/3");
    // 3 minus the smallest int does not fit, so the text stops at the largest; 3 minus the largest
    // still fits.
    EXPECT_EQ(attemptsText(std::numeric_limits<int>::min()), "2147483647/3");
    EXPECT_EQ(attemptsText(std::numeric_limits<int>::max()), "-2147483644/3");
    EXPECT_EQ(pageText(std::numeric_limits<int>::max(), 3), "2147483647/3");
    EXPECT_EQ(boxId(std::numeric_limits<int>::max(), 1), std::numeric_limits<int>::max());
    EXPECT_LT(boxId(std::numeric_limits<int>::min(), 1), 0);
}

TEST(TowerRulesTest, TheShopLeavesOutEverySkillWhoseTenthIsInTheOwnedText) {
    // 5013 (tenth 501) and 503 (tenth 50) both occur in "501,"; 5023 (tenth 502) does not.
    EXPECT_THAT(onSale({"501"}, {5013, 503, 5023}), ElementsAre(5023));
    // Zero and negative ids are dropped even when nothing is owned.
    EXPECT_THAT(onSale({}, {52011, 0, -5, 52021}), ElementsAre(52011, 52021)) << "no value is no skill";
    EXPECT_THAT(onSale({"52011", "52021"}, {52011, 52021}), IsEmpty());
}

TEST(TowerRulesTest, PagesHoldTenAndTheShownPageStaysInside) {
    EXPECT_EQ(pageCount(0), 0);
    EXPECT_EQ(pageCount(10), 1);
    EXPECT_EQ(pageCount(11), 2);
    EXPECT_EQ(pageText(0, 0), "1/0");
    EXPECT_EQ(pageText(1, 2), "2/2");
    // Eleven skills make pages 0 and 1, so 1 stays; ten leave page 0 alone. An empty shop also
    // gives 0.
    EXPECT_EQ(clampPage(1, 11), 1);
    EXPECT_EQ(clampPage(1, 10), 0);
    EXPECT_EQ(clampPage(3, 0), 0);
}

TEST(TowerRulesTest, ANameRunsDownInPiecesOfThreeBytes) {
    // Ten bytes make three pieces and the last "f" is dropped. Characters of three UTF-8 bytes
    // stay whole.
    EXPECT_THAT(verticalPieces("Maple Wolf"), ElementsAre("Map", "le ", "Wol"));
    EXPECT_THAT(verticalPieces("\xe7\x8b\xbc\xe7\x8e\x8b"), ElementsAre("\xe7\x8b\xbc", "\xe7\x8e\x8b"));
    EXPECT_THAT(verticalPieces("Ox"), IsEmpty());
}

}  // namespace
}  // namespace rpg::tower
