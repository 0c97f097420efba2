/*
 * Pins down the battle arithmetic with fixed inputs and hand-worked results: knock-back, bar fill,
 * hit points, camera offset, damage digits and the choice of blow sound. The cases lean on the
 * edges, such as full hit points of 0 or less, heals passed as negative damage, and values at the
 * limits of int. The functions are called directly, without a scene; just the sound test needs a
 * random source.
 */
#include <limits>

#include <gtest/gtest.h>

#include "battle/BattleMath.h"
#include "engine/base/Random.h"

namespace rpg::fight {

TEST(BattleMath, KnockBackIsTheShareOfTheBarLost) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int before, after, full, distance;
    };
    const Case cases[] = {
        {1000, 500, 1000, 400},                        // half a bar: 400 units
        {1000, 0, 1000, 800},                          // a whole bar
        {300, 0, 300, 800},     {1000, 999, 3000, 0},  // truncated
        {500, 700, 1000, 0},                           // a heal throws nobody
        {500, 500, 1000, 0},    {500, 0, 0, 0},        // full hit points of 0 or less divide nothing
        {500, 0, -10, 0},       {kMax, 0, kMax, 800},  // the product needs 64 bits
        {kMax, -kMax, 1, kMax},                        // held within an int
    };
    for (const Case& c : cases) {
        EXPECT_EQ(knockBack(c.before, c.after, c.full), c.distance) << c.before << " " << c.after << " " << c.full;
    }
}

TEST(BattleMath, BarsHitsAndTheCamera) {
    EXPECT_FLOAT_EQ(barPercent(500, 1000, 100), 50);
    EXPECT_FLOAT_EQ(barPercent(1000, 1000, 99.9F), 99.9F);
    EXPECT_FLOAT_EQ(barPercent(2'000'000'000, 2'000'000'000, 100), 100);
    EXPECT_EQ(barPercent(10, 0, 100), 0);
    EXPECT_EQ(barPercent(10, -5, 100), 0);

    // Hit points may fall below zero, and negative damage adds them; a heal past the int range
    // stops at its maximum.
    EXPECT_EQ(afterHit(100, 135), -35);
    EXPECT_EQ(afterHit(100, -200), 300);
    EXPECT_EQ(afterHit(std::numeric_limits<int>::max(), -5), std::numeric_limits<int>::max());

    // More than a quarter of the full hit points, in 64 bits.
    EXPECT_TRUE(isHeavyHit(300, 1000));
    // Exactly a quarter is not heavy: the comparison is strict.
    EXPECT_FALSE(isHeavyHit(250, 1000));
    EXPECT_TRUE(isHeavyHit(1'000'000'000, 2'000'000'000));
    EXPECT_FALSE(isHeavyHit(-500, 1000));

    // The offset is 512 - x, held between -512 and 0: 848 gives -336, 1200 would give -688 and 400
    // would give 112.
    EXPECT_EQ(cameraFor(848), -336);
    EXPECT_EQ(cameraFor(1200), -512);
    EXPECT_EQ(cameraFor(400), 0);
}

TEST(BattleMath, HitDigitsRunLeftwardsFromTheLastOne) {
    const HitDigits damage = hitDigits(1203);
    // Stops here on a wrong count, since the loop below indexes five pieces.
    ASSERT_EQ(damage.pieces.size(), 5U);
    const char* frames[] = {"IC_NUM_3.png", "IC_NUM_0.png", "IC_NUM_2.png", "IC_NUM_1.png", "IC_NUM_jian.png"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(damage.pieces[i].frame, frames[i]);
        EXPECT_EQ(damage.pieces[i].x, -30.F * static_cast<float>(i));
    }
    // One 30-unit step past the sign, which sits at -120.
    EXPECT_EQ(damage.next, -150);

    const HitDigits heal = hitDigits(-45);
    ASSERT_EQ(heal.pieces.size(), 3U);
    EXPECT_EQ(heal.pieces[0].frame, "IC_NUMADD_5.png");
    EXPECT_EQ(heal.pieces[1].frame, "IC_NUMADD_4.png");
    EXPECT_EQ(heal.pieces[2].frame, "IC_NUM_jia.png");
    EXPECT_EQ(heal.next, -90);

    // Ten digits and the sign; the magnitude of the lowest int does not fit in an int.
    EXPECT_EQ(hitDigits(std::numeric_limits<int>::min()).pieces.size(), 11U);
    EXPECT_TRUE(hitDigits(0).pieces.empty());
}

TEST(BattleMath, BlowSoundsAreDrawnInTheirShares) {
    // A fixed seed keeps the counts the same from run to run.
    engine::Random random(7);
    int counts[3] = {};
    for (int i = 0; i < 12000; ++i) {
        const std::string sound = hitSound(random);
        // The fourth character of the name must be '1' to '3', or the index leaves the array.
        ++counts[sound[3] - '1'];
    }
    // 3/12, then 7/12 and 5/12 of the rest.
    EXPECT_NEAR(counts[0], 3000, 300);
    // Of the 9000 left after the first share, 5250 and 3750 are expected.
    EXPECT_NEAR(counts[1], 9000 * 7 / 12, 300);
    EXPECT_NEAR(counts[2], 9000 * 5 / 12, 300);
}

}  // namespace rpg::fight
