#pragma once

// The combat-power overview, pushed over the town: the player's combat power split into its four sources (the heroes
// of the line-up, what they wear, their skills and the mount), each rated from 0 to 100 against the targets of the
// player's level, with a tab of details for each and, under every tab, advice rows that lead to the screens where
// that source grows. Everything is computed here from one answer of the hero service; nothing is sent on closing.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/widgets/TableView.h"
#include "ui/PopupScreen.h"
#include "ui/TabGroup.h"

namespace engine {
class Label;
class Layer;
}  // namespace engine

namespace rpg {

class HeroRoster;
class VMatter;

class ZhanliPopupScene final : public PopupScreen,
                               public engine::TableViewDataSource,
                               public engine::TableViewDelegate {
public:
    /// The tabs by their tags.
    enum Tab { kHeroTab = 1, kMatterTab = 2, kSkillTab = 3, kCarTab = 4 };
    /// The five ratings, in the order they stand.
    enum Rating { kTotalRating, kHeroRating, kMatterRating, kSkillRating, kCarRating };

    static engine::Ref<ZhanliPopupScene> create();
    bool init();
    void onEnter() override;

    /// Shows the tab's details and lists its advice rows.
    void menuChooseCallback(int tab);
    /// An advice row's button: the overview gives its place to the row's screen. A screen that cannot be made
    /// leaves the overview as it is.
    void menuEnterCallback(int row);

    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::Ref<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, unsigned idx) override;

    // What the overview shows, for its tests.
    engine::MenuItem* tab(Tab which) const { return tabs_[which - 1]; }
    engine::Layer* panel(Tab which) const { return panels_[which - 1]; }
    engine::Layer* advicePanel() const { return advicePanel_; }
    engine::TableView* matterTable() const { return table_; }
    /// The rating's label; null before the first answer.
    engine::Label* rating(Rating which) const { return ratings_[which]; }
    /// The counted equipment, in answer order.
    const std::vector<VMatter*>& matters() const { return matters_; }
    std::int64_t heroPower() const { return heroPower_; }
    std::int64_t matterPower() const { return matterPower_; }
    std::int64_t skillPower() const { return skillPower_; }
    std::int64_t carPower() const { return carPower_; }

private:
    void buildMountPanel();
    void onHeroInfo(JsonReader& answer);
    void showHeroes(const std::vector<VUser*>& lineUp);
    void showMatters(const std::vector<VUser*>& lineUp);
    void showSkills(const std::vector<VUser*>& lineUp);
    void showRatings();
    void showLostHint();
    /// The total line of a panel, replacing the last one.
    void setTotal(Tab which, int caption, std::int64_t power);

    std::array<engine::MenuItem*, 4> tabs_{};
    TabGroup tabGroup_;
    std::array<engine::Layer*, 4> panels_{};
    engine::Layer* advicePanel_ = nullptr;
    /// What each answer draws; the next answer replaces it.
    std::array<engine::Node*, 4> answerNodes_{};
    engine::Node* answerOnScene_ = nullptr;
    std::array<engine::Label*, 5> ratings_{};
    engine::TableView* table_ = nullptr;

    std::unique_ptr<HeroRoster> roster_;
    std::vector<VMatter*> matters_;
    std::int64_t heroPower_ = 0;
    std::int64_t matterPower_ = 0;
    std::int64_t skillPower_ = 0;
    std::int64_t carPower_ = 0;
    int needGrade_ = 0;
    int needDuan_ = 0;
};

}  // namespace rpg
