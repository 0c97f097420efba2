/*
 * Computes the masters screen's rules from plain values, without touching a scene or the server.
 */
#include "growth/MasterRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace rpg {

namespace {

// Text ids of the gains' notices.
constexpr int kPlainGain = 40040;
constexpr int kLuckyGain = 40041;

// Integer division drops the last digit: "5121" gives 512. Text without a leading number, or a
// number too large for long long, gives nothing.
std::optional<long long> familyOf(std::string_view skillId) {
    long long id = 0;
    const auto [end, error] = std::from_chars(skillId.data(), skillId.data() + skillId.size(), id);
    if (error != std::errc{} || end == skillId.data()) return std::nullopt;
    return id / 10;
}

}  // namespace

void LearnedSkills::add(std::string_view skillId) {
    if (const auto family = familyOf(skillId)) families_.insert(*family);
}

bool LearnedSkills::has(std::string_view skillId) const {
    const auto family = familyOf(skillId);
    return family && families_.contains(*family);
}

int shownRelation(double relation, double cap) {
    const double shown = std::min(relation, cap);
    if (!std::isfinite(shown)) return 0;
    // The clamp keeps the value within int's range, outside which the cast would be undefined. A
    // relation of 1999.8 under a cap of 1500 gives 1500.
    return static_cast<int>(std::clamp(std::trunc(shown), -1e9, 1e9));
}

// Learned is tested first, so a learned skill stays learned even when its need exceeds the
// relation. A need equal to the relation is enough.
LearnGate learnGate(const LearnedSkills& learned, std::string_view skillId, int need, int shown) {
    if (learned.has(skillId)) return LearnGate::Learned;
    if (need > shown) return LearnGate::TooLow;
    return LearnGate::Learnable;
}

int gainText(int kind) {
    return kind <= 1 ? kPlainGain : kLuckyGain;
}

engine::Point MasterListShape::rowAt(int slot) {
    return {kFirstRow.x, kFirstRow.y - kRowStep * static_cast<float>(slot)};
}

std::optional<int> MasterListShape::hit(engine::Point touch, int count) {
    // Rows stand 60 apart but are 57 high: row 1 covers y 400 to 457, so a touch at 458 falls in
    // the gap and hits none.
    for (int slot = 0; slot < std::min(count, kRows); ++slot) {
        const engine::Point at = rowAt(slot);
        const float dx = touch.x - at.x;
        const float dy = touch.y - at.y;
        if (dx > 0 && dx < kRowWidth && dy > 0 && dy < kRowHeight) return slot;
    }
    return std::nullopt;
}

}  // namespace rpg
