/*
 * Connects the server's answers to the bag panel. Setup creates the panel and registers one
 * handler for each of three answers; entering the scene then sends the request whose answer fills
 * the panel. For a use or a sale, the item's id is read back from the body of the request being
 * answered, so that body has to be stored before the handler runs. The scene's children own the
 * panel, and layer_ merely points to it.
 */
#include "heroes/PackagePopupScene.h"

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VUser.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/widgets/MenuItem.h"
#include "heroes/PackageLayer.h"
#include "ui/DialogManager.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    // The arrows and the selection frame are the growth screens'.
    .sheets = {"ui/branch_popup.plist", "ui/normal_popup.plist"},
    .tips = "42019|42023|42024",
    .closingRequest = "HeroService.getFight",
};

/// What a use yields: each item's model and its own id, in these pairs of the "drop" object.
constexpr std::pair<const char*, const char*> kGained[] = {
    {"matter1", "mid1"}, {"matter2", "mid2"}, {"matter3", "mid3"}};

}  // namespace

engine::Ref<PackagePopupScene> PackagePopupScene::create() {
    return engine::makeNode<PackagePopupScene>();
}

bool PackagePopupScene::init() {
    if (!initPopup(kLayout)) return false;
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });
    auto layer = PackageLayer::create();
    if (!layer) return false;
    layer_ = layer.get();
    addChild(std::move(layer));

    on("getRepairInfo", [this](JsonReader& answer) { onInfo(answer); });
    on("useMatter", [this](JsonReader& answer) { onUse(answer); });
    on("sellMatter", [this](JsonReader& answer) { onSell(answer); });
    return true;
}

void PackagePopupScene::onEnter() {
    PopupScreen::onEnter();
    const Request request = Request::forPlayer("RepairService.getRepairInfo");
    engine::logMessage("send ", request.body());
    send(request);
}

void PackagePopupScene::menuExitCallback() {
    // The guide moves on before the screen closes, and only when it stands at the exit step.
    if (guide().currentStep() == kExitStep) guide().playGuide();
    close();
}

void PackagePopupScene::responseArrived(const engine::HttpResponse& response) {
    answering_ = response.request.body;
}

std::string PackagePopupScene::answeredItem() const {
    const auto values = Request::valuesOf(answering_);
    // The id is the second value of the body; a body with one value or none gives an empty string
    // instead of a read past the end.
    return values.size() > 1 ? values[1] : std::string();
}

void PackagePopupScene::onInfo(JsonReader& answer) {
    const JsonReader matters = answer.requiredArray("matters");
    if (!answer.ok() || !layer_->initDatas(matters)) return;
    guide().redrawAt(GuideScene::Package);
}

void PackagePopupScene::onUse(JsonReader& answer) {
    // The item leaves the panel before the drop is looked at, so a use that yields nothing still
    // removes it.
    layer_->useMatter(answeredItem());
    const auto drop = answer.optionalObject("drop");
    if (!answer.ok() || !drop) return;
    dialogs().showDrop(*drop);
    if (VUser* player = dataManager().user.get()) player->addDrop(*drop);
    if (infoBar() != nullptr) infoBar()->updateInfo();
    for (const auto& [model, id] : kGained) {
        if (!drop->has(model)) continue;
        const std::string mid = drop->requiredText(model);
        const std::string itemId = drop->requiredText(id);
        // A pair lacking a text ends the loop here; pairs handled before it stay in the panel.
        if (!answer.ok()) return;
        layer_->addMatter(mid, itemId);
    }
}

void PackagePopupScene::onSell(JsonReader& answer) {
    layer_->useMatter(answeredItem());
    if (answer.has("info") && infoBar() != nullptr) infoBar()->updateInfo();
}

}  // namespace rpg
