/*
 * Counts the holds on each sheet path in one map shared by the whole program, so a shared sheet is
 * loaded by its first holder and removed by its last.
 */
#include "ui/SheetHolds.h"

#include <unordered_map>

#include "engine/render/SpriteFrameCache.h"

namespace rpg {

namespace {

struct Holds {
    int count = 0;
    /// The first hold loaded the sheet, so the last one unloads it.
    bool loadedByHolds = false;
};

std::unordered_map<std::string, Holds>& holds() {
    static std::unordered_map<std::string, Holds> held;
    return held;
}

}  // namespace

void holdSheet(const std::string& path) {
    auto& frames = engine::SpriteFrameCache::instance();
    Holds& sheet = holds()[path];
    // A sheet that was loaded before, or that fails to load, leaves the flag false, yet the hold
    // still counts and needs its release.
    if (sheet.count++ == 0) sheet.loadedByHolds = !frames.isSheetLoaded(path) && frames.addSpriteFramesWithFile(path);
}

bool releaseSheet(const std::string& path) {
    const auto found = holds().find(path);
    if (found == holds().end() || --found->second.count > 0) return false;
    // Read before the erase, which destroys the entry.
    const bool unload = found->second.loadedByHolds;
    holds().erase(found);
    if (unload) engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(path);
    return unload;
}

int sheetHolds(const std::string& path) {
    const auto found = holds().find(path);
    return found == holds().end() ? 0 : found->second.count;
}

}  // namespace rpg
