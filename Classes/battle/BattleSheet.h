#pragma once

// The battle sheet "ui/pk.plist" held for the life of a battle scene: the arena, the displays, the result panels and
// the fighters' shadows draw from it. The fighters' own sheets, loaded for the battle, go with it.

#include <string>
#include <vector>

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
    /// Lets go of the animation files whose sheets the battle loaded: a fighter's model is some 8 MB of pixels.
    void releaseAnimationsLoadedSince() const;

    std::string path_;
    std::vector<std::string> sheetsBefore_;
    bool loadedHere_ = false;
    bool released_ = false;
};

}  // namespace rpg
