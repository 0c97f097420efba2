/*
 * Computes page ranges, affordability and seat positions from plain arguments, without state.
 */
#include "pve/LobbyRules.h"

#include <algorithm>

#include "engine/base/Strings.h"

namespace rpg {

TeamPage teamPage(int page, std::size_t teams) {
    TeamPage shown;
    if (page >= 0) {
        shown.first = static_cast<std::size_t>(page) * TeamPage::kRows;
        // With 9 teams page 2 starts at 8 and shows 1; page 3 starts at 12, and the test keeps the
        // unsigned 9 - 12 from wrapping round.
        shown.count = shown.first < teams ? std::min(TeamPage::kRows, teams - shown.first) : 0;
    }
    shown.hasPrevious = page > 0;
    shown.hasNext = page < 0 ? teams > 0 : (static_cast<std::size_t>(page) + 1) * TeamPage::kRows < teams;
    return shown;
}

bool canAfford(std::string_view stamina, int cost) {
    return engine::toInt64(stamina) >= cost;
}

namespace {

constexpr float kColumnGap = 252;
constexpr float kRowGap = 154;

float column(std::size_t index) {
    return kColumnGap * static_cast<float>(index % 2);
}
float row(std::size_t index) {
    return kRowGap * static_cast<float>(index / 2);
}

}  // namespace

engine::Point seatFrame(std::size_t index) {
    // Seat 3 is in column 1, row 1, so its frame stands at 874, 256.
    return {622 + column(index), 410 - row(index)};
}

engine::Point seatRemoveButton(std::size_t index) {
    return {598 + column(index), 345 - row(index)};
}

}  // namespace rpg
