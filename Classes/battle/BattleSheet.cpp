#include "battle/BattleSheet.h"

#include "core/DataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace rpg {

BattleSheet::BattleSheet() : path_(dataManager().findResPath(kPath)) {
    auto& frames = engine::SpriteFrameCache::instance();
    if (frames.isSheetLoaded(path_)) return;
    loadedHere_ = frames.addSpriteFramesWithFile(path_);
}

BattleSheet::~BattleSheet() {
    release();
}

void BattleSheet::release() {
    if (released_) return;
    released_ = true;
    if (!loadedHere_) return;
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(path_);
    engine::TextureCache::instance().purgeUnused();
}

}  // namespace rpg
