/*
 * Checks the cultivation rules as plain functions against fixed numbers, without a server or a
 * screen.
 */
#include <gtest/gtest.h>

#include "growth/StudyRules.h"

namespace rpg {
namespace {

TEST(StudyRules, YieldsGrowWithTheHoursToThePowerOfSixTenths) {
    struct Case {
        int level;
        int hours;
        std::int64_t exp, silver;
    };
    // The one-hour yield is multiplied by hours to the power 0.6 and cut to a whole number: at
    // level 1, 4 hours give 4300 * 2.2974 = 9878.8, so 9878 silver.
    const Case cases[] = {
        {1, 1, 600, 4300},   {1, 4, 1378, 9878},   {1, 8, 2089, 14973},  {1, 24, 4039, 28946},
        {10, 1, 1500, 7000}, {10, 4, 3446, 16081}, {10, 8, 5223, 24375}, {10, 24, 10097, 47122},
    };
    for (const Case& c : cases) {
        const study::Gains gains = study::gainsOf(c.level, c.hours);
        EXPECT_EQ(gains.exp, c.exp) << c.level << " " << c.hours;
        EXPECT_EQ(gains.silver, c.silver) << c.level << " " << c.hours;
    }
    // A kind the server made up counts as the longest.
    EXPECT_EQ(study::hoursOf(2), 4);
    EXPECT_EQ(study::hoursOf(7), 24);
}

TEST(StudyRules, PricesCountersAndKindLabels) {
    // The pair 4 and 5 marks the first step, from 5 to 10 gold.
    const std::pair<int, int> prices[] = {{0, 5}, {4, 5}, {5, 10}, {15, 23}, {30, 47}};
    for (const auto& [bought, gold] : prices) EXPECT_EQ(study::speedUpPrice(bought), gold) << bought;
    EXPECT_EQ(study::usesLeft(3), "7/10");
    EXPECT_EQ(study::usesLeft(12), "-2/10");
    EXPECT_EQ(study::kindLabel("1"), "1h");
    EXPECT_EQ(study::kindLabel("4"), "24h");
    EXPECT_EQ(study::kindLabel("5"), "");
    // Labels match the exact text, so "01" is no kind.
    EXPECT_EQ(study::kindLabel("01"), "");
}

}  // namespace
}  // namespace rpg
