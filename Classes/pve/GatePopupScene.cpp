/*
 * Hosts the gate's two faces and switches between them by what the server answers. init() builds
 * both hidden and registers a handler for each kind of answer; onEnter() then asks for the run's
 * state, and onInfo() or requestFailed() shows the first face. After that the startGate and
 * playGate answers move between list and duel. A "status" field in an answer means that a run is
 * under way. The points shown are read from the user record rather than from the answer.
 */
#include "pve/GatePopupScene.h"

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "pve/GateFightLayer.h"
#include "pve/GateListLayer.h"
#include "ui/DialogManager.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

/// The gate draws on the hall's sheet, and on the frames that it shares with the hero screen.
constexpr PopupLayout kLayout{.sheets = {"ui/pavi_popup.plist"}};

constexpr engine::Point kSocialIcon{860, 544};
constexpr engine::Point kSocialAt{882, 538};
constexpr float kSocialSize = 32;

std::string socialPoints() {
    const VUser* player = dataManager().user.get();
    return player ? player->getSocial() : std::string();
}

}  // namespace

engine::Ref<GatePopupScene> GatePopupScene::create() {
    return engine::makeNode<GatePopupScene>();
}

bool GatePopupScene::init() {
    if (!initPopup(kLayout)) return false;
    auto list = GateListLayer::create();
    auto fight = GateFightLayer::create();
    if (!list || !fight) return false;
    // The raw pointers are taken before the moves; the scene owns both layers as its children.
    listLayer_ = list.get();
    fightLayer_ = fight.get();
    addChild(std::move(list));
    addChild(std::move(fight));
    // Neither face shows until the server has said which one applies.
    showFaces(false, false);
    if (auto icon = makePicture("icon_yue.png", kSocialIcon)) addChild(std::move(icon));
    auto social = makeLabel(socialPoints(), kSocialSize, kSocialAt);
    if (!social) return false;
    socialLabel_ = social.get();
    addChild(std::move(social));

    on("getGateInfo", [this](JsonReader& answer) { onInfo(answer); });
    on("startGate", [this](JsonReader& answer) { onStart(answer); });
    on("playGate", [this](JsonReader& answer) { onPlay(answer); });
    // Gold and recruits share a handler; only a recruit's answer opens the reward dialog.
    on("buyResource", [this](JsonReader& answer) { onBought(answer, false); });
    on("buyNpc", [this](JsonReader& answer) { onBought(answer, true); });
    return true;
}

void GatePopupScene::onEnter() {
    PopupScreen::onEnter();
    // Asked on each entry, after the base class has entered, so the faces follow the server's
    // present state.
    send(Request::forPlayer("GateService.getGateInfo"));
}

void GatePopupScene::showFaces(bool list, bool fight) {
    listLayer_->setVisible(list);
    fightLayer_->setVisible(fight);
}

void GatePopupScene::delayCallback() {
    showFaces(true, false);
}

void GatePopupScene::refreshSocial() {
    socialLabel_->setString(socialPoints());
}

void GatePopupScene::requestFailed(const FailedRequest& failure) {
    // A failed turn is treated like a playGate answer without a result: both end in turnFailed().
    if (failure.method() == "GateService.playGate") fightLayer_->turnFailed();
    // With nothing shown yet, the list face lets the player try again or leave.
    if (failure.method() == "GateService.getGateInfo" && !fightLayer_->isVisible()) showFaces(true, false);
}

void GatePopupScene::onInfo(JsonReader& answer) {
    const bool running = answer.has("status");
    showFaces(!running, running);
    guide().redrawAt(GuideScene::Gate);
}

void GatePopupScene::onStart(JsonReader& answer) {
    listLayer_->setVisible(false);
    if (answer.has("status")) fightLayer_->setVisible(true);
    if (answer.has("info")) {
        refreshSocial();
        if (auto* bar = infoBar()) bar->updateInfo();
    }
}

void GatePopupScene::onPlay(JsonReader& answer) {
    // Both fields are read before ok() is asked, and nothing on screen changes unless it passes.
    const auto win = answer.optionalInt("win");
    const auto info = answer.optionalObject("info");
    if (!answer.ok()) return;

    // No status means that this was the last turn. Its result still shows on the duel face for 1.3
    // seconds before the list returns. The tag lets a return already pending be stopped, so that
    // two do not run side by side.
    if (!answer.has("status")) {
        stopActionByTag(1);
        auto back = engine::Sequence::create(engine::Delay::create(kBackToList),
                                             engine::CallFunc::create([this] { delayCallback(); }));
        back->setTag(1);
        runAction(std::move(back));
    }
    if (win)
        fightLayer_->setResults(*win);
    else
        fightLayer_->turnFailed();
    if (info) {
        refreshSocial();
        dialogs().showDrop(*info);
        if (auto* bar = infoBar()) bar->updateInfo();
    }
}

void GatePopupScene::onBought(JsonReader& answer, bool showReward) {
    const auto info = answer.optionalObject("info");
    if (!answer.ok() || !info) return;
    refreshSocial();
    if (showReward) dialogs().showDrop(*info);
    if (auto* bar = infoBar()) bar->updateInfo();
}

}  // namespace rpg
