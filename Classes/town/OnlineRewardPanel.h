#pragma once

// The online reward's panel over the town: what the next reward holds, the time left until it can be taken, and a
// close button that turns into the collect button once it can.

#include <functional>
#include <string_view>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class MenuItem;
}  // namespace engine

namespace rpg {

/// Made hidden by the display when an online reward is pending at login. Main thread only.
class OnlineRewardPanel final : public engine::Layer {
public:
    static constexpr engine::Point kPlace{260, 120};
    static constexpr int kCloseTag = 100;
    static constexpr int kCollectTag = 101;
    /// The reward's icons stand under this tag; the town scene replaces them when the next reward is known.
    static constexpr int kRewardTag = 110;
    static constexpr engine::Point kRewardPlace{50, 130};

    /// `rewardRow` is the parameter-table row whose "param_3" names the reward set; an unknown one shows no icons.
    /// `onItem` gets the pressed item, whose tag says which.
    static engine::Ref<OnlineRewardPanel> create(std::string_view rewardRow,
                                                 const std::function<void(engine::Node*)>& onItem);
    bool init(std::string_view rewardRow, const std::function<void(engine::Node*)>& onItem);

    /// The collect button instead of the close button, or back.
    void showCollect(bool collectable);
    void setCountdown(std::string_view text);

    engine::MenuItem* getCloseItem() const { return close_; }
    engine::MenuItem* getCollectItem() const { return collect_; }
    engine::Label* getCountdown() const { return countdown_; }

private:
    engine::MenuItem* close_ = nullptr;
    engine::MenuItem* collect_ = nullptr;
    engine::Label* countdown_ = nullptr;
};

}  // namespace rpg
