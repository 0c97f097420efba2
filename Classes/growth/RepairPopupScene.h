#pragma once

// The equipment refine screen: the player's weapons, armour and helmets, worn and in the bag, and one button that
// spends silver to refine the chosen one toward its next stage, with fireworks when a stage is completed.

#include <string>

#include "ui/PopupScreen.h"

namespace rpg {

class RepairLayer;

class RepairPopupScene final : public PopupScreen {
public:
    static engine::Ref<RepairPopupScene> create();
    bool init();
    void onEnter() override;

    /// The exit button: it waits out a tutorial step, but asks for the list again while nothing has loaded.
    void menuExitCallback();

    RepairLayer* layer() const { return layer_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;

private:
    void askList();
    void onRepairInfo(JsonReader& answer);
    void onRepairMatter(JsonReader& answer);

    RepairLayer* layer_ = nullptr;
    /// The body of the request whose answer is being handled.
    std::string answering_;
};

}  // namespace rpg
