#pragma once

// The town's board of announcements: the activity notices of the login answer in a scrolling list, with a title and
// a close button. The town map takes no touches while it shows.

#include "engine/scene/Scene.h"
#include "engine/widgets/TableView.h"

namespace rpg {

/// Made once with the town's display and kept, hidden or shown. The first notice stands at the top.
class SysMsgLayer final : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    /// Where the town's display places the board.
    static constexpr engine::Point kPlace{225, 80};

    static engine::Ref<SysMsgLayer> create();

    bool init();

    /// Shows the notices again from the top.
    void reloadData();
    /// The close button: the board hides and the town map takes touches again.
    void menucallback();

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    engine::TableView* getTable() const { return table_; }

private:
    engine::TableView* table_ = nullptr;
};

}  // namespace rpg
