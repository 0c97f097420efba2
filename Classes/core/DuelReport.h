#pragma once

// The one build of a duel report from an answer, for every screen that starts or shows a duel.

#include <memory>

#include "core/VPKData.h"

namespace rpg {

class JsonReader;
class Tables;
class VUser;

/// How a screen's answers carry a duel.
struct DuelOptions {
    /// What a "drop" of the report is taken for.
    enum class Reward {
        Merged,          // an object is merged; anything else is passed over
        MergedOrFailed,  // an object is merged; anything else fails the answer
        NotRead,
    };

    int place = 0;
    /// Reads the sides' mounts, "lma" and "rma".
    bool readsMounts = false;
    Reward reward = Reward::Merged;
    /// Reads the reason of a loss, "lost", at the answer's top level.
    bool readsLost = false;
    /// The report is the answer itself rather than its "pk" member.
    bool atTop = false;
};

/// The starting screens' options.
namespace duels {
inline constexpr DuelOptions kStoryBattle{place::kStory, true, DuelOptions::Reward::Merged, true, false};
inline constexpr DuelOptions kTownDuel{place::kTown, true, DuelOptions::Reward::Merged, true, false};
inline constexpr DuelOptions kMonarch{place::kStory, true, DuelOptions::Reward::Merged, false, false};
inline constexpr DuelOptions kDizhu{place::kStory, true, DuelOptions::Reward::Merged, false, false};
inline constexpr DuelOptions kTower{place::kTower, true, DuelOptions::Reward::Merged, false, false};
inline constexpr DuelOptions kLake{place::kTower, false, DuelOptions::Reward::MergedOrFailed, false, false};
inline constexpr DuelOptions kRanking{place::kRanking, false, DuelOptions::Reward::MergedOrFailed, false, false};
inline constexpr DuelOptions kTraining{place::kTraining, false, DuelOptions::Reward::MergedOrFailed, false, false};
inline constexpr DuelOptions kBranch{place::kTown, false, DuelOptions::Reward::MergedOrFailed, false, false};
inline constexpr DuelOptions kEscort{place::kTown, false, DuelOptions::Reward::MergedOrFailed, false, false};
inline constexpr DuelOptions kHuashan{place::kRanking, false, DuelOptions::Reward::NotRead, false, true};
}  // namespace duels

/// Reads a whole duel report from `answer`. Only when every part of it reads is its reward merged into `player`
/// (when not null); otherwise the reader is failed, nothing is merged and the result is null.
std::unique_ptr<VPKData> buildDuelReport(const JsonReader& answer, const DuelOptions& options, const Tables& tables,
                                         VUser* player);

}  // namespace rpg
