#pragma once

// The rules of the town's heads-up display, kept apart from its nodes: what the player's level unlocks, where the
// activity buttons stand, how full the experience bar is, the state of an idle run and the price of hurrying one.

#include <optional>
#include <string>
#include <vector>

namespace rpg {
class Tables;
}

namespace rpg::hudrules {

/// The level-lock rows of the parameter table that the display reads.
namespace locks {
inline constexpr int kShop = 801;
inline constexpr int kArena = 802;
inline constexpr int kBranch = 804;
inline constexpr int kFuben = 807;
inline constexpr int kStudy = 808;
inline constexpr int kLake = 809;
inline constexpr int kTour = 812;
inline constexpr int kDrive = 813;
inline constexpr int kBooks = 814;
inline constexpr int kEscort = 825;
inline constexpr int kLottery = 826;
}  // namespace locks

/// The entries of the sliding feature menu.
enum class Feature { Hero, Repair, Skill, Shop, Books, Tour, Drive, Friends, Package, Study };

/// The entries that a player of `level` sees, in the menu's order from its left end. Hero and repair are always
/// there; the others follow as the level opens them.
std::vector<Feature> featuresFor(int level, const Tables& tables);

/// Entries stand this far apart.
inline constexpr float kFeatureStep = 72;
/// Where the feature menu stands when open with `count` entries, and when closed.
inline constexpr float kMenuOpenRight = 900;
inline constexpr float kMenuClosedX = 1000;
inline constexpr float kMenuY = -3;
inline float openMenuX(int count) {
    return kMenuOpenRight - kFeatureStep * static_cast<float>(count);
}

/// The fixed buttons and panels that the level shows or hides.
struct Unlocks {
    bool arena = false;
    bool home = false;
    /// The combat-power button is shown always, but only enabled from this level on.
    bool zhanli = false;
    bool branch = false;
    bool fuben = false;
    bool lake = false;
    bool branchPanel = false;
    bool studyPanel = false;
};
Unlocks unlocksFor(int level, const Tables& tables);

/// The row of activity buttons, packed from the right: the x of each one shown, nothing for one hidden. The online
/// reward always takes the next place; whether it shows is the timer's business.
struct ActivityRow {
    std::optional<float> escort;
    std::optional<float> lottery;
    std::optional<float> highGift;
    std::optional<float> firstCharge;
    float onlineReward = 0;
};
inline constexpr float kActivityRight = 745;
inline constexpr float kActivityStep = 68;
/// `highGiftTaken` and `firstChargeOffered` are the login's "gift" and "first".
ActivityRow activityRow(int level, const Tables& tables, int highGiftTaken, int firstChargeOffered);

/// The experience bar's percentage: a full level reads 99.9, never 100; a level that needs nothing reads empty.
float expPercent(int exp, int need);
/// The bar stops short of full.
inline constexpr float kFullBar = 99.9f;

/// Whether a level change from `before` (0 before the first one shown) to `after` starts the gift button's glow.
inline bool startsGiftGlow(int before, int after) {
    return before == 9 && after == 10;
}
/// Whether a level change from `before` (0 before the first one shown) to `after` passes into the second story, whose
/// rows are then loaded. The login loads them for a player who is past it already.
bool entersSecondStory(int before, int after);

/// An idle run (branch quest or training), by the seconds that the server gives: above 0 running, 0 finished with
/// its reward waiting, below 0 none.
enum class IdleState { Running, Finished, None };
inline IdleState idleStateOf(int seconds) {
    return seconds > 0 ? IdleState::Running : seconds == 0 ? IdleState::Finished : IdleState::None;
}
/// The gold that finishing a branch run now costs: one for every 40 seconds left, and one more.
inline int hurryPrice(int secondsLeft) {
    return secondsLeft / 40 + 1;
}

}  // namespace rpg::hudrules
