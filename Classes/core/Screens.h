#pragma once

// Screens by id. Any folder opens any screen through these calls, so that no folder includes the one above it.

#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace rpg {

enum class ScreenId {
    // Start
    Open,
    // Town and home
    Town,
    World,
    Home,
    Hall,
    // Battle
    Fight,
    FubenFight,
    // Dialogs and chat
    Chat,
    FriendsList,
    // PvE
    Fuben,
    Branch,
    Gate,
    Tower,
    // Heroes
    Hero,
    Zhanli,
    Package,
    OtherInfo,
    // Growth
    Skill,
    Stone,
    Repair,
    Master,
    Study,
    Tech,
    // PvP
    Rank,
    Order,
    ScoreOrder,
    PresentMonarch,
    Dizhurandom,
    Huashan,
    // Rewards
    Activities,
    Gift,
    Shop,
    Vip,
    Lottery,
    // Side
    Tour,
    Pavillion,
    Drive,
    Escort,
    Hotel,
    Lake,
    ShakePhone,
    Help,
    Bug,
};

/// Installs what the folders above give the session, such as the dialogs that show its messages. The delegate calls
/// it once as the game launches.
void installServices();

/// A readable name, for the log.
std::string_view screenName(ScreenId id);

/// Builds the screen; `argument` is what the screen needs to know before it shows (the player id of a profile).
/// Null, with a log line naming the screen, when it is not built or its set-up fails.
engine::Ref<engine::Scene> createScreen(ScreenId id, std::string_view argument = {});

/// Builds the screen and pushes it over the running one. Whether it was pushed; nothing is pushed on failure.
bool pushScreen(ScreenId id, std::string_view argument = {});

/// Builds the screen and puts it in place of the running one. Whether it was shown; on failure the old one stays.
bool replaceScreen(ScreenId id, std::string_view argument = {});

}  // namespace rpg
