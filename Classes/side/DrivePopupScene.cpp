/*
 * Connects the mount view with the server. The view reports a ride or an upgrade through two
 * callbacks, which send requests; the answers come back to the handlers registered in init, which
 * pass the results to the view. A successful ride also updates the player, the town and the
 * tutorial. The body of the answered request is kept in answering_, because an upgrade's answer
 * does not name its mount.
 */
#include "side/DrivePopupScene.h"

#include <vector>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "engine/net/Http.h"
#include "engine/widgets/Sprite.h"
#include "side/DriveViewLayer.h"
#include "town/NpcsPath.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    // The stars are the growth screens', the counters' icons the hall's.
    .sheets = {"ui/hero_popup.plist", "ui/normal_popup.plist", "ui/pavi_popup.plist"},
    .closingRequest = "HeroService.getFight",
};

constexpr const char* kBackground = "ui/car_bg.jpg";
constexpr const char* kListRequest = "CarService.getCarInfo";
constexpr const char* kRideRequest = "CarService.setCar";
constexpr const char* kUpgradeRequest = "CarService.upgradeCar";

// Tutorial steps.
constexpr int kRideStep = 700085;
constexpr int kExitStep = 700086;

}  // namespace

engine::Ref<DrivePopupScene> DrivePopupScene::create() {
    return engine::makeNode<DrivePopupScene>();
}

bool DrivePopupScene::init() {
    if (!initPopup(kLayout)) return false;
    // The stable covers the common backdrop.
    if (auto background = engine::Sprite::createWithFile(dataManager().findResPath(kBackground))) {
        background->setAnchorPoint({0, 0});
        // One step above the common backdrop's depth. Without the picture, the screen opens on
        // that backdrop.
        addChild(std::move(background), kBackdropZ + 1);
    }
    // The tutorial's ride moves on when its answer comes.
    auto view = DriveViewLayer::create({
        .ride = [this](const std::string& id) { send(Request::forPlayer(kRideRequest, id)); },
        .upgrade = [this](const std::string& id) { send(Request::forPlayer(kUpgradeRequest, id)); },
    });
    // The handlers use view_ without a null check, so the screen must not open without it.
    if (!view) return false;
    view_ = view.get();
    addChild(std::move(view));
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });

    on("getCarInfo", [this](JsonReader& answer) { onCarInfo(answer); });
    on("setCar", [this](JsonReader& answer) { onSetCar(answer); });
    on("upgradeCar", [this](JsonReader& answer) { onUpgrade(answer); });
    return true;
}

void DrivePopupScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer(kListRequest));
}

void DrivePopupScene::menuExitCallback() {
    if (!passGuideGate({kExitStep})) {
        // Held by the tutorial before anything has come: the list is asked for again.
        if (!loaded_) send(Request::forPlayer(kListRequest));
        return;
    }
    close();
}

void DrivePopupScene::responseArrived(const engine::HttpResponse& response) {
    // onUpgrade reads this back, so it has to be stored before the answer's handler runs.
    answering_ = response.request.body;
}

// Reads the three stores and the mounts, and touches the view after the whole answer has proved
// good.
void DrivePopupScene::onCarInfo(JsonReader& answer) {
    const std::string mu = answer.requiredText("mu");
    const std::string si = answer.requiredText("si");
    const std::string tie = answer.requiredText("tie");
    const JsonReader list = answer.requiredArray("cars");
    std::vector<drive::Owned> owned;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonReader car = list[i];
        // An element without a mid in text adds no entry, nor does one whose row the table lacks.
        const JsonReader mid = car.member("mid");
        const JsonReader id = car.member("id");
        // A missing id is allowed and becomes an empty string, but an id that is there and not
        // text drops the element.
        if (!mid.isText() || (id.present() && !id.isText())) continue;
        owned.push_back({mid.asText(), id.present() ? id.asText() : std::string()});
    }
    if (!answer.ok()) return;

    view_->setStores(mu, si, tie);
    view_->updateMST();
    view_->initDatas(owned);
    // From here on, a tap on the exit that the tutorial holds no longer asks for the list again.
    loaded_ = true;
    guide().redrawAt(GuideScene::Drive);
}

void DrivePopupScene::onSetCar(JsonReader& answer) {
    const std::string car = answer.requiredText("car");
    if (!answer.ok()) return;

    DataManager& data = dataManager();
    // The player's record changes before the list and the town are refreshed, so neither is
    // updated ahead of it.
    if (data.user) data.user->setCar(car);
    view_->updateItems(true);
    // The town may not exist, in which case there is no hero to update.
    if (NpcsPath* town = NpcsPath::getInstance()) town->updateNpc();
    // Reached after a good answer alone: a failed ride leaves the tutorial at its step.
    if (tutorial().currentStep() == kRideStep) tutorial().playGuide();
}

void DrivePopupScene::onUpgrade(JsonReader& answer) {
    const std::string mu = answer.requiredText("mu");
    const std::string si = answer.requiredText("si");
    const std::string tie = answer.requiredText("tie");
    const std::string mid = answer.requiredText("mid");
    if (!answer.ok()) return;

    view_->setStores(mu, si, tie);
    view_->updateMST();
    // The answer is about the mount its request named, whichever is chosen now.
    const auto values = Request::valuesOf(answering_);
    // The second value is the mount's id and mid its new table row. If the player upgrades one
    // mount and picks another before the answer, the first is still the one updated. With fewer
    // than two values the stores change and the list does not.
    if (values.size() > 1) view_->updateTarget(values[1], mid);
}

}  // namespace rpg
