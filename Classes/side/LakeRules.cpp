/*
 * Turns location text, cell coordinates, player ids and drags into one another, with no state kept
 * between calls. parseLocation builds the grid that cellAt repeats over the plane; plotId and
 * homeOf are inverses, one going from a home cell to a player's id and the other back, so a change
 * to the block numbering must be made in both. endDrag and tilePosition share the same tile step,
 * which keeps a moved centre in line with the drawn tiles.
 */
#include "side/LakeRules.h"

#include <cmath>

#include "core/Saturating.h"
#include "engine/base/Strings.h"

namespace rpg::lake {

namespace {

/// Every field between separators, empty ones too.
std::vector<std::string_view> fields(std::string_view text, char separator) {
    // "a,,b" gives "a", "" and "b", and an empty text gives one empty field, so callers may read
    // the first field without a check.
    std::vector<std::string_view> out;
    for (;;) {
        const auto at = text.find(separator);
        out.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return out;
        text.remove_prefix(at + 1);
    }
}

// The % of a negative value is negative or 0 in C++: -1 gives 19 and -20 gives 0, so the plane
// repeats unbroken below zero.
std::int64_t wrap(std::int64_t value) {
    const std::int64_t rest = value % kGrid;
    return rest < 0 ? rest + kGrid : rest;
}

std::int64_t triangle(std::int64_t d) {
    return d * (d + 1) / 2;
}

}  // namespace

std::vector<std::string> parseLocation(std::string_view text) {
    std::vector<std::string> cells;
    cells.reserve(kCells);
    const auto all = fields(text, ',');
    // Starts at 1 to skip the first field; fields past the 400th cell are dropped.
    for (std::size_t k = 1; k < all.size() && cells.size() < kCells; ++k) cells.emplace_back(all[k]);
    while (cells.size() < kCells) cells.emplace_back(kPlainCell);
    return cells;
}

Cell splitCell(std::string_view cell) {
    const auto parts = fields(cell, '|');
    Cell out;
    out.type = engine::toInt(parts[0]);
    if (parts.size() > 1) out.number = engine::toInt(parts[1]);
    return out;
}

std::string groundFrame(int type) {
    return "lake_p" + std::to_string(type >= 0 && type < kPlotType ? type : 1) + ".png";
}

const std::string& cellAt(const std::vector<std::string>& cells, std::int64_t row, std::int64_t col) {
    // Needs the full 400 cells that parseLocation returns. Global cell (-1, 21) wraps to (19, 1)
    // and reads index 381.
    return cells[static_cast<std::size_t>(wrap(row) * kGrid + wrap(col))];
}

std::int64_t blockNumber(std::int64_t blockRow, std::int64_t blockCol) {
    // Block (1, 2) lies on anti-diagonal 3: 6 blocks come before it, so its number is 6 + 2 = 8.
    return triangle(blockRow + blockCol) + blockCol;
}

std::optional<std::int64_t> plotId(std::int64_t row, std::int64_t col, int number) {
    // Division rounds towards zero, so without this row -5 would fall into block row 0 and share
    // its ids.
    if (row < 0 || col < 0) return std::nullopt;
    // Home number 7 at cell (25, 43) is in block (1, 2), number 8, and gets id 807. The saturating
    // steps hold an id too great for 64 bits at the limit.
    return sat::add64(sat::mul64(kPlotsPerBlock, blockNumber(row / kGrid, col / kGrid)), number);
}

Place homeOf(const std::vector<std::string>& cells, std::int64_t uid) {
    if (uid < 0) uid = 0;
    // Compared as whole text, so a cell must read exactly "14|7" for uid 807. When no cell
    // matches, the place falls back to the block's first cell.
    const std::string wanted = std::to_string(kPlotType) + "|" + std::to_string(uid % kPlotsPerBlock);
    Place inBlock;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        if (cells[k] != wanted) continue;
        inBlock = {static_cast<std::int64_t>(k) / kGrid, static_cast<std::int64_t>(k) % kGrid};
        break;
    }
    const std::int64_t block = uid / kPlotsPerBlock;
    // The first anti-diagonal d whose last block, triangle(d) + d, is at least `block`: found from the root of
    // d (d + 3) / 2 = block, then stepped to the exact one, so that the greatest id takes no more than a few steps.
    auto d = static_cast<std::int64_t>((std::sqrt(9.0 + 8.0 * static_cast<double>(block)) - 3.0) / 2.0);
    while (d > 0 && triangle(d - 1) + d - 1 >= block) --d;
    while (triangle(d) + d < block) ++d;
    // For uid 807 the block is 8: the root gives d = 2, the second loop steps it to 3, and 8 - 6
    // leaves block column 2 and block row 1.
    const std::int64_t blockCol = block - triangle(d);
    const std::int64_t blockRow = d - blockCol;
    return {kGrid * blockRow + inBlock.row, kGrid * blockCol + inBlock.col};
}

engine::Point tilePosition(int i, int j) {
    // Tile (0, 0) stands at (-160, 1040); one row on moves 160 right and 80 down, one column on
    // 160 left and 80 down.
    return {static_cast<float>(kTileStep * i - kTileStep * j - kTileStep),
            static_cast<float>(1040 - kTileRise * (i + j))};
}

DragEnd endDrag(Place centre, engine::Point layer, engine::Point start, engine::Point end) {
    // How far the layer now stands left of its rest and above it: the drag plus the offset left by earlier ones.
    const double dx = (start.x - end.x) - layer.x + kRest.x;
    const double dy = (end.y - start.y) + layer.y - kRest.y;
    // a and b are the same shift measured along rows and columns, 160 to a cell. From rest, a drag
    // 400 to the left gives a = 200 and b = -200.
    const double a = dx * 0.5 + dy;
    const double b = dy - dx * 0.5;
    const auto wholeA = static_cast<std::int64_t>(std::trunc(a));
    const auto wholeB = static_cast<std::int64_t>(std::trunc(b));
    DragEnd out;
    // Division and remainder both follow the sign of the value, so whole cells plus rest add up to
    // the full shift. With a = 200 and b = -200 the centre moves a row up in number and a column
    // down, leaving 40 and -40.
    out.centre = {centre.row + wholeA / kTileStep, centre.col + wholeB / kTileStep};
    const std::int64_t rx = wholeA % kTileStep;
    const std::int64_t ry = wholeB % kTileStep;
    // The rest turned back into screen distance: 40 and -40 put the layer at x = 432, 80 left of
    // its rest, which the next drag counts in.
    out.layer = {static_cast<float>(kRest.x - rx + ry),
                 static_cast<float>(static_cast<std::int64_t>((rx + ry) * 0.5) + static_cast<std::int64_t>(kRest.y))};
    return out;
}

Owner parseOwner(std::string_view info) {
    const auto parts = fields(info, '|');
    Owner out;
    out.uid = engine::toInt64(parts[0]);
    if (parts.size() > 1) out.level = parts[1];
    if (parts.size() > 2) out.name = parts[2];
    if (parts.size() > 3) out.avatarRow = parts.back();
    return out;
}

std::string avatarId(std::string_view iconId) {
    // "40000" gives "40001", while "40002" is returned as it came.
    return engine::toInt64(iconId) > 40000 ? std::string(iconId) : std::string("40001");
}

}  // namespace rpg::lake
