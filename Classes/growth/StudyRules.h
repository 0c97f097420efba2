#pragma once

// The cultivation screen's arithmetic, apart from any scene: what each length of cultivation yields, what a
// speed-up costs, and where the seated cultivators of a page stand.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"

namespace rpg::study {

/// The four lengths of a cultivation, kinds 1 to 4.
inline constexpr int kKinds = 4;
inline constexpr std::array<int, kKinds> kHours{1, 4, 8, 24};

/// The hours of a kind 1 to 4; any other kind counts as the longest, as the server's answers take it.
int hoursOf(int kind);

struct Gains {
    std::int64_t exp = 0;
    std::int64_t silver = 0;
};

/// What `hours` of cultivation yield at a level: (100 L + 500) and (300 L + 4000), each grown by the hours raised
/// to the power 0.6 and truncated.
Gains gainsOf(int level, int hours);

/// The gold a speed-up costs after `bought` of them: (b / 5) × (b / 15 + 5) + 5, in whole divisions.
int speedUpPrice(int bought);

/// A counter of ten uses: 10 − used, then "/10"; not held within 0 to 10.
std::string usesLeft(int used);

/// The kind label of a seated cultivator: "1h" to "24h" for "1" to "4", empty for anything else.
std::string kindLabel(std::string_view type);

/// A page seats eight, on ten places; the whole page shifts by an offset of 0 to 2 places.
inline constexpr int kPerPage = 8;
inline constexpr int kMaxShift = 2;
inline constexpr std::array<engine::Point, kPerPage + kMaxShift> kSeats{{
    {30, 438},
    {182, 362},
    {30, 306},
    {269, 269},
    {131, 186},
    {26, 72},
    {411, 254},
    {579, 244},
    {342, 153},
    {528, 141},
}};

}  // namespace rpg::study
