#pragma once

// The leaderboards: the best players by level, by combat power and by story progress, three boards of at most 99
// behind three tabs, read from one answer; the level board opens a player's profile.

#include <array>
#include <string>
#include <vector>

#include "engine/widgets/TableView.h"
#include "ui/PopupScreen.h"

namespace engine {
class Sprite;
}  // namespace engine

namespace rpg {

struct levelNpc {
    std::string uid, iconId, name, level;
};
struct powerNpc {
    std::string uid, name, iconId, zhanli, level;
};
struct storyNpc {
    std::string uid, name, iconId, level, targetName;
};

/// Higher level first, then higher combat power first, each read as a number.
bool levels_cmp(const levelNpc& a, const levelNpc& b);
bool zhanli_cmp(const powerNpc& a, const powerNpc& b);

class OrderScene final : public PopupScreen, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    /// The boards, by the number their tab gives them.
    enum Kind { kLevel = 21, kPower = 22, kStory = 23 };
    static constexpr std::size_t kMostShown = 99;

    static engine::Ref<OrderScene> create();
    bool init();
    void onEnter() override;

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    /// A tab, by its tag 1 to 3.
    void menuTabCallback(int tag);
    /// Opens the profile of a player on the level board.
    void menuLookCallback(const std::string& uid);

    int kind() const { return kind_; }
    engine::TableView* table(Kind kind) const { return tables_[static_cast<std::size_t>(kind - kLevel)]; }
    engine::MenuItem* tab(Kind kind) const { return tabs_[static_cast<std::size_t>(kind - kLevel)]; }
    engine::Sprite* spinner() const { return spinner_; }
    const std::vector<levelNpc>& levels() const { return levels_; }
    const std::vector<powerNpc>& powers() const { return powers_; }
    const std::vector<storyNpc>& storys() const { return storys_; }

protected:
    void requestFailed(const FailedRequest& failure) override;
    void willClose() override;

private:
    void onOrders(JsonReader& answer);
    /// The board that a table shows.
    Kind kindOf(const engine::TableView* table) const;
    std::size_t sizeOf(Kind kind) const;
    void fillSlot(engine::TableViewCell& cell, engine::Node& content, Kind kind, int slot, std::size_t record,
                  bool refill, bool& stop);

    std::array<engine::TableView*, 3> tables_{};
    std::array<engine::MenuItem*, 3> tabs_{};
    engine::Sprite* spinner_ = nullptr;
    std::vector<levelNpc> levels_;
    std::vector<powerNpc> powers_;
    std::vector<storyNpc> storys_;
    int kind_ = kLevel;
    bool requested_ = false;
};

}  // namespace rpg
