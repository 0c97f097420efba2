#pragma once

// The configuration tables that the server reads: the same files as the client's, under the resource root's
// "config/" folder.

#include <optional>
#include <string>
#include <vector>

#include "core/ConfigTable.h"

namespace server {

struct Tables {
    rpg::ConfigTable story;   // story steps: "target", "guide", the reward "drop" and the "next" step
    rpg::ConfigTable story2;  // the steps that only players above level 51 reach
    rpg::ConfigTable target;  // story NPCs: "ui", "x", "name", "iconId", and the foes "team" and "level"
    rpg::ConfigTable npc;     // character models: "name", "iconId", "grade", "type", "attack", "defense", "hp", ...
    rpg::ConfigTable level;   // "exp" needed to leave each level
    rpg::ConfigTable param;   // level locks, growth rows, boat limits, hall levels, online rewards
    rpg::ConfigTable drop;    // reward sets: "gold", "silver", "power", "physical", "oriexp", "matter1", ...
    rpg::ConfigTable matter;  // items
    rpg::ConfigTable skill;   // skills: "gas", "weili"
    rpg::ConfigTable scene;   // town areas
    rpg::ConfigTable car;     // mounts
    rpg::ConfigTable stone;   // stones
    rpg::ConfigTable branch;  // branch quests, and the tower with the guards of its floors "npc1" to "npc9"
    rpg::ConfigTable refine;  // refine levels: "duan", "silver" (the next refine's price), the bonuses
    rpg::ConfigTable master;  // masters: the skills they teach "skill1", "skill2", their "need1", "need2", the cap
    rpg::ConfigTable book;    // books by slot and level: "level", "need_exp", "need_wuhun", "need_user_level", "effect"

    /// The three lists of the name file: surnames, male and female given names.
    std::vector<std::string> surnames, maleNames, femaleNames;

    /// A step of either story table.
    rpg::Row storyStep(std::string_view id) const;

    /// Reads the tables under `root` (a folder). Nothing, and one line in `error`, when a table that the server
    /// cannot run without is missing.
    static std::optional<Tables> load(const std::string& root, std::string& error);
};

}  // namespace server
