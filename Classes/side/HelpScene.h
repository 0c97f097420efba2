#pragma once

// The help screen, pushed over the town: where each resource is earned. Four tabs, one a resource (silver, martial
// soul, experience, items), list the features that yield it with their stars and a button that goes to each; a side
// panel shows what waits to be collected today (daily gifts, the arena's rank gift, the boat's trips, the pavilion)
// with a shortcut to each.

#include <array>

#include "ui/PopupScreen.h"
#include "ui/TabGroup.h"

namespace engine {
class Label;
class Layer;
}  // namespace engine

namespace rpg {

class HelpScene final : public PopupScreen {
public:
    /// The tabs by their tags; a tag picks the parameter column of its stars, "param_5" to "param_8".
    enum Tab { kSilverTab = 5, kWuhunTab = 6, kExpTab = 7, kMatterTab = 8 };
    /// The side panel's counters, in the order they stand.
    enum Counter { kDaily, kRank, kBoat, kGirl };
    /// The last feature row that the tabs list.
    static constexpr int kLastRow = 816;

    static engine::Ref<HelpScene> create();
    bool init();
    void onEnter() override;

    /// Lists the features that yield the tab's resource.
    void menuSelectCallback(int tab);
    /// A feature's button: the help screen gives its place to the feature's screen. A screen that cannot be made
    /// leaves the help screen as it is.
    void menuEnterCallback(int row);

    engine::MenuItem* tab(Tab which) const { return tabs_[which - kSilverTab]; }
    engine::Layer* rowsLayer() const { return rowsLayer_; }
    engine::MenuItem* button(Counter which) const { return buttons_[which]; }
    engine::Label* label(Counter which) const { return labels_[which]; }

private:
    void onHelper(JsonReader& answer);

    std::array<engine::MenuItem*, 4> tabs_{};
    TabGroup tabGroup_;
    std::array<engine::MenuItem*, 4> buttons_{};
    std::array<engine::Label*, 4> labels_{};
    engine::Layer* rowsLayer_ = nullptr;
};

}  // namespace rpg
