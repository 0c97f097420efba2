#pragma once

// One hand of the gate's guessing duel: three sign pictures of which one shows, drawn anew every 0.2 s until the
// hand stops on a sign.

#include "engine/scene/Scene.h"

namespace engine {
class Sprite;
}

namespace rpg {

class GateFightClip final : public engine::Layer {
public:
    /// How long a flickering hand shows each sign, in seconds.
    static constexpr float kFlicker = 0.2f;

    static engine::Ref<GateFightClip> create();
    bool init() { return true; }

    /// Makes the player's hand (true) or the gate's, and puts it in its place.
    void setSex(bool own);
    /// Shows the sign of this code: scissors for 1, stone for 2, cloth for anything else.
    void setClip(int sign);
    /// Ends the flicker on this sign.
    void stopClip(int sign);
    /// Shows a random sign and flickers on.
    void run();

    /// The sign shown, 0 before any.
    int shownSign() const { return shown_; }

private:
    engine::Sprite* cloth_ = nullptr;
    engine::Sprite* scissors_ = nullptr;
    engine::Sprite* stone_ = nullptr;
    int shown_ = 0;
};

}  // namespace rpg
