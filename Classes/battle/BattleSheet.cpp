#include "battle/BattleSheet.h"

#include <algorithm>
#include <filesystem>

#include "core/DataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "ui/AnimatePacker.h"
#include "ui/SheetHolds.h"

namespace rpg {

namespace {

/// The battles alive at once: a duel may be made while another still plays, and the first to end must leave the
/// second its frames and its fighters.
struct LiveBattles {
    int count = 0;
    /// The sheets loaded before the first of them began.
    std::vector<std::string> sheetsBefore;
};

LiveBattles& liveBattles() {
    static LiveBattles live;
    return live;
}

}  // namespace

BattleSheet::BattleSheet() : path_(dataManager().findResPath(kPath)) {
    LiveBattles& live = liveBattles();
    if (live.count++ == 0) live.sheetsBefore = engine::SpriteFrameCache::instance().loadedSheets();
    holdSheet(path_);
}

BattleSheet::~BattleSheet() {
    release();
}

void BattleSheet::release() {
    if (released_) return;
    released_ = true;
    releaseSheet(path_);
    LiveBattles& live = liveBattles();
    if (--live.count == 0) {
        releaseAnimationsLoadedSince(live.sheetsBefore);
        live.sheetsBefore.clear();
    }
    engine::TextureCache::instance().purgeUnused();
}

void BattleSheet::releaseAnimationsLoadedSince(const std::vector<std::string>& sheetsBefore) const {
    // An animation file "x.xml" names its sheet "x.plist" beside it. Sheets of other kinds stay.
    for (const std::string& sheet : engine::SpriteFrameCache::instance().loadedSheets()) {
        if (sheet == path_ || std::binary_search(sheetsBefore.begin(), sheetsBefore.end(), sheet)) continue;
        const std::filesystem::path animations = std::filesystem::path(sheet).replace_extension(".xml");
        std::error_code error;
        if (std::filesystem::is_regular_file(animations, error)) animatePacker().unloadAnimations(animations.string());
    }
}

}  // namespace rpg
