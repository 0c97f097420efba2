/*
 * Carries the masters popup's traffic with the server and passes the answers to its layer.
 * Entering the scene asks for the list, and the layer's two callbacks send the add and learn
 * requests. Each answer handler reads its fields first and touches the layer or the tutorial only
 * once the reader reports ok, so a malformed answer changes nothing. The body of the answered
 * request is kept in answering_, since an add answer is matched to its master through it.
 */
#include "growth/MasterPopupScene.h"

#include <vector>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/widgets/MenuItem.h"
#include "growth/MasterLayer.h"
#include "ui/DialogManager.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/mr_popup.plist"},
    .exit = {850, 10},
};

constexpr const char* kListRequest = "MasterService.getMasterInfo";
constexpr const char* kAddRequest = "MasterService.add";
constexpr const char* kLearnRequest = "MasterService.learn";

// Tutorial steps, each completed by what its answer or button brings.
constexpr int kAddStep = 700088;
constexpr int kLearnStep = 700089;
constexpr int kExitStep = 700090;

// Does nothing unless the tutorial stands at exactly this step, so the callers need not ask
// whether it is running.
void playGuideAt(int step) {
    auto& tutorial = guide();
    if (tutorial.currentStep() == step) tutorial.playGuide();
}

}  // namespace

engine::Ref<MasterPopupScene> MasterPopupScene::create() {
    return engine::makeNode<MasterPopupScene>();
}

bool MasterPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    auto layer = MasterLayer::create({
        .add = [this](const std::string& userid,
                      int kind) { send(Request::forPlayer(kAddRequest, userid, std::to_string(kind))); },
        .learn = [this](const std::string& userid,
                        int skill) { send(Request::forPlayer(kLearnRequest, userid, std::to_string(skill))); },
    });
    if (!layer) return false;
    layer_ = layer.get();
    addChild(std::move(layer));
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });

    // The handlers are registered under the part of the request name after the dot: "add" answers
    // "MasterService.add".
    on("getMasterInfo", [this](JsonReader& answer) { onMasterInfo(answer); });
    on("add", [this](JsonReader& answer) { onAdd(answer); });
    on("learn", [this](JsonReader& answer) { onLearn(answer); });
    return true;
}

void MasterPopupScene::onEnter() {
    PopupScreen::onEnter();
    const Request list = Request::forPlayer(kListRequest);
    engine::logLine(list.body());
    send(list);
}

void MasterPopupScene::menuExitCallback() {
    playGuideAt(kExitStep);
    close();
}

void MasterPopupScene::responseArrived(const engine::HttpResponse& response) {
    answering_ = response.request.body;
}

// Builds both lists in local variables, so the layer keeps its old content until the whole answer
// has been read.
void MasterPopupScene::onMasterInfo(JsonReader& answer) {
    const JsonReader skillList = answer.requiredArray("skills");
    const JsonReader masterList = answer.requiredArray("masters");
    std::vector<std::string> skills;
    for (std::size_t i = 0; i < skillList.size(); ++i) skills.push_back(skillList[i].asText());
    const DataManager& data = dataManager();
    std::vector<MasterEntry> masters;
    for (std::size_t i = 0; i < masterList.size(); ++i) {
        const JsonReader one = masterList[i];
        const std::string mid = one.requiredText("mid");
        MasterEntry master{one.requiredText("id"), data.getConfig(Table::Master, mid),
                           engine::toInt64(one.requiredText("relation"))};
        // A master that the table lacks cannot be shown.
        if (master.row) masters.push_back(std::move(master));
    }
    if (!answer.ok()) return;

    // The learn gates are judged from the learned skills at the moment a master is drawn, so the
    // skills go in before the masters.
    layer_->initSkills(skills);
    layer_->initDatas(std::move(masters));
    guide().redrawAt(GuideScene::Master);
}

void MasterPopupScene::onAdd(JsonReader& answer) {
    const JsonReader gainList = answer.requiredArray("add");
    // The mere presence of "info" counts as a reward; its content is not read here.
    const bool reward = answer.optionalObject("info").has_value();
    std::vector<RelationGain> gains;
    for (std::size_t i = 0; i < gainList.size(); ++i) {
        const JsonReader one = gainList[i];
        gains.push_back({engine::toInt(one.requiredText("k")), one.requiredText("v")});
    }
    if (!answer.ok()) return;

    playGuideAt(kAddStep);
    // The gains belong to the master that the request named, whichever is chosen now.
    const auto values = Request::valuesOf(answering_);
    // Index 1 holds the userid, the first value that the add callback passes to forPlayer. A body
    // with fewer values adds no gains, yet the info bar is still refreshed.
    if (values.size() > 1) layer_->add(values[1], gains);
    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
}

void MasterPopupScene::onLearn(JsonReader& answer) {
    const auto skill = answer.optionalText("skill");
    if (!answer.ok()) return;

    playGuideAt(kLearnStep);
    // An answer without "skill" still completes the tutorial step, but marks nothing as learned
    // and shows no drop.
    if (!skill) return;
    layer_->addSkill(*skill);
    dialogs().showDrop(answer);
}

}  // namespace rpg
