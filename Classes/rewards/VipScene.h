#pragma once

// The VIP privileges: a table of the ten VIP levels, VIP 0 at the top, each row with the level's privilege lines in
// two columns. It reads nothing of the player and asks the server nothing.

#include <array>
#include <span>

#include "engine/widgets/TableView.h"
#include "ui/PopupScreen.h"

namespace rpg {

class VipScene : public PopupScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kLevels = 10;
    /// The row's container of privilege lines, and its title.
    static constexpr int kLinesTag = 21;
    static constexpr int kTitleTag = 1;

    static engine::Ref<VipScene> create();
    bool init();

    /// The text ids of a level's privilege lines, in reading order: left, right, then the next line down.
    static std::span<const int> privileges(int level);

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    /// Cell i is the row of VIP 9 - i, so that the list reads from VIP 0 at the top.
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    engine::TableView* tableView() const { return tableView_; }

private:
    engine::TableView* tableView_ = nullptr;
};

}  // namespace rpg
