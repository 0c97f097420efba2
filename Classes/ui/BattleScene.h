#pragma once

// The scene that a battle opening leads into. The battle folder derives its duel scene from it, so that the dialogs
// can start a battle without knowing how one is played.

#include "core/Screen.h"

namespace rpg {

/// Carries the one tag by which a running battle is recognised: a second battle is never pushed over a first. As a
/// screen it gives every answer that arrives during a battle its first look (messages, rewards, the waiting flag)
/// and handles no type of its own.
class BattleScene : public Screen {
public:
    /// Only battle scenes carry it.
    static constexpr int kTag = 7301;

    BattleScene() { setTag(kTag); }

    /// Whether the scene on top of the stack is a battle.
    static bool isRunning();
};

}  // namespace rpg
