#pragma once

// The gate challenge: a list face that starts runs, buys points and recruits heroes, and a duel face that plays a
// run's guessing turns. The server says on opening whether a run is under way, and its answers switch the faces.
// The player's social points stand in the top-right corner.

#include "ui/PopupScreen.h"

namespace engine {
class Label;
}

namespace rpg {

class GateFightLayer;
class GateListLayer;

class GatePopupScene final : public PopupScreen {
public:
    /// After a run's last turn the list face returns this many seconds later.
    static constexpr float kBackToList = 1.3f;

    static engine::Ref<GatePopupScene> create();
    bool init();
    /// Asks whether a run is under way.
    void onEnter() override;
    /// Shows the list face.
    void delayCallback();

    GateListLayer* listLayer() const { return listLayer_; }
    GateFightLayer* fightLayer() const { return fightLayer_; }
    engine::Label* socialLabel() const { return socialLabel_; }

protected:
    void requestFailed(const FailedRequest& failure) override;

private:
    void onInfo(JsonReader& answer);
    void onStart(JsonReader& answer);
    void onPlay(JsonReader& answer);
    void onBought(JsonReader& answer, bool showReward);
    void showFaces(bool list, bool fight);
    void refreshSocial();

    GateListLayer* listLayer_ = nullptr;
    GateFightLayer* fightLayer_ = nullptr;
    engine::Label* socialLabel_ = nullptr;
};

}  // namespace rpg
