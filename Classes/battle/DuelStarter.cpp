/*
 * Turns an answer into a duel scene and hands it to the dialogs to open; a null from `makeDuel`
 * stops `startDuel` before anything is shown.
 */
#include "battle/DuelStarter.h"

#include "battle/FightScene.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "engine/base/Log.h"
#include "ui/DialogManager.h"

namespace rpg {

engine::Ref<FightScene> makeDuel(const JsonReader& answer, const DuelOptions& options) {
    auto& session = dataManager();
    auto report = buildDuelReport(answer, options, session.tables, session.user.get());
    if (!report) return nullptr;

    auto duel = FightScene::create();
    if (!duel) {
        engine::logMessage("duel not shown: the battle scene could not be made");
        // `FightScene::onExit` normally sets this, but no scene exists to exit, so without it
        // battle requests would stay blocked.
        session.canFight = true;
        return nullptr;
    }
    duel->setData(std::move(report));
    return duel;
}

bool startDuel(const JsonReader& answer, const DuelOptions& options) {
    auto duel = makeDuel(answer, options);
    if (!duel) return false;
    dialogs().showPk(std::move(duel));
    return true;
}

}  // namespace rpg
