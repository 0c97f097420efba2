#pragma once

// The one way from an answer that carries a duel to the duel on screen, for every screen that starts one: the
// report is read with the screen's options, and only once it has read whole is the scene made and opened.

#include "core/DuelReport.h"
#include "engine/scene/Node.h"

namespace rpg {

class FightScene;
class JsonReader;

/// The duel of `answer`, read with `options` (the starting screens' options stand in `duels`), its reward merged
/// into the player, ready to be shown. Null when the report does not read, with the reader failed and nothing
/// merged, or when the scene cannot be made, which lets the next battle request through.
engine::Ref<FightScene> makeDuel(const JsonReader& answer, const DuelOptions& options);

/// `makeDuel`, then the battle opening, which pushes the duel over the running screen. Whether a duel was started.
///
///     void GameScene::onFightStory(JsonReader& answer) {
///         startDuel(answer, duels::kStoryBattle);
///     }
bool startDuel(const JsonReader& answer, const DuelOptions& options);

}  // namespace rpg
