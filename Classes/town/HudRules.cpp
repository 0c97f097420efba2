/*
 * Turns the player's level and the lock rows of the tables into what the display shows. The
 * functions keep no state, so the caller has to ask again when the level changes. Order matters:
 * the list of openings sets the menu's order, and the sequence of tests in activityRow sets the
 * buttons' places.
 */
#include "town/HudRules.h"

#include "core/Tables.h"

namespace rpg::hudrules {

namespace {

/// The entries that open with the level, in the order they join the menu, and the lowest level of each. A lock of
/// the parameter table is read at the time; the others are fixed.
struct Opening {
    Feature feature;
    int lock;
    int fixedLevel;
};

constexpr int kNoLock = 0;

// A row with kNoLock uses its fixed level; in the others the fixed 0 is ignored.
constexpr Opening kOpenings[] = {
    {Feature::Skill, kNoLock, 5},     {Feature::Shop, locks::kShop, 0},   {Feature::Books, locks::kBooks, 0},
    {Feature::Tour, locks::kTour, 0}, {Feature::Drive, locks::kDrive, 0}, {Feature::Friends, kNoLock, 22},
    {Feature::Package, kNoLock, 6},   {Feature::Study, locks::kStudy, 0},
};

bool opens(int level, const Tables& tables, int lock) {
    return level >= tables.getLevelLock(lock);
}

}  // namespace

std::vector<Feature> featuresFor(int level, const Tables& tables) {
    std::vector<Feature> features{Feature::Hero, Feature::Repair};
    for (const Opening& opening : kOpenings) {
        const int needed = opening.lock == kNoLock ? opening.fixedLevel : tables.getLevelLock(opening.lock);
        if (level >= needed) features.push_back(opening.feature);
    }
    return features;
}

Unlocks unlocksFor(int level, const Tables& tables) {
    Unlocks unlocks;
    unlocks.arena = opens(level, tables, locks::kArena);
    // Both tests are strict: home opens at level 18 and zhanli at 15.
    unlocks.home = level > 17;
    unlocks.zhanli = level > 14;
    unlocks.branch = opens(level, tables, locks::kBranch);
    unlocks.fuben = opens(level, tables, locks::kFuben);
    unlocks.lake = opens(level, tables, locks::kLake);
    unlocks.branchPanel = unlocks.branch;
    unlocks.studyPanel = opens(level, tables, locks::kStudy);
    return unlocks;
}

ActivityRow activityRow(int level, const Tables& tables, int highGiftTaken, int firstChargeOffered) {
    ActivityRow row;
    int taken = 0;
    // Each call takes the current place and moves on, so a hidden button leaves no gap: with
    // escort shown, lottery hidden and the gift shown, they stand at 745 and 677.
    const auto next = [&taken] { return kActivityRight - kActivityStep * static_cast<float>(taken++); };
    if (opens(level, tables, locks::kEscort)) row.escort = next();
    if (opens(level, tables, locks::kLottery)) row.lottery = next();
    if (highGiftTaken < 1) row.highGift = next();
    if (firstChargeOffered >= 1) row.firstCharge = next();
    row.onlineReward = next();
    return row;
}

float expPercent(int exp, int need) {
    if (need <= 0) return 0;
    // An exp of 50 out of 200 gives 24.975.
    return static_cast<float>(static_cast<double>(exp) * kFullBar / need);
}

bool entersSecondStory(int before, int after) {
    // A before of 0 never counts, and the last level of the first story does not yet enter the
    // second.
    return before > 0 && before <= Tables::kFirstStoryLevels && after > Tables::kFirstStoryLevels;
}

}  // namespace rpg::hudrules
