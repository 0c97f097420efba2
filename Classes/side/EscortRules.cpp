/*
 * Turns plain values into what the escort screen shows and hits: button states, a start on the
 * track, pages and a tapped box. The functions keep nothing between calls and do not call each
 * other, so their order is free.
 */
#include "side/EscortRules.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace rpg::escort {

namespace {

/// A tap farther than this from every convoy's centre, squared, hits none.
constexpr float kFarthestSquared = 1000000;

}  // namespace

std::optional<int> kindOf(std::string_view text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    const int kind = engine::toInt(text);
    if (kind < 1 || kind > kKinds) return std::nullopt;
    return kind;
}

int frameSet(int kind) {
    return kind <= 1 ? 1 : kind >= kKinds ? 3 : 2;
}

Buttons buttonsFor(int time, int freeRefreshes, std::int64_t gold, std::int64_t deadStart, std::int64_t deadCut,
                   bool afterInfo) {
    Buttons out;
    if (time == 0) {
        out.refreshEnabled = (freeRefreshes > 0 || gold > kRefreshGold) && deadStart != 0;
        out.startVisible = true;
        out.startEnabled = deadStart != 0;
        if (afterInfo && freeRefreshes <= 0) out.note = Note::NoFreeRefresh;
    } else if (time < 0) {
        // Once the escort is over, deadCut shows either the start button or the view button, never
        // both.
        out.startVisible = deadCut == 0;
        out.startEnabled = deadStart != 0;
        out.viewVisible = deadCut != 0;
        out.rewardVisible = true;
        out.note = Note::EscortOver;
    } else {
        out.viewVisible = true;
        out.rewardVisible = true;
    }
    return out;
}

Track trackFor(int remaining) {
    if (remaining < 0) return {410, 0};
    // More than 1800 seconds count as 1800, so the start is never left of 10. With 900 left,
    // (720000 - 360000) / 1800 + 10 gives 210.
    const int left = std::min(remaining, kEscortSeconds);
    return {static_cast<float>((720000 - 400 * left) / kEscortSeconds + 10), static_cast<float>(left)};
}

Pages pagesFor(int convoys, int page) {
    Pages out;
    // Rounds up: 17 convoys give 24 / 8 = 3 pages, and an empty road still has 1.
    out.count = std::max(1, (convoys + kPerPage - 1) / kPerPage);
    out.left = page > 0;
    out.right = convoys > kPerPage && (page + 1) * kPerPage < convoys;
    return out;
}

std::optional<std::size_t> convoyAt(const std::vector<engine::Rect>& boxes, engine::Point at) {
    std::optional<std::size_t> found;
    float nearest = kFarthestSquared;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const engine::Rect& box = boxes[i];
        if (!(at.x > box.minX() && at.x < box.maxX() && at.y > box.minY() && at.y < box.maxY())) continue;
        const float dx = at.x - box.midX();
        const float dy = at.y - box.midY();
        const float distance = dx * dx + dy * dy;
        // Strictly nearer, so of two equally near boxes the first stays found.
        if (distance < nearest) {
            nearest = distance;
            found = i;
        }
    }
    return found;
}

}  // namespace rpg::escort
