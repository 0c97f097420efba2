/*
 * Pure functions of their arguments: texts and sizes for the labels, and one grid formula shared
 * by drawing and touch. cellAt tests against cellPosition itself, so moving the grid moves the
 * touch areas with it.
 */
#include "town/EstateRules.h"

#include "core/Format.h"
#include "engine/base/Strings.h"

namespace rpg {

namespace {

constexpr int kPerRow = 5;
constexpr float kSpacing = 85;
constexpr engine::Point kFirstSlot{575, 392};
constexpr engine::Point kFirstCell{580, 397};
constexpr float kCellReach = 92;

constexpr int kPlacesSize = 30;
/// Up to this many bytes the places line keeps its size; beyond, size × length stays at this times the size.
constexpr std::size_t kPlacesBytes = 30;

engine::Point gridPosition(engine::Point first, std::size_t index) {
    const auto column = static_cast<float>(index % kPerRow);
    // Integer division picks the row, and y falls as rows go down: slot 7 is column 2, row 1, at
    // (745, 307).
    const auto row = static_cast<float>(index / kPerRow);
    return {first.x + kSpacing * column, first.y - kSpacing * row};
}

}  // namespace

std::string boatCountText(std::string_view allowed, int tripsDone) {
    const int left = engine::clampToInt(engine::toDouble(allowed) - tripsDone);
    return toString(left) + "/" + std::string(allowed);
}

std::string addToStore(std::string_view store, int change) {
    // Summed as double, so the addition cannot overflow an int before the clamp.
    return toString(engine::clampToInt(static_cast<double>(engine::toInt64(store)) + change));
}

int placesFontSize(std::string_view text) {
    if (text.size() <= kPlacesBytes) return kPlacesSize;
    // Whole-number division rounds down: 45 bytes give 900 / 45 = 20.
    return static_cast<int>(kPlacesSize * kPlacesBytes / text.size());
}

engine::Point slotPosition(std::size_t index) {
    return gridPosition(kFirstSlot, index);
}

engine::Point cellPosition(std::size_t index) {
    return gridPosition(kFirstCell, index);
}

std::optional<std::size_t> cellAt(engine::Point at, std::size_t count) {
    std::optional<std::size_t> hit;
    for (std::size_t i = 0; i < count; ++i) {
        const engine::Point cell = cellPosition(i);
        const float dx = at.x - cell.x;
        const float dy = at.y - cell.y;
        // No early exit, so the last match wins. At (668, 450) cell 0 sees dx 88 and cell 1 sees
        // dx 3; the result is 1.
        if (dx > 0 && dx < kCellReach && dy > 0 && dy < kCellReach) hit = i;
    }
    return hit;
}

}  // namespace rpg
