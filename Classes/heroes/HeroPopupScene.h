#pragma once

// The hero screen, pushed over the town: it asks for the player's heroes, skills and equipment, and hands the answer
// to its working layer, which it replaces for every new answer. The layer's own requests come back here too, and
// go to the layer with the hero that each request named.

#include <string>

#include "ui/PopupScreen.h"

namespace rpg {

class SettingLayer;

class HeroPopupScene final : public PopupScreen {
public:
    /// The tutorial step at which the exit button leaves the screen.
    static constexpr int kExitStep = 700026;

    static engine::Ref<HeroPopupScene> create();
    bool init();
    void onEnter() override;

    /// The exit button: passes the tutorial's gate, then closes (the town hears of the combat power). Held by the
    /// tutorial before the heroes came, it asks for them again.
    void menuExitCallback();

    /// The layer of the latest info answer; null before one came.
    SettingLayer* layer() const { return layer_; }

protected:
    void responseArrived(const engine::HttpResponse& response) override;
    void requestFailed(const FailedRequest& failure) override;

private:
    void onHeroInfo(JsonReader& answer);
    void onStar(JsonReader& answer);
    void onPositions(JsonReader& answer);
    void onExp(JsonReader& answer);
    void onRemove(JsonReader& answer);
    /// The hero that the request in hand named, or "".
    std::string answeredHero() const;

    SettingLayer* layer_ = nullptr;
    /// The body of the request whose answer is being handled.
    std::string answering_;
};

}  // namespace rpg
