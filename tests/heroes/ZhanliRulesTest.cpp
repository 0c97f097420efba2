/*
 * Pins the power, rating, mount and advice rules to hand-worked numbers. Powers are 64-bit sums
 * cut to whole numbers; a rating turns a value into a percentage of its target, which then picks a
 * colour. The functions under test are called with plain values and share no state here, so the
 * cases can run in any order.
 */
#include <limits>

#include <gmock/gmock.h>

#include "heroes/ZhanliRules.h"

namespace rpg::zhanli {
namespace {

TEST(ZhanliPowers, HeroesItemsAndSkillsCountTheirStatsIn64Bits) {
    EXPECT_EQ(heroPower(100, 50, 201), 500) << "3 x 100 + 50 + 150.75, truncated";
    EXPECT_EQ(heroPower(0, 0, 3), 2);
    constexpr std::int64_t kBig = std::numeric_limits<int>::max();
    EXPECT_EQ(heroPower(kBig, kBig, 0), 4 * kBig) << "no 32-bit overflow";

    struct Case {
        const char* what;
        ItemStats item;
        std::int64_t power;
    };
    // The numbers come in pairs of a base and its refine, and a refine beside a zero base adds
    // nothing. In the first row attack gives 3 x (10 + 5) = 45, defense 20 + 4 = 24 and hit points
    // 0.75 x (9 + 3) = 9.
    const Case items[] = {
        {"all three", {10, 5, 20, 4, 9, 3}, 3 * 15 + 24 + 9},
        {"no base attack: its refine is left out, defense and hit points count", {0, 50, 20, 4, 8, 0}, 24 + 6},
        {"no bases at all", {0, 7, 0, 7, 0, 7}, 0},
        {"hit points alone, truncated", {0, 0, 0, 0, 5, 0}, 3},
    };
    for (const Case& one : items) EXPECT_EQ(itemPower(one.item), one.power) << one.what;

    EXPECT_EQ(skillPower(600, 600, 599, 100), 99) << "1799 x 100 / 1800, truncated";
    EXPECT_EQ(skillPower(600, 600, 600, 100), 100);
    EXPECT_EQ(skillPower(kBig, kBig, kBig, 1800), 3 * kBig);
}

TEST(ZhanliRatings, ARatingIsAShareOfTheTargetInItsBandsColour) {
    struct Case {
        std::int64_t value;
        double target;
        int rating;
        engine::Color3 colour;
    };
    // A value over its target stops at 100; a zero target or a negative value gives 0. 2 of 3 is
    // 66.67, cut to 66.
    const Case cases[] = {
        {19, 100, 19, {255, 255, 255}}, {20, 100, 20, {85, 255, 0}},   {39, 100, 39, {85, 255, 0}},
        {40, 100, 40, {0, 130, 255}},   {79, 100, 79, {255, 0, 255}},  {80, 100, 80, {255, 120, 0}},
        {250, 100, 100, {255, 120, 0}}, {2, 3, 66, {255, 0, 255}},     {0, 100, 0, {255, 255, 255}},
        {50, 0, 0, {255, 255, 255}},    {-5, 100, 0, {255, 255, 255}},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(testing::Message() << one.value << " of " << one.target);
        EXPECT_EQ(rating(one.value, one.target), one.rating);
        EXPECT_EQ(ratingColour(rating(one.value, one.target)), one.colour);
    }
    EXPECT_EQ(rating(std::int64_t{50'000'000}, 100'000'000.0), 50) << "V x 100 does not overflow";
}

TEST(ZhanliMounts, TheNextMountIsTheFirstOfTheNextLine) {
    EXPECT_EQ(nextMount(0), "3001");
    EXPECT_EQ(nextMount(-3), "3001");
    EXPECT_EQ(nextMount(3005), "3011");
    EXPECT_EQ(nextMount(3101), "3011") << "the line is the tens digit";
    EXPECT_EQ(nextMount(3069), "3071");
    // The tens digit 7 is the last line, so it leads to 3079, which then leads to itself.
    EXPECT_EQ(nextMount(3070), "3079");
    EXPECT_EQ(nextMount(3079), "3079");
}

TEST(ZhanliAdvice, GradeComesBeforeRefiningAndLostBattlesPointTheWay) {
    // Grade 2 is short of 3, so the advice is about grade even though refining, 9 against 5, is
    // already enough.
    EXPECT_EQ(equipmentAdvice(2, 9, 3, 5), 40239);
    EXPECT_EQ(equipmentAdvice(3, 4, 3, 5), 40240);
    EXPECT_EQ(equipmentAdvice(3, 5, 3, 5), 0);

    struct Case {
        int code;
        int text;
        int step;
        bool equipment;
    };
    // Codes 7 and 99 have no text and fall back to the step of code 1.
    const Case cases[] = {
        {1, 40290, 720001, false}, {2, 40291, 720003, false}, {4, 40293, 720005, false},
        {6, 40295, 720007, true},  {7, 0, 720001, false},     {99, 0, 720001, false},
    };
    for (const Case& one : cases) {
        const LostHint hint = lostHintOf(one.code);
        EXPECT_EQ(hint.text, one.text) << one.code;
        EXPECT_EQ(hint.step, one.step) << one.code;
        EXPECT_EQ(hint.equipmentTab, one.equipment) << one.code;
    }
}

}  // namespace
}  // namespace rpg::zhanli
