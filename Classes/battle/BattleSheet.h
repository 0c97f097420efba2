#pragma once

// The battle sheet "ui/pk.plist" held for the life of a battle scene: the arena, the displays, the result panels and
// the fighters' shadows draw from it. The fighters' own sheets, loaded for the battle, go with it.

#include <string>
#include <vector>

namespace rpg {

/// Holds the sheet while the battle lives; the last hold of it unloads it, unless it was loaded before the first (the
/// branch map's walking figures use it), and the last battle alive lets go of its fighters' sheets.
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
    /// Lets go of the animation files whose sheets the battles loaded: a fighter's model is some 8 MB of pixels.
    void releaseAnimationsLoadedSince(const std::vector<std::string>& sheetsBefore) const;

    std::string path_;
    bool released_ = false;
};

}  // namespace rpg
