/*
 * Each function computes its result from its arguments alone and keeps no state. Board rows are
 * numbered from the bottom, as the table counts its cells, while entries run from the top.
 */
#include "pvp/PvpRules.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Strings.h"

namespace rpg::pvp {

int rankGift(int old, int level) {
    constexpr double kLog15 = 0.4054651081081644;
    // The growth per level is kept as the single-precision figure it has always been.
    constexpr double kGrowth = static_cast<double>(1.012f);
    // Rank 100 gives 0 steps, so 15000 before growth; rank 150 gives 1 step, so nothing, and from
    // there on the floor of 1000 applies.
    const double steps = std::log(old * 0.01) / kLog15;
    const double gift = (1.0 - steps) * 15000.0 * std::pow(kGrowth, level);
    const int whole = engine::clampToInt(gift);
    return whole <= 999 ? 1000 : whole;
}

unsigned boardRows(std::size_t entries) {
    return static_cast<unsigned>((entries + kPerRow - 1) / kPerRow);
}

std::size_t boardRowStart(unsigned idx, unsigned rows) {
    // With 3 rows, cell 0 starts at entry 6 and cell 2 at entry 0. The test also keeps the
    // unsigned subtraction from wrapping.
    return idx < rows ? kPerRow * (rows - 1 - idx) : 0;
}

float boardLabelSize(std::size_t bytes) {
    if (bytes <= 15) return 35;
    // 525 is 35 * 15. The division is whole: 20 bytes give 26.
    return static_cast<float>(525 / bytes);
}

std::vector<std::string> placeDigits(int place) {
    if (place < 1 || place > 99) return {};
    if (place < 10) return {"num_pm_" + std::to_string(place) + ".png"};
    return {"num_pm_" + std::to_string(place / 10) + ".png", "num_pm_" + std::to_string(place % 10) + ".png"};
}

engine::Point placePoint(int j, engine::Point by) {
    if (j < 4) return {by.x + 30, by.y + 100.0f * static_cast<float>(j + 1)};
    return {by.x + 690, by.y + 100.0f * static_cast<float>(j) - 300};
}

std::vector<PathBar> winPath(int group, int j, unsigned win) {
    std::vector<PathBar> bars;
    if (win == 0) return bars;
    const bool left = j < 4;
    const int pair = j - j % 2;
    // The upright runs towards the pair's other place: up from an even place, down from an odd
    // one.
    const float d = j % 2 == 1 ? -10 : 15;
    bars.push_back({{75, 5}, placePoint(j, {250, 15}, {-20, 15})});
    bars.push_back({{5, 28}, placePoint(j, {320, d}, {-20, d})});
    if (win >= 2) bars.push_back({{40, 5}, placePoint(pair, {382, 65}, {-128, 65})});
    const bool final = group < 4 ? win == 3 : win > 3;
    if (final) {
        const float e = (j & 2) != 0 ? -5 : 95;
        bars.push_back({{5, 50}, left ? placePoint(pair, {475, e}) : placePoint(pair, {-185, e})});
    }
    return bars;
}

int groupLeader(const std::vector<unsigned>& wins) {
    int leader = 0;
    // Only a strictly greater count takes over, so a tie keeps the earlier place and an empty list
    // gives 0.
    for (std::size_t j = 1; j < wins.size(); ++j)
        if (wins[j] > wins[static_cast<std::size_t>(leader)]) leader = static_cast<int>(j);
    return leader;
}

}  // namespace rpg::pvp
