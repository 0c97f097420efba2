#pragma once

// Layers by id: the recharge and gift offers that lie over the town's display rather than being pushed as screens.
// Like the screens, they are made through this call so that the town needs no folder above it.

#include "engine/scene/Scene.h"

namespace rpg {

enum class OverlayId {
    Charge,       // the gold packages
    FirstCharge,  // the first-recharge offer
    HighGift,     // the level-32 gift
};

/// Builds the layer; null, with a log line naming it, when it is not part of the game yet or its set-up fails. Each
/// one swallows touches while it shows, and gives the town map its touches back as it closes.
engine::Ref<engine::Layer> createOverlay(OverlayId id);

}  // namespace rpg
