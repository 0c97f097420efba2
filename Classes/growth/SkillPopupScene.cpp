/*
 * Stands between the skill layer and the server: it asks for the list on entering, sends the
 * upgrades the layer asks for and passes the answers back to the layer. Handlers are registered by
 * name in init, and responseArrived keeps the request's body because an upgrade's answer does not
 * say which skill it is for. Each handler reads its whole answer and tests ok() before it changes
 * anything.
 */
#include "growth/SkillPopupScene.h"

#include <memory>
#include <vector>

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/VSkill.h"
#include "core/VUser.h"
#include "engine/base/Log.h"
#include "engine/net/Http.h"
#include "engine/widgets/MenuItem.h"
#include "growth/SkillLayer.h"
#include "ui/Fireworks.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    .sheets = {"ui/normal_popup.plist", kFireworksSheet},
    .tips = "42007|42008|42009",
    .closingRequest = "HeroService.getFight",
};

constexpr const char* kListRequest = "SkillService.getSkillInfo";
constexpr const char* kUpgradeRequest = "SkillService.upSkill";

// Tutorial steps.
constexpr int kExitStep = 700068;

}  // namespace

engine::Ref<SkillPopupScene> SkillPopupScene::create() {
    return engine::makeNode<SkillPopupScene>();
}

bool SkillPopupScene::init() {
    // The layout has to be in place first, as exitButton() is used below. A missing layer fails
    // the scene, so the handlers can use layer_ untested.
    if (!initPopup(kLayout)) return false;
    auto layer =
        SkillLayer::create([this](const std::string& skillId) { send(Request::forPlayer(kUpgradeRequest, skillId)); });
    if (!layer) return false;
    layer_ = layer.get();
    addChild(std::move(layer));
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });

    // Answers are registered under the method's name alone, without the service in front that the
    // request carries.
    on("getSkillInfo", [this](JsonReader& answer) { onSkillInfo(answer); });
    on("upSkill", [this](JsonReader& answer) { onUpSkill(answer); });
    return true;
}

void SkillPopupScene::onEnter() {
    PopupScreen::onEnter();
    askList();
}

void SkillPopupScene::askList() {
    const Request list = Request::forPlayer(kListRequest);
    engine::logLine(list.body());
    send(list);
}

void SkillPopupScene::menuExitCallback() {
    if (!passGuideGate({kExitStep})) {
        if (!layer_->loaded()) askList();
        return;
    }
    close();
}

void SkillPopupScene::responseArrived(const engine::HttpResponse& response) {
    answering_ = response.request.body;
}

void SkillPopupScene::onSkillInfo(JsonReader& answer) {
    const JsonReader skillList = answer.requiredArray("skills");
    const JsonReader heroList = answer.requiredArray("heros");
    const Tables& tables = dataManager().tables;
    // Needed only until the end of this handler: initDatas reads the names from them, while the
    // skills are handed over for good.
    std::vector<std::unique_ptr<VUser>> heros;
    for (std::size_t i = 0; i < heroList.size(); ++i)
        if (auto hero = VUser::creat(heroList[i], tables, nullptr)) heros.push_back(std::move(hero));
    std::vector<std::unique_ptr<VSkill>> skills;
    for (std::size_t i = 0; i < skillList.size(); ++i)
        if (auto skill = VSkill::creat(skillList[i], tables)) skills.push_back(std::move(skill));
    // Tested after the last entry is read and before the layer is touched, so a bad answer leaves
    // the list on screen as it was.
    if (!answer.ok()) return;

    layer_->initDatas(heros, std::move(skills));
    guide().redrawAt(GuideScene::Skill);
}

void SkillPopupScene::onUpSkill(JsonReader& answer) {
    const std::string mid = answer.requiredText("id");
    const std::string process = answer.requiredText("process");
    const bool reward = answer.optionalObject("info").has_value();
    if (!answer.ok()) return;

    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
    // The answer is about the skill its request named, whichever is chosen now.
    const auto values = Request::valuesOf(answering_);
    // Index 1 is where the skill id given to forPlayer is found. A body with fewer values changes
    // nothing.
    if (values.size() > 1) layer_->updateSkill(values[1], mid, process);
}

}  // namespace rpg
