#pragma once

// The scene that a battle opening leads into. The battle folder derives its duel scene from it, so that the dialogs
// can start a battle without knowing how one is played.

#include "engine/scene/Scene.h"

namespace rpg {

/// Carries the one tag by which a running battle is recognised: a second battle is never pushed over a first.
class BattleScene : public engine::Scene {
public:
    /// Only battle scenes carry it.
    static constexpr int kTag = 7301;

    BattleScene() { setTag(kTag); }

    /// Whether the scene on top of the stack is a battle.
    static bool isRunning();
};

}  // namespace rpg
