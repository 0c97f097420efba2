#pragma once

// The arithmetic of the lake's map that needs no scene: the endless plane repeats one grid of cells read from the
// location file, its blocks of that grid are numbered along anti-diagonals, and each home cell of a block is a plot
// whose id is a player's id.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Geometry.h"

namespace rpg::lake {

/// The grid is this many cells a side, and the view shows `kView` a side around its centre.
inline constexpr int kGrid = 20;
inline constexpr int kCells = kGrid * kGrid;
inline constexpr int kView = 14;
/// The cell type of a home plot; types below it are terrain, types above it are drawn as type 1 and are no plot.
inline constexpr int kPlotType = 14;
/// Plots a block holds: home numbers 0 to 99.
inline constexpr int kPlotsPerBlock = 100;
/// What a cell the location file lacks shows: plain terrain.
inline constexpr std::string_view kPlainCell = "1|0";
/// A tile's step: half its width along a row, and its height per row plus column.
inline constexpr int kTileStep = 160;
inline constexpr int kTileRise = 80;
/// Where the map layer rests while no drag is left over.
inline constexpr engine::Point kRest{512, 288};

/// The cells of a location file: fields split at "," alone, the first skipped, then `kCells` of them in rows;
/// cells the file lacks are plain terrain.
std::vector<std::string> parseLocation(std::string_view text);

/// A cell's type and number: "type|number", a missing part reading 0.
struct Cell {
    int type = 0;
    int number = 0;
};
Cell splitCell(std::string_view cell);

/// The picture of a cell of that type: "lake_p<type>.png" for terrain, else the type-1 picture.
std::string groundFrame(int type);

/// The grid cell that the global cell (row, col) shows, the remainders taken from 0 to 19.
const std::string& cellAt(const std::vector<std::string>& cells, std::int64_t row, std::int64_t col);

/// The number of block (br, bc): d (d + 1) / 2 + bc with d = br + bc.
std::int64_t blockNumber(std::int64_t blockRow, std::int64_t blockCol);

/// The plot id of a home cell of number `number` at global cell (row, col); nothing at a negative row or column.
std::optional<std::int64_t> plotId(std::int64_t row, std::int64_t col, int number);

/// The global cell of the home plot of player `uid`.
struct Place {
    std::int64_t row = 0;
    std::int64_t col = 0;
    bool operator==(const Place&) const = default;
};
Place homeOf(const std::vector<std::string>& cells, std::int64_t uid);

/// Where tile (i, j) of the view stands in the map layer, i the row and j the column from its top corner.
engine::Point tilePosition(int i, int j);

/// Where a drag that ended leaves the map: the new centre cell and the layer's new resting place. Whole cells move
/// the centre; the part of a cell left over stays as the layer's offset from its rest.
struct DragEnd {
    Place centre;
    engine::Point layer;
};
DragEnd endDrag(Place centre, engine::Point layer, engine::Point start, engine::Point end);

/// What the server tells of a plot's owner: "uid|level|name|avatar row"; missing fields are empty, the last of
/// any further fields is the avatar row.
struct Owner {
    std::int64_t uid = 0;
    std::string level;
    std::string name;
    std::string avatarRow;
};
Owner parseOwner(std::string_view info);

/// The avatar id that a picture is drawn for: ids of 40000 or less, or none, give the default one.
std::string avatarId(std::string_view iconId);

}  // namespace rpg::lake
