#pragma once

// The seven-day gifts of the daily-gifts layer: one gift a day through a run of seven, each claimed on its day.

#include <optional>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
}  // namespace engine

namespace rpg {

class JsonReader;

class GiftSevenDayPage : public engine::Layer {
public:
    static constexpr int kDays = 7;

    /// What the gift-state answer says: the day that can be claimed now (above 7 once the run is over), and whether
    /// it can be claimed.
    struct State {
        std::optional<int> seat;
        std::optional<int> can;
    };
    static State read(const JsonReader& answer);

    static engine::Ref<GiftSevenDayPage> create();
    bool init();

    /// Rebuilds the days' buttons and labels; nothing without a day in the answer.
    void apply(const State& state);
    /// A day was claimed: its button goes and its label shows. True when it was the last day.
    bool claimed(int day);

    void menuLingjiangCallback(engine::Node* sender);

    engine::MenuItem* claimItem() const { return claimItem_; }
    engine::Label* sevenDayLabel() const { return sevenDayLabel_; }
    engine::Node* claimedLayer() const { return claimedLayer_; }

private:
    engine::Menu* sevenDayMenu_ = nullptr;
    engine::Menu* otherDays_ = nullptr;
    engine::Node* claimedLayer_ = nullptr;
    engine::Label* sevenDayLabel_ = nullptr;
    engine::MenuItem* claimItem_ = nullptr;
};

}  // namespace rpg
