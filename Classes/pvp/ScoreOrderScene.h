#pragma once

// The arena's score board: its best players by score, three to a row, at most 99, each with portrait, name,
// level, score, combat power and place. Read-only.

#include <string>
#include <vector>

#include "engine/widgets/TableView.h"
#include "ui/PopupScreen.h"

namespace rpg {

/// One entry of the board.
struct rankNpc {
    std::string id;
    std::string iconId;
    std::string name;
    std::string level;
    std::string score;
    std::string zhanli;
};

/// Whether `a` comes before `b`: the higher score, compared as a number.
bool rankLevels_cmp(const rankNpc& a, const rankNpc& b);

class ScoreOrderScene final : public PopupScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    /// The board keeps this many entries.
    static constexpr std::size_t kMostShown = 99;

    static engine::Ref<ScoreOrderScene> create();
    bool init();
    void onEnter() override;

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    const std::vector<rankNpc>& orders() const { return orders_; }
    engine::TableView* tableView() const { return tableView_; }

protected:
    void willClose() override;

private:
    void onOrders(JsonReader& answer);
    /// The portrait of slot `k` of a row with its back and frame; false when the portrait or its frame is missing.
    static bool fillSlot(engine::Node& content, int k, const rankNpc& entry);

    engine::TableView* tableView_ = nullptr;
    std::vector<rankNpc> orders_;
};

}  // namespace rpg
