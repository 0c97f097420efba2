/*
 * Plays a duel report step by step over an arena view and a display layer. `setData` takes the
 * report and, after an opening delay, starts `runPK`, which shows one step and schedules itself
 * for the next. At the end of a round it prepares the following playable one, or ends the fight
 * through the display. `round_` and `step_` always point to what comes next inside `report_`,
 * which the scene keeps alive.
 */
#include "battle/FightScene.h"

#include "battle/FightViewLayer.h"
#include "battle/PKUILayer.h"
#include "core/DataManager.h"
#include "engine/actions/Actions.h"
#include "engine/audio/Audio.h"

namespace rpg {

namespace {

constexpr int kViewZ = 0;
constexpr int kDisplayZ = 1;
constexpr const char* kMusic = "battlebg.mp3";

/// The round itself or the first after it that has a step; null when none has.
const VPKRound* playable(const VPKRound* round) {
    while (round != nullptr && round->getStart() == nullptr) round = round->getTo();
    return round;
}

}  // namespace

engine::Ref<FightScene> FightScene::create() {
    return engine::makeNode<FightScene>();
}

bool FightScene::init() {
    // Comes first, because the view and the display draw their pictures from this sheet.
    sheet_.emplace();
    auto view = FightViewLayer::create();
    if (!view) return false;
    view->setPosition(FightViewLayer::kRestingPlace);
    fightView_ = view.get();
    addChild(std::move(view), kViewZ);

    auto display = PKUILayer::create();
    if (!display) return false;
    ui_ = display.get();
    // Once the display reports the finish, no step or round change still waiting may fire.
    ui_->setOnFinish([this] { stopAllActions(); });
    addChild(std::move(display), kDisplayZ);

    fightView_->setUI(ui_);
    return true;
}

void FightScene::setData(std::unique_ptr<VPKData> report) {
    if (!report) return;
    // Owned before any pointer into it is taken; `round_` and `step_` refer to its contents.
    report_ = std::move(report);
    ui_->initData(*report_);
    fightView_->setMa(report_->lma, report_->rma);

    round_ = playable(report_->getStart());
    if (round_ != nullptr) {
        initRound(*round_);
        step_ = round_->getStart();
    }
    runAction(engine::Sequence::create(engine::Delay::create(kOpeningDelay), engine::CallFunc::create([this] {
                                           // Still null when no round has a step, in which case
                                           // the fight goes straight to its end.
                                           if (step_ != nullptr) {
                                               runPK();
                                           } else {
                                               overFight();
                                           }
                                       })));
}

void FightScene::initRound(const VPKRound& round) {
    fightView_->initRound(round);
    ui_->initRound(round);
}

void FightScene::initStep(const VPKStep& step) {
    fightView_->initStep(step);
}

void FightScene::runPK() {
    stopAllActions();
    if (step_ == nullptr) return;
    const VPKStep& step = *step_;
    initStep(step);
    // Advanced now, while the wait below uses the time of the step just shown, so a step stays up
    // for its own duration.
    step_ = step.getTo();
    if (step_ != nullptr) {
        runAction(engine::Sequence::create(engine::Delay::create(step.getTime()),
                                           engine::CallFunc::create([this] { runPK(); })));
        return;
    }

    // The step just started was its round's last: the round ends from now.
    round_ = playable(round_->getTo());
    ui_->end();
    if (round_ == nullptr) {
        runAction(engine::Sequence::create(engine::Delay::create(kRoundEndDelay),
                                           engine::CallFunc::create([this] { overFight(); })));
        return;
    }
    step_ = round_->getStart();
    runAction(engine::Sequence::create(engine::Delay::create(kRoundEndDelay),
                                       engine::CallFunc::create([this] { overRound(); })));
    // Must be the longer of the two delays: `runPK` begins by stopping the scene's actions and
    // would cancel an `overRound` still waiting, leaving the new round's fighters unprepared.
    runAction(engine::Sequence::create(engine::Delay::create(kNextRoundDelay),
                                       engine::CallFunc::create([this] { runPK(); })));
}

void FightScene::overRound() {
    if (round_ != nullptr) initRound(*round_);
}

void FightScene::overFight() {
    ui_->menuEnterCallback();
}

void FightScene::onEnter() {
    BattleScene::onEnter();
    engine::Audio::instance().playMusic(kMusic, true);
}

void FightScene::onExit() {
    BattleScene::onExit();
    // Lets the next battle request through however the scene was left, played out or not.
    dataManager().canFight = true;
    engine::Audio::instance().stopMusic();
    // Released on exit rather than with the scene object; the destructor's later release then does
    // nothing.
    if (sheet_) sheet_->release();
}

}  // namespace rpg
