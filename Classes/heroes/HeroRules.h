#pragma once

// Where the hero screen puts each icon and frame, what a released drag asks for, and its page arithmetic: plain
// functions of positions and counts.

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace rpg::heroes {

/// A touch picks an icon less than this far from the icon's centre.
inline constexpr float kPickRadius = 40;
/// A drag is let go onto a frame less than this far from the frame's centre; a drag must move further than this.
inline constexpr float kDropRadius = 64;
inline constexpr int kReservePerPage = 4;
inline constexpr int kBagPerPage = 6;
inline constexpr int kLineUpPlaces = 3;
inline constexpr int kEquipmentSlots = 4;
inline constexpr int kSkillSlots = 3;

/// The frame of line-up place 1 to 3, and a line-up hero's icon and name there.
engine::Point lineUpFrame(int place);
engine::Point lineUpIcon(int place);
engine::Point lineUpName(int place);
/// Entry 0 to 3 of the shown reserve page: its frame and icon, and its name.
engine::Point reserveIcon(int index);
engine::Point reserveFrame(int index);
engine::Point reserveName(int index);
/// Equipment slot 1 to 4 (two columns of two), skill slot 1 to 3 (one row), and bag cell 0 to 5 (two rows of three).
engine::Point equipmentSlot(int slot);
engine::Point skillSlot(int slot);
engine::Point bagCell(int index);

/// The bench strip of the line-up and the bag area of skills and items; their edges belong to neither.
bool inReserveArea(engine::Point at);
bool inBagArea(engine::Point at);

/// What a drag from `start` let go at `release` asks for: the place of each frame (1 for `frames[0]`...) less than
/// `kDropRadius` from the release, in order, then 0 when the release lies in the home area (the bench or the bag)
/// and the drag did not start there. Nothing for a drag of `kDropRadius` or less.
std::vector<int> dropTargets(std::span<const engine::Point> frames, bool (*inHome)(engine::Point), engine::Point start,
                             engine::Point release);

/// The child of `icons` that shows the record of this id (icons carry their record's id as their name), or null.
engine::Node* iconOf(const engine::Node& icons, std::string_view id);

/// How many pages `count` entries fill, `perPage` a page; an empty list has none.
int pageCount(std::size_t count, int perPage);
/// Whether a page follows `page`.
bool hasNextPage(int page, std::size_t count, int perPage);

/// The share of a bar, in per cent, that `value` of `full` fills: just under full at `full`, 0 for a full of 0.
float barPercent(int value, int full);

}  // namespace rpg::heroes
