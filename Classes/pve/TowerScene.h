#pragma once

// The tower, pushed by the home estate: the current stage to attack, the reward boxes of the floors reached and the
// shop of tower skills, all drawn by its layer. The screen receives the tower's answers, hands them to the layer and
// starts the battles; each time a battle is popped it asks for the tower again.

#include <string>

#include "ui/PopupScreen.h"

namespace rpg {

class TowerLayer;

class TowerScene final : public PopupScreen {
public:
    static engine::Ref<TowerScene> create();
    bool init();
    void onEnter() override;

    TowerLayer* layer() const { return towerLayer_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;
    void requestFailed(const FailedRequest& failure) override;

private:
    void onAttack(JsonReader& answer);
    void onBuy(JsonReader& answer);
    void onBox(JsonReader& answer);

    TowerLayer* towerLayer_ = nullptr;
    /// The body of the request whose answer is being handled.
    std::string answering_;
};

}  // namespace rpg
