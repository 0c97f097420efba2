#pragma once

// The level gift: what the gift for a player above level 31 holds, and a button that claims it. The town takes the
// answer, shows the reward and hides its button for the gift.

#include "rewards/ChargeLayer.h"

namespace rpg {

class SELevelLayer : public ChargeLayer {
public:
    /// The gift may be claimed above this level.
    static constexpr int kLevelAbove = 31;

    static engine::Ref<SELevelLayer> create();
    bool init();

    /// Asks for the gift and closes at once; the answer reaches the town beneath.
    void menuGoldCallback(engine::Node* sender);

    engine::MenuItem* claimButton() const { return claim_; }

private:
    engine::MenuItem* claim_ = nullptr;
};

}  // namespace rpg
