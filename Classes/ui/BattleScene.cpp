/*
 * Compares the running scene's tag with the battle tag; no running scene counts as no battle.
 */
#include "ui/BattleScene.h"

#include "engine/scene/Director.h"

namespace rpg {

bool BattleScene::isRunning() {
    const engine::Scene* running = engine::Director::instance().getRunningScene();
    return running != nullptr && running->getTag() == kTag;
}

}  // namespace rpg
