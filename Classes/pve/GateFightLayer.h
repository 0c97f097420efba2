#pragma once

// The duel face of the gate: the player's hand and the gate's flicker through the three signs; a sign button sends
// the turn, and the server's result stops both hands on signs that agree with it under a picture of the outcome.
// The server never learns the sign: it only draws the hands.

#include "engine/scene/Scene.h"

namespace rpg {

class GateFightClip;

class GateFightLayer final : public engine::Layer {
public:
    /// The result picture waits, rises and fades; then the hands flicker again and the buttons return.
    static constexpr float kResultWait = 1.0f;
    static constexpr float kResultRise = 0.5f;
    static constexpr float kResultFade = 0.3f;

    static engine::Ref<GateFightLayer> create();
    bool init();

    void menuOneCallback() { choose(1); }
    void menuTwoCallback() { choose(2); }
    void menuSanCallback() { choose(3); }
    /// The server's "win" for the turn: stops both hands and shows the outcome. Nothing while no sign is pressed.
    void setResults(int result);
    /// The end of the result's animation.
    void finishCallback(engine::Node* image);
    /// A turn that came to nothing: the buttons return, so that the player can try again.
    void turnFailed();

    int choice() const { return choice_; }
    GateFightClip* ownClip() const { return ownClip_; }
    GateFightClip* rivalClip() const { return rivalClip_; }
    engine::Node* buttonLayer() const { return buttonLayer_; }
    engine::Node* resultLayer() const { return resultLayer_; }

private:
    void choose(int sign);

    GateFightClip* ownClip_ = nullptr;
    GateFightClip* rivalClip_ = nullptr;
    int choice_ = 0;
    engine::Node* buttonLayer_ = nullptr;
    engine::Node* resultLayer_ = nullptr;
};

}  // namespace rpg
