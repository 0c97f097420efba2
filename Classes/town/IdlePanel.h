#pragma once

// One of the display's two idle-run panels, the branch quest's or the training's: a title, a countdown or state line
// and the one button that the run's state calls for (go, hurry or collect).

#include <functional>

#include "engine/scene/Scene.h"

namespace engine {
class Label;
class MenuItem;
}  // namespace engine

namespace rpg {

/// Lives in the display's main container. Main thread only.
class IdlePanel final : public engine::Layer {
public:
    /// What tells the two panels apart; the items carry tags `firstTag` (go), +1 (hurry) and +2 (collect).
    struct Look {
        const char* title;
        engine::Point titlePlace;
        engine::Point place;
        int firstTag;
    };
    static constexpr Look kBranch{"title_zhixian.png", {5, 10}, {0, 420}, 1};
    static constexpr Look kStudy{"title_xiulian.png", {2, 10}, {0, 365}, 4};

    /// Tags relative to `Look::firstTag`.
    static constexpr int kGo = 0;
    static constexpr int kHurry = 1;
    static constexpr int kCollect = 2;

    /// `onItem` gets the pressed item, whose tag says which.
    static engine::Ref<IdlePanel> create(const Look& look, const std::function<void(engine::Node*)>& onItem);
    bool init(const Look& look, const std::function<void(engine::Node*)>& onItem);

    /// Seconds left of the run, 0 when it is done, below 0 when none runs; shows the state that goes with it.
    void setSeconds(int seconds);
    int getSeconds() const { return seconds_; }

    engine::Label* getLabel() const { return label_; }
    /// The item of `kGo`, `kHurry` or `kCollect`.
    engine::MenuItem* getItem(int which) const { return items_[which]; }

private:
    engine::Label* label_ = nullptr;
    engine::MenuItem* items_[3] = {};
    int seconds_ = 0;
};

}  // namespace rpg
