/*
 * Pure arithmetic for the hero screen, with no state: places and pages are turned into coordinates
 * and counts, and a finished drag into the places it may mean. Line-up places and slots count from
 * 1, while reserve entries, bag cells and pages count from 0.
 */
#include "heroes/HeroRules.h"

#include <algorithm>
#include <cmath>

namespace rpg::heroes {

namespace {

float distance(engine::Point a, engine::Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

engine::Point lineUpFrame(int place) {
    return {115.0f * static_cast<float>(place) + 95, 480};
}

engine::Point lineUpIcon(int place) {
    return {115.0f * static_cast<float>(place) + 95, 485};
}

engine::Point lineUpName(int place) {
    return {115.0f * static_cast<float>(place) + 95, 428};
}

engine::Point reserveFrame(int index) {
    return {610.0f + 92 * static_cast<float>(index), 485};
}

engine::Point reserveIcon(int index) {
    return {610.0f + 92 * static_cast<float>(index), 488};
}

engine::Point reserveName(int index) {
    return {610.0f + 92 * static_cast<float>(index), 440};
}

// Slots fill column by column: 1 is at (290, 361), 2 at (290, 265), 3 at (502, 361) and 4 at (502,
// 265).
engine::Point equipmentSlot(int slot) {
    const int column = (slot - 1) / 2;
    const int row = slot % 2 == 0 ? 1 : 0;
    return {290.0f + 212 * static_cast<float>(column), 361.0f - 96 * static_cast<float>(row)};
}

engine::Point skillSlot(int slot) {
    return {106.0f * static_cast<float>(slot) + 184, 140};
}

engine::Point bagCell(int index) {
    return {610.0f + 100 * static_cast<float>(index % 3), 306.0f - 90 * static_cast<float>(index / 3)};
}

bool inReserveArea(engine::Point at) {
    return at.x > 556 && at.x < 920 && at.y > 440 && at.y < 520;
}

bool inBagArea(engine::Point at) {
    return at.x > 553 && at.x < 1000 && at.y > 88 && at.y < 427;
}

std::vector<int> dropTargets(std::span<const engine::Point> frames, bool (*inHome)(engine::Point), engine::Point start,
                             engine::Point release) {
    std::vector<int> targets;
    if (distance(start, release) <= kDropRadius) return targets;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Several frames can match. Line-up frames stand 115 apart, so a release at (267, 480) is
        // 57 from place 1 and 58 from place 2 and gives both.
        if (distance(frames[i], release) < kDropRadius) targets.push_back(static_cast<int>(i) + 1);
    }
    // A drag that began in the home area and ends there asks for no move home.
    if (inHome(release) && !inHome(start)) targets.push_back(0);
    return targets;
}

engine::Node* iconOf(const engine::Node& icons, std::string_view id) {
    for (const auto& child : icons.getChildren())
        if (child->getName() == id) return child.get();
    return nullptr;
}

int pageCount(std::size_t count, int perPage) {
    if (perPage <= 0) return 0;
    // Rounds up: 9 entries at 4 a page give (9 + 3) / 4 = 3 pages.
    return static_cast<int>((count + static_cast<std::size_t>(perPage) - 1) / static_cast<std::size_t>(perPage));
}

bool hasNextPage(int page, std::size_t count, int perPage) {
    // A negative page is refused before the casts to unsigned. With 9 entries at 4 a page, page 1
    // has a successor (8 < 9) and page 2 has none (12 < 9 fails).
    return page >= 0 && static_cast<std::size_t>(page + 1) * static_cast<std::size_t>(perPage) < count;
}

float barPercent(int value, int full) {
    if (full <= 0) return 0;
    // 50 of 200 gives 24.975. The clamp holds a negative value at 0 and one well above full at
    // 100.
    return std::clamp(static_cast<float>(value) * 99.9f / static_cast<float>(full), 0.0f, 100.0f);
}

}  // namespace rpg::heroes
