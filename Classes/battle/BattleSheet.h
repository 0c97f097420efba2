#pragma once

// The battle sheet "ui/pk.plist" held for the life of a battle scene: the arena, the displays, the result panels and
// the fighters' shadows draw from it.

#include <string>

namespace rpg {

/// Loads the sheet when made and unloads it when let go, but only when it was this hold that loaded it: a screen
/// beneath that had the sheet already (the branch map's walking figures use it) keeps every frame of it.
class BattleSheet {
public:
    static constexpr const char* kPath = "ui/pk.plist";

    BattleSheet();
    ~BattleSheet();
    BattleSheet(const BattleSheet&) = delete;
    BattleSheet& operator=(const BattleSheet&) = delete;

    /// Unloads now rather than when the hold goes, and drops the textures nothing uses any more. Once only.
    void release();

private:
    std::string path_;
    bool loadedHere_ = false;
    bool released_ = false;
};

}  // namespace rpg
