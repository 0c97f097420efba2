/*
 * Pins the arithmetic of a dungeon fight: where an exchange takes place, how many blows it has,
 * how long it lasts, and what damage a blow takes and shows. Seeded generators make the random
 * parts repeatable.
 */
#include <climits>

#include <gtest/gtest.h>

#include "battle/FubenRules.h"
#include "engine/base/Random.h"

namespace rpg::fuben {

namespace {

TEST(FubenRulesTest, SpotsAndAnyOtherNumberGivesTheFirst) {
    const struct {
        int number;
        engine::Point at;
    } cases[] = {
        {0, {330, 207}}, {1, {427, 114}}, {2, {572, 150}}, {3, {669, 213}},
        {4, {711, 57}},  {5, {311, 33}},  {6, {330, 207}}, {-1, {330, 207}},
    };
    for (const auto& [number, at] : cases) EXPECT_EQ(spot(number), at) << number;
}

TEST(FubenRulesTest, TheSpotIsTheIndexMovedOnByADraw) {
    // A source whose next draw is 5 modulo 6 sends exchange 4 to spot (4 + 5) mod 6 = 3.
    for (std::uint64_t seed = 1;; ++seed) {
        // Equal seeds give equal sequences, so the probe reveals the draw that the fresh generator
        // will hand to spotFor().
        engine::Random probe(seed);
        if (probe.next() % 6 != 5) continue;
        engine::Random random(seed);
        EXPECT_EQ(spotFor(4, random), 3);
        break;
    }
    engine::Random random(3);
    for (int i = 0; i < 200; ++i) {
        const int blows = blowsFor(random);
        EXPECT_GE(blows, 3);
        EXPECT_LE(blows, 7);
        // INT_MAX plus a draw above 0 does not fit an int, so the index must not simply be added
        // to it.
        const int at = spotFor(INT_MAX, random);
        EXPECT_GE(at, 0);
        EXPECT_LT(at, 6);
    }
}

TEST(FubenRulesTest, AnExchangeLastsItsBlows) {
    // The durations lie on one line, 1.8 seconds a blow plus 0.6: 3 * 1.8 + 0.6 = 6.0.
    EXPECT_FLOAT_EQ(exchangeSeconds(3), 6.0F);
    EXPECT_FLOAT_EQ(exchangeSeconds(5), 9.6F);
    EXPECT_FLOAT_EQ(exchangeSeconds(7), 13.2F);
}

TEST(FubenRulesTest, EachHurtTakesAnEqualShareAndOne) {
    const struct {
        // share is (now - end) / blows + 1, cut toward zero: 50 / 4 + 1 = 13, and -10 / 3 + 1 = -2
        // when hit points rise. The last case exceeds an int and stops at INT_MAX.
        int now, end, blows, share;
    } cases[] = {
        {100, 40, 3, 21},
        {50, 0, 4, 13},
        {60, 60, 5, 1},
        {10, 20, 3, -2},
        {10, 13, 3, 0},
        // Hit points near the limits of an int still divide in 64 bits.
        {2'000'000'000, -2'000'000'000, 3, 1'333'333'334},
        {INT_MAX, INT_MIN, 1, INT_MAX},
    };
    for (const auto& [now, end, blows, share] : cases) EXPECT_EQ(damagePerHit(now, end, blows), share) << now;
    EXPECT_EQ(afterHurt(INT_MIN + 5, 10), INT_MIN);
}

TEST(FubenRulesTest, TheShownFigureVariesBelowTheDamage) {
    engine::Random random(9);
    EXPECT_EQ(shownDamage(7, random), 7);
    EXPECT_EQ(shownDamage(10, random), 10);
    EXPECT_EQ(shownDamage(-2, random), -2);
    bool low = false;
    bool high = false;
    for (int i = 0; i < 300; ++i) {
        const int shown = shownDamage(250, random);
        EXPECT_GE(shown, 225);
        EXPECT_LE(shown, 249);
        low = low || shown == 225;
        high = high || shown == 249;
    }
    EXPECT_TRUE(low && high);
}

}  // namespace

}  // namespace rpg::fuben
