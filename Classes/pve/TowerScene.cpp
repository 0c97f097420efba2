#include "pve/TowerScene.h"

#include "battle/DuelStarter.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "engine/base/Strings.h"
#include "engine/net/Http.h"
#include "pve/TowerLayer.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

// The shop shares its item frames and arrows with the other pop-ups of items and skills.
constexpr PopupLayout kLayout{.sheets = {"ui/tower.plist", "ui/normal_popup.plist"}};

/// The box of a "receiveBox" request: the last three digits of its item id, from 001.
constexpr int kBoxesPerSet = 1000;
constexpr int kFirstBoxNumber = 1;

}  // namespace

engine::Ref<TowerScene> TowerScene::create() {
    return engine::makeNode<TowerScene>();
}

bool TowerScene::init() {
    if (!initPopup(kLayout)) return false;
    auto layer = TowerLayer::create();
    if (!layer) return false;
    towerLayer_ = layer.get();
    addChild(std::move(layer));

    on("getTowerInfo", [this](JsonReader& answer) { towerLayer_->initData(answer); });
    on("attackTower", [this](JsonReader& answer) { onAttack(answer); });
    on("buyTowerSkill", [this](JsonReader& answer) { onBuy(answer); });
    on("receiveBox", [this](JsonReader& answer) { onBox(answer); });
    return true;
}

void TowerScene::onEnter() {
    PopupScreen::onEnter();
    towerLayer_->holdAttack(false);
    send(Request::forPlayer("TowerService.getTowerInfo"));
}

void TowerScene::responseArrived(const engine::HttpResponse& response) {
    answering_ = response.request.body;
}

void TowerScene::onAttack(JsonReader& answer) {
    if (answer.has("pk")) {
        // Whether or not the battle shows, attack waits until the screen is entered again.
        towerLayer_->holdAttack(true);
        if (!startDuel(answer, duels::kTower)) return;
    } else {
        dataManager().canFight = true;
    }
    if (infoBar()) infoBar()->updateInfo();
}

void TowerScene::onBuy(JsonReader& answer) {
    const auto values = Request::valuesOf(answering_);
    if (infoBar()) infoBar()->updateInfo();
    towerLayer_->buyinitData(answer, values.size() > 1 ? values[1] : std::string());
}

void TowerScene::onBox(JsonReader& answer) {
    if (infoBar()) infoBar()->updateInfo();
    towerLayer_->receiveinitData(answer);
}

void TowerScene::requestFailed(const FailedRequest& failure) {
    // A box whose request brought no answer can be tried again; one the server refused waits for the next look at
    // the tower.
    if (failure.method() == "TowerService.receiveBox" && failure.reason != FailedRequest::Reason::Refused) {
        const auto values = Request::valuesOf(failure.request);
        if (values.size() > 1) towerLayer_->giveBoxBack(engine::toInt(values[1]) % kBoxesPerSet - kFirstBoxNumber);
    }
    if (failure.method() == "TowerService.attackTower" && failure.reason == FailedRequest::Reason::Dropped)
        towerLayer_->holdAttack(false);
}

}  // namespace rpg
