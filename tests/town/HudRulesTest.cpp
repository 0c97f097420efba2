// The display's rules on their own: what each level unlocks, the packing of the activity row, the experience bar,
// the idle runs and the price of hurrying one.

#include <gtest/gtest.h>

#include "core/Tables.h"
#include "town/HudRules.h"

namespace rpg::hudrules {
namespace {

// Level locks of the parameter table, each at a level of its own so that every rule shows apart.
constexpr const char* kLocks =
    "note^id^param_1^param_2^param_3\n"
    "l^801^shop^7^0\nl^802^arena^8^0\nl^804^branch^10^0\nl^807^fuben^20^0\nl^808^study^16^0\n"
    "l^809^lake^24^0\nl^812^tour^12^0\nl^813^drive^23^0\nl^814^books^14^0\nl^825^escort^29^0\n"
    "l^826^lottery^15^0\n";

class HudRules : public ::testing::Test {
protected:
    HudRules() { tables.loadText(Table::Param, kLocks); }
    Tables tables;
};

using F = Feature;

TEST_F(HudRules, TheFeatureMenuGrowsInItsOwnOrderAsTheLevelOpensEachEntry) {
    const struct {
        int level;
        std::vector<Feature> features;
    } cases[] = {
        {1, {F::Hero, F::Repair}},
        {4, {F::Hero, F::Repair}},
        // Skills above level 4, the bag above 5.
        {5, {F::Hero, F::Repair, F::Skill}},
        {6, {F::Hero, F::Repair, F::Skill, F::Package}},
        {7, {F::Hero, F::Repair, F::Skill, F::Shop, F::Package}},
        {14, {F::Hero, F::Repair, F::Skill, F::Shop, F::Books, F::Tour, F::Package}},
        {16, {F::Hero, F::Repair, F::Skill, F::Shop, F::Books, F::Tour, F::Package, F::Study}},
        // Friends above 21, before the bag; mounts at their lock.
        {22, {F::Hero, F::Repair, F::Skill, F::Shop, F::Books, F::Tour, F::Friends, F::Package, F::Study}},
        {23, {F::Hero, F::Repair, F::Skill, F::Shop, F::Books, F::Tour, F::Drive, F::Friends, F::Package, F::Study}},
    };
    for (const auto& c : cases) EXPECT_EQ(featuresFor(c.level, tables), c.features) << "level " << c.level;
}

TEST_F(HudRules, WithEveryEntryTheMenuOpensAt180) {
    EXPECT_EQ(featuresFor(60, tables).size(), 10u);
    EXPECT_EQ(openMenuX(10), 180);
    EXPECT_EQ(openMenuX(2), 756);
}

TEST_F(HudRules, FixedButtonsAndPanelsFollowTheirLocks) {
    const struct {
        int level;
        bool arena, home, zhanli, branch, fuben, lake, study;
    } cases[] = {
        {1, false, false, false, false, false, false, false},
        {8, true, false, false, false, false, false, false},
        {10, true, false, false, true, false, false, false},
        // The combat-power button is enabled above 14, the estate above 17.
        {14, true, false, false, true, false, false, false},
        {15, true, false, true, true, false, false, false},
        {16, true, false, true, true, false, false, true},
        {17, true, false, true, true, false, false, true},
        {18, true, true, true, true, false, false, true},
        {20, true, true, true, true, true, false, true},
        {24, true, true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        const Unlocks u = unlocksFor(c.level, tables);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(u.arena, c.arena);
        EXPECT_EQ(u.home, c.home);
        EXPECT_EQ(u.zhanli, c.zhanli);
        EXPECT_EQ(u.branch, c.branch);
        EXPECT_EQ(u.branchPanel, c.branch);
        EXPECT_EQ(u.fuben, c.fuben);
        EXPECT_EQ(u.lake, c.lake);
        EXPECT_EQ(u.studyPanel, c.study);
    }
}

TEST_F(HudRules, TheActivityRowPacksFromTheRight) {
    using X = std::optional<float>;
    const struct {
        int level, gift, first;
        X escort, lottery, highGift, firstCharge;
        float online;
    } cases[] = {
        // Escort and lottery locked, the level gift not taken, a first recharge on offer.
        {1, 0, 1, {}, {}, 745, 677, 609},   {1, 1, 0, {}, {}, {}, {}, 745},      {15, 0, 0, {}, 745, 677, {}, 609},
        {29, 1, 1, 745, 677, {}, 609, 541}, {29, 0, 1, 745, 677, 609, 541, 473},
    };
    for (const auto& c : cases) {
        const ActivityRow row = activityRow(c.level, tables, c.gift, c.first);
        SCOPED_TRACE("level " + std::to_string(c.level));
        EXPECT_EQ(row.escort, c.escort);
        EXPECT_EQ(row.lottery, c.lottery);
        EXPECT_EQ(row.highGift, c.highGift);
        EXPECT_EQ(row.firstCharge, c.firstCharge);
        EXPECT_EQ(row.onlineReward, c.online);
    }
}

TEST_F(HudRules, LevelChangesThatGlowOrEnterTheSecondStory) {
    EXPECT_TRUE(startsGiftGlow(9, 10));
    EXPECT_FALSE(startsGiftGlow(8, 10));
    EXPECT_FALSE(startsGiftGlow(0, 10));
    // Whenever the level passes 51 after the first values shown; the login loads them for a player past it.
    EXPECT_TRUE(entersSecondStory(51, 52));
    EXPECT_TRUE(entersSecondStory(50, 52));
    EXPECT_FALSE(entersSecondStory(0, 60));
    EXPECT_FALSE(entersSecondStory(52, 53));
    EXPECT_FALSE(entersSecondStory(50, 51));
}

TEST_F(HudRules, TheExperienceBarStopsShortOfFullAndIsEmptyForALevelThatNeedsNothing) {
    EXPECT_FLOAT_EQ(expPercent(60, 120), 49.95f);
    EXPECT_FLOAT_EQ(expPercent(120, 120), 99.9f);
    EXPECT_FLOAT_EQ(expPercent(0, 120), 0);
    EXPECT_FLOAT_EQ(expPercent(50, 0), 0);
}

TEST_F(HudRules, IdleRunsAndTheirHurryPrice) {
    EXPECT_EQ(idleStateOf(1), IdleState::Running);
    EXPECT_EQ(idleStateOf(0), IdleState::Finished);
    EXPECT_EQ(idleStateOf(-1), IdleState::None);
    const std::pair<int, int> prices[] = {{4000, 101}, {39, 1}, {40, 2}, {1, 1}};
    for (const auto& [left, price] : prices) EXPECT_EQ(hurryPrice(left), price) << left << " s left";
}

}  // namespace
}  // namespace rpg::hudrules
