#pragma once

// The sheets that screens and battles hold while they live. Two may hold one sheet at once (the hero screen and a
// profile over it, or a contest screen and the duel it starts), and the frames stay until the last of them lets go.

#include <string>

namespace rpg {

/// Holds the sheet at `path`, loading it unless it is loaded already.
void holdSheet(const std::string& path);

/// Lets go of one hold of the sheet at `path`. The last hold unloads it, unless it was loaded before the first hold
/// by something that holds nothing. True when it was unloaded.
bool releaseSheet(const std::string& path);

/// How many holds the sheet at `path` has.
int sheetHolds(const std::string& path);

}  // namespace rpg
