/*
 * Connects the refine popup to the server: it asks for the equipment list on entering, sends a
 * refine when the layer calls back, and hands both answers to the layer. A refine answer is
 * matched to its item through the request body saved in answering_. Both handlers read their
 * fields first and leave the layer alone if the reader is not ok.
 */
#include "growth/RepairPopupScene.h"

#include <memory>
#include <vector>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VMatter.h"
#include "core/VUser.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/widgets/MenuItem.h"
#include "growth/RepairLayer.h"
#include "ui/Fireworks.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/normal_popup.plist", kFireworksSheet},
    .tips = "42010|42011|42012",
    .closingRequest = "HeroService.getFight",
};

constexpr const char* kListRequest = "RepairService.getRepairInfo";
constexpr const char* kRefineRequest = "RepairService.repairMatter";

// Tutorial steps.
constexpr int kExitStep = 700007;

}  // namespace

engine::Ref<RepairPopupScene> RepairPopupScene::create() {
    return engine::makeNode<RepairPopupScene>();
}

bool RepairPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    auto layer =
        RepairLayer::create([this](const std::string& itemId) { send(Request::forPlayer(kRefineRequest, itemId)); });
    if (!layer) return false;
    layer_ = layer.get();
    addChild(std::move(layer));
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });

    on("getRepairInfo", [this](JsonReader& answer) { onRepairInfo(answer); });
    on("repairMatter", [this](JsonReader& answer) { onRepairMatter(answer); });
    return true;
}

void RepairPopupScene::onEnter() {
    PopupScreen::onEnter();
    askList();
}

// Separate from onEnter because the exit button asks for the list again when the first answer has
// not come.
void RepairPopupScene::askList() {
    const Request list = Request::forPlayer(kListRequest);
    engine::logLine(list.body());
    send(list);
}

void RepairPopupScene::menuExitCallback() {
    if (!passGuideGate({kExitStep})) {
        // The tutorial holds the player here and its refine steps need the list, so a refused exit
        // asks again if nothing has loaded; otherwise the player could be stuck on an empty
        // screen.
        if (!layer_->loaded()) askList();
        return;
    }
    close();
}

void RepairPopupScene::responseArrived(const engine::HttpResponse& response) {
    answering_ = response.request.body;
}

void RepairPopupScene::onRepairInfo(JsonReader& answer) {
    const JsonReader matterList = answer.requiredArray("matters");
    const JsonReader heroList = answer.requiredArray("heros");
    (void)answer.requiredArray("stones");  // the stone workshop's; only its presence is checked here
    const Tables& tables = dataManager().tables;
    std::vector<std::unique_ptr<VUser>> heros;
    // The heroes serve to name the items' wearers and are gone when this handler returns. An entry
    // for which creat gives null is left out.
    for (std::size_t i = 0; i < heroList.size(); ++i)
        if (auto hero = VUser::creat(heroList[i], tables, nullptr)) heros.push_back(std::move(hero));
    std::vector<std::unique_ptr<VMatter>> matters;
    for (std::size_t i = 0; i < matterList.size(); ++i)
        if (auto item = VMatter::creat(matterList[i], tables)) matters.push_back(std::move(item));
    if (!answer.ok()) return;

    layer_->initDatas(heros, std::move(matters));
    guide().redrawAt(GuideScene::Repair);
}

void RepairPopupScene::onRepairMatter(JsonReader& answer) {
    // This is the id of the item's new refine row, not of the item itself.
    const std::string refineId = answer.requiredText("id");
    const bool reward = answer.optionalObject("info").has_value();
    if (!answer.ok()) return;

    // The answer is about the item its request named, whichever is chosen now.
    const auto values = Request::valuesOf(answering_);
    // Index 1 holds the item id, the one value that the refine callback passes to forPlayer. A
    // body with fewer values updates no item.
    if (values.size() > 1) layer_->updateMatter(values[1], refineId);
    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
}

}  // namespace rpg
