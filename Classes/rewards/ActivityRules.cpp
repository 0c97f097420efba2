#include "rewards/ActivityRules.h"

#include <limits>

#include "core/Tables.h"

namespace rpg {

namespace {

constexpr int kStepsPerEvent = 1000;

/// A page at most this high fits the view and always returns to its start.
constexpr float kFitsHeight = 355;
/// How far past its end a long page may be pulled before it springs back, and where it then rests.
constexpr float kPullLimit = 85;
constexpr float kRestBeyond = 95;

struct TableIcon {
    Table table;
    const char* folder;
    const char* column;
};
/// Kinds 6 to 9.
constexpr TableIcon kTableIcons[] = {
    {Table::Matter, "matter/", "icon_id"},
    {Table::Skill, "skill/", "iconId"},
    {Table::Npc, "npc/icon/", "iconId"},
    {Table::Car, "ma/icon/", "icon_id"},
};
/// Kinds 1 to 5: gold, silver, stamina, martial soul and insight.
constexpr const char* kAmountIcons[] = {"matter/a0.png", "matter/a1.png", "matter/a3.png", "matter/a5.png",
                                        "matter/a2.png"};

}  // namespace

std::optional<int> claimTag(int eventId, int step) {
    if (eventId < 0 || eventId > std::numeric_limits<int>::max() / kStepsPerEvent - 1) return std::nullopt;
    if (step < 0 || step >= kStepsPerEvent) return std::nullopt;
    return eventId * kStepsPerEvent + step;
}

int eventOfTag(int tag) {
    return tag / kStepsPerEvent;
}

int stepOfTag(int tag) {
    return tag % kStepsPerEvent;
}

std::optional<float> springBack(float height, float y) {
    if (height <= kFitsHeight) return kPageTop;
    if (y > height + kPullLimit) return height + kRestBeyond;
    if (y < kPageTop) return kPageTop;
    return std::nullopt;
}

std::optional<RewardLook> rewardLook(int kind, const std::string& gift, const Tables& tables) {
    if (kind >= 1 && kind <= 5) return RewardLook{kAmountIcons[kind - 1], gift};
    if (kind >= 6 && kind <= 9) {
        const TableIcon& source = kTableIcons[kind - 6];
        const Row row = tables.getConfig(source.table, gift);
        if (!row) return std::nullopt;
        return RewardLook{std::string(source.folder) + row.text(source.column) + ".png", row.text("name")};
    }
    return std::nullopt;
}

}  // namespace rpg
