#pragma once

// The two-column grid of the growth screens: eight cells a page, each a framed icon with a name and the line that
// says who holds the thing, and the frame that marks the chosen cell.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace rpg {

/// The geometry of the grid: two columns of four rows, filled left to right, top to bottom.
struct BagGridShape {
    static constexpr int kCells = 8;
    static constexpr float kCellWidth = 288;
    static constexpr float kCellHeight = 96;

    /// The lower-left corner of cell `slot` (0 to 7): x 24 or 312, y 436, 346, 256 or 166.
    static engine::Point cellAt(int slot);
    /// The cell of `count` shown ones that a touch hits, strictly inside its 288 x 96 area. Rows are 90 apart, so
    /// the hit areas of two rows overlap by 6 points; there the lower row wins.
    static std::optional<int> hit(engine::Point touch, int count);
};

/// What one cell shows.
struct BagCell {
    /// A file under the resource root, found through the session.
    std::string icon;
    std::string name;
    engine::Color3 nameColour = engine::kBlack;
    /// Who holds it: "held by" and a name, or "free".
    std::string holder;
};

/// The text of a cell's holder line: text 40056 and the name when the hero id is above 0, else text 40057.
std::string holderLine(const std::string& heroId, const std::string& heroName);

class BagGrid : public engine::Node {
public:
    static engine::Ref<BagGrid> create();
    bool init();

    /// Removes every cell; the frame stays where it is.
    void clear();
    /// Draws the cell at `slot` of the page.
    void addCell(int slot, const BagCell& cell);
    int cellCount() const { return count_; }

    /// Puts the frame on a cell, or out of sight.
    void frameOn(int slot);
    void frameOff();
    engine::Sprite* frame() const { return frame_; }
    engine::Node* cells() const { return cells_; }

private:
    engine::Node* cells_ = nullptr;
    engine::Sprite* frame_ = nullptr;
    int count_ = 0;
};

}  // namespace rpg
