#include "heroes/OtherInfoScene.h"

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "engine/base/Log.h"
#include "engine/widgets/MenuItem.h"
#include "heroes/HeroRoster.h"
#include "heroes/OtherInfoLayer.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

/// The stars are the growth screens' frames.
constexpr PopupLayout kLayout{
    .sheets = {"ui/hero_popup.plist", "ui/normal_popup.plist"},
    .infoBar = false,
    .tips = "42013|42014|42015",
};

}  // namespace

engine::Ref<OtherInfoScene> OtherInfoScene::create() {
    return engine::makeNode<OtherInfoScene>();
}

bool OtherInfoScene::init() {
    if (!initPopup(kLayout)) return false;
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });
    auto layer = OtherInfoLayer::create();
    if (!layer) return false;
    layer_ = layer.get();
    addChild(std::move(layer));
    on("getOtherHeroInfo", [this](JsonReader& answer) { onHeroInfo(answer); });
    return true;
}

void OtherInfoScene::setTarget(const std::string& uid) {
    targetUid_ = uid;
    layer_->setUid(uid);
}

void OtherInfoScene::onEnter() {
    PopupScreen::onEnter();
    // The other player's id alone: the profile is not about the one who reads it.
    const Request request = Request::of("HeroService.getOtherHeroInfo", targetUid_);
    engine::logMessage("profile: ", request.body());
    send(request);
}

void OtherInfoScene::menuExitCallback() {
    // The exit has no gate: a profile always lets the player go.
    if (guide().currentStep() == kExitStep) guide().playGuide();
    close();
}

void OtherInfoScene::onHeroInfo(JsonReader& answer) {
    const DataManager& data = dataManager();
    // Another player's heroes ride no mount of the reader's, and their levels are their own.
    auto roster = HeroRoster::read(answer, data.tables, nullptr);
    if (!roster) return;
    layer_->setRoster(std::move(roster));
    guide().redrawAt(GuideScene::Heroes);
}

}  // namespace rpg
