#pragma once

// The mount screen: which of the player's mounts the hero rides in town, and their upgrades with wood, silk and
// iron. A new mount shows on the town's hero at once.

#include <string>

#include "ui/PopupScreen.h"

namespace rpg {

class DriveViewLayer;

class DrivePopupScene final : public PopupScreen {
public:
    static engine::Ref<DrivePopupScene> create();
    bool init();
    void onEnter() override;

    DriveViewLayer* view() const { return view_; }

private:
    void menuExitCallback();
    void onCarInfo(JsonReader& answer);
    void onSetCar(JsonReader& answer);
    void onUpgrade(JsonReader& answer);
    void responseArrived(const engine::HttpResponse& response) override;

    DriveViewLayer* view_ = nullptr;
    bool loaded_ = false;
    /// The request that the answer being handled answers.
    std::string answering_;
};

}  // namespace rpg
