/*
 * Finds a feature's screen by its row number's position in an array, so the order of the entries
 * is the mapping itself.
 */
#include "core/FeatureScreens.h"

#include <array>

namespace rpg::features {

namespace {

/// By row, from 801.
constexpr std::array kScreens = {
    ScreenId::Shop,       // 801
    ScreenId::Rank,       // 802
    ScreenId::Master,     // 803
    ScreenId::Branch,     // 804
    ScreenId::Gate,       // 805
    ScreenId::Pavillion,  // 806
    ScreenId::Fuben,      // 807
    ScreenId::Study,      // 808
    ScreenId::Lake,       // 809
    ScreenId::Home,       // 810
    ScreenId::Hotel,      // 811
    ScreenId::Tour,       // 812
    ScreenId::Drive,      // 813
    ScreenId::Tech,       // 814
    ScreenId::Stone,      // 815
    ScreenId::Repair,     // 816
    ScreenId::Skill,      // 817
    ScreenId::Hero,       // 818
};
// 818 - 801 + 1 makes 18 entries. A missing or surplus one stops the build; two swapped ones do
// not.
static_assert(kScreens.size() == kLastRow - kFirstRow + 1);

}  // namespace

std::optional<ScreenId> screenOf(int row) {
    // Checked before the subtraction, so the index stays within 0 to 17; row 805 gives index 4,
    // the gate.
    if (row < kFirstRow || row > kLastRow) return std::nullopt;
    return kScreens[static_cast<std::size_t>(row - kFirstRow)];
}

}  // namespace rpg::features
