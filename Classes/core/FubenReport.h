#pragma once

// The build of a dungeon battle report from the lobby's "getFubenReport" answer.

#include <memory>
#include <optional>

#include "core/JsonReader.h"
#include "core/VFbPkData.h"

namespace rpg {

class VUser;

/// A report and the two teams' fighter objects, which the battle scene builds its fighters from.
struct FubenBattle {
    std::unique_ptr<VFbPkData> report;
    JsonReader left;
    JsonReader right;
};

/// Reads the whole answer. Only when every part of it reads is its reward merged into `player` (when not null);
/// otherwise the reader is failed, nothing is merged and there is no battle.
std::optional<FubenBattle> buildFubenReport(const JsonReader& answer, VUser* player);

}  // namespace rpg
