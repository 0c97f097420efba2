#pragma once

// The first-recharge offer: what a first payment brings, and a button that leads to the gold packages in its place.

#include "rewards/ChargeLayer.h"

namespace rpg {

class FirstChargeLayer : public ChargeLayer {
public:
    static engine::Ref<FirstChargeLayer> create();
    bool init();

    /// Hands over to the gold packages at the same depth; the town's map stays without touches until they close.
    void menuGoldCallback(engine::Node* sender);
};

}  // namespace rpg
