#pragma once

// The branch quests, pushed over the town: the list of quests with its run pricing while none runs, or the map of the
// running one with a stop button. The screen receives every branch answer, switches between the two faces, feeds
// them, starts the checkpoints' battles, and closes once timed runs are booked.

#include <string>

#include "ui/PopupScreen.h"

namespace engine {
class MenuItem;
}  // namespace engine

namespace rpg {

class BranchMenuLayer;
class BranchPlayLayer;

class BranchPopup final : public PopupScreen {
public:
    static engine::Ref<BranchPopup> create();
    bool init();
    /// Applies the stored quest point again, as after a checkpoint's battle.
    void onEnter() override;

    /// Stops the running quest: the one the list has chosen.
    void menuCutCallback();

    BranchMenuLayer* menuLayer() const { return menuLayer_; }
    BranchPlayLayer* playLayer() const { return playLayer_; }
    engine::MenuItem* stopItem() const { return stopItem_; }
    /// The quest point as the server last named it: "-1" before any answer, "0" while no quest runs.
    const std::string& target() const { return target_; }

private:
    void showList();
    void showMap();
    void onInfo(JsonReader& answer);
    void onBegin(JsonReader& answer);
    void onBeginMore(JsonReader& answer);
    void onPlay(JsonReader& answer);

    BranchMenuLayer* menuLayer_ = nullptr;
    BranchPlayLayer* playLayer_ = nullptr;
    engine::MenuItem* stopItem_ = nullptr;
    std::string target_ = "-1";
    /// The value of the target that `onEnter` last applied.
    int shownTarget_ = -1;
};

}  // namespace rpg
