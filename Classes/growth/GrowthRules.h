#pragma once

// The arithmetic of the growth screens, apart from any scene: progress shown as a percentage, and whether a press
// completes a level.

#include <string_view>

namespace rpg {

/// A skill's progress runs to this in each level.
inline constexpr int kSkillLevelProcess = 10000;

/// The percentage that a skill's progress shows: the progress divided by 100, held within 0 to 100.
int skillPercent(std::string_view process);

/// The percentage that a book's experience shows toward its level's need: 0 for a need of 0 or less, else held within
/// 0 to 100.
float bookPercent(double exp, double needExp);

/// Whether the press that adds `addProcess` to a skill at `process` completes its level, as the screen predicts it
/// before the server answers. When the press does not divide a level evenly, the level completes from the last whole
/// multiple of it; otherwise from one press short of the end. A step below 1 never completes a level.
bool completesLevel(double addProcess, int process);

}  // namespace rpg
