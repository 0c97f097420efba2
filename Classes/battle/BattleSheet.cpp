#include "battle/BattleSheet.h"

#include <algorithm>
#include <filesystem>

#include "core/DataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "ui/AnimatePacker.h"

namespace rpg {

BattleSheet::BattleSheet() : path_(dataManager().findResPath(kPath)) {
    auto& frames = engine::SpriteFrameCache::instance();
    sheetsBefore_ = frames.loadedSheets();
    if (frames.isSheetLoaded(path_)) return;
    loadedHere_ = frames.addSpriteFramesWithFile(path_);
}

BattleSheet::~BattleSheet() {
    release();
}

void BattleSheet::release() {
    if (released_) return;
    released_ = true;
    releaseAnimationsLoadedSince();
    if (loadedHere_) engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(path_);
    engine::TextureCache::instance().purgeUnused();
}

void BattleSheet::releaseAnimationsLoadedSince() const {
    // An animation file "x.xml" names its sheet "x.plist" beside it. Sheets of other kinds stay.
    for (const std::string& sheet : engine::SpriteFrameCache::instance().loadedSheets()) {
        if (sheet == path_ || std::binary_search(sheetsBefore_.begin(), sheetsBefore_.end(), sheet)) continue;
        const std::filesystem::path animations = std::filesystem::path(sheet).replace_extension(".xml");
        std::error_code error;
        if (std::filesystem::is_regular_file(animations, error)) animatePacker().unloadAnimations(animations.string());
    }
}

}  // namespace rpg
