#pragma once

// The VIP daily gift of the gift pop-up: the nine VIP levels with their gifts, and a claim button, once a day, in the
// row of the player's own level.

#include <optional>

#include "engine/widgets/TableView.h"

namespace rpg {

class JsonReader;

/// The param row that names VIP level `vip`'s daily gift in its column "param_10".
int vipGiftRow(int vip);

class GiftVipLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kLevels = 9;

    static engine::Ref<GiftVipLayer> create();
    bool init();

    /// The gift-state and claim answers: "flag", not 0 once today's gift is taken.
    static std::optional<int> readFlag(const JsonReader& answer);
    void apply(std::optional<int> flag);
    bool initData(const JsonReader& answer);
    bool receiveinitData(const JsonReader& answer) { return initData(answer); }

    void menuLingjiangCallback(engine::Node* sender);

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    bool received() const { return received_ != 0; }
    engine::TableView* tableView() const { return tableView_; }

private:
    int received_ = 0;
    engine::TableView* tableView_ = nullptr;
};

}  // namespace rpg
