/*
 * Runs the hero screen's traffic with the server. Entering the screen asks for the heroes, and
 * init ties each answer type to one handler. Answers to changes do not repeat which hero they
 * concern, so responseArrived keeps the request body in answering_ and the handlers read the
 * hero's id back from it. The info answer builds the roster and a new working layer around it, and
 * the other handlers pass their values to that layer. Until the first info answer layer_ is null,
 * so every use of it is guarded.
 */
#include "heroes/HeroPopupScene.h"

#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "engine/net/Http.h"
#include "engine/widgets/MenuItem.h"
#include "heroes/HeroRoster.h"
#include "heroes/SettingLayer.h"
#include "ui/GuideGate.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    // The dismiss button is the hall's release button; the arrows, the selection frame and the stars are the growth
    // screens'.
    .sheets = {"ui/hero_popup.plist", "ui/pavi_popup.plist", "ui/normal_popup.plist"},
    .tips = "42013|42014|42015",
    .closingRequest = "HeroService.getFight",
};

}  // namespace

engine::Ref<HeroPopupScene> HeroPopupScene::create() {
    return engine::makeNode<HeroPopupScene>();
}

bool HeroPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    exitButton()->setCallback([this](engine::Node*) { menuExitCallback(); });

    on("getHeroInfo", [this](JsonReader& answer) { onHeroInfo(answer); });
    on("addStar", [this](JsonReader& answer) { onStar(answer); });
    // One handler serves the three types because each element of their "content" list shows by its
    // own key whether it moves a hero, a skill or an item.
    for (const char* type : {"setHeroPosition", "setSkillPosition", "setMatterPosition"})
        on(type, [this](JsonReader& answer) { onPositions(answer); });
    on("addExp", [this](JsonReader& answer) { onExp(answer); });
    on("removeHero", [this](JsonReader& answer) { onRemove(answer); });
    return true;
}

void HeroPopupScene::onEnter() {
    PopupScreen::onEnter();
    send(Request::forPlayer("HeroService.getHeroInfo"));
}

void HeroPopupScene::menuExitCallback() {
    if (passGuideGate({kExitStep})) {
        close();
        return;
    }
    // Held by the tutorial with nothing to show: the one way on is to ask again.
    if (layer_ == nullptr) send(Request::forPlayer("HeroService.getHeroInfo"));
}

void HeroPopupScene::responseArrived(const engine::HttpResponse& response) {
    answering_ = response.request.body;
}

// The id is the second value of the request body. A body with fewer than two values gives ""
// instead of reading past the end.
std::string HeroPopupScene::answeredHero() const {
    const auto values = Request::valuesOf(answering_);
    return values.size() > 1 ? values[1] : std::string();
}

void HeroPopupScene::requestFailed(const FailedRequest& failure) {
    if (layer_ != nullptr) layer_->requestEnded(failure.method());
}

void HeroPopupScene::onHeroInfo(JsonReader& answer) {
    auto& data = dataManager();
    auto roster = HeroRoster::read(answer, data.tables, data.user.get());
    // An unreadable answer or a layer that cannot be made returns before layer_ is touched, so the
    // layer on show stays usable.
    if (!roster) return;
    auto layer = SettingLayer::create();
    if (!layer) return;
    // A later answer (the screen entered again) replaces the layer, so that one drag is never sent twice.
    if (layer_ != nullptr) layer_->removeFromParent();
    // The raw pointer is taken before the move empties the reference. From then on the scene owns
    // the layer as its child.
    layer_ = layer.get();
    addChild(std::move(layer));
    layer_->setRoster(std::move(roster));
    guide().redrawAt(GuideScene::Heroes);
}

void HeroPopupScene::onStar(JsonReader& answer) {
    const int starexp = answer.optionalInt("starexp").value_or(0);
    const int star = answer.optionalInt("star").value_or(0);
    if (!answer.ok() || layer_ == nullptr) return;
    layer_->updateGanwu(answeredHero(), starexp, star);
}

void HeroPopupScene::onPositions(JsonReader& answer) {
    const auto content = answer.optionalArray("content");
    if (!answer.ok() || !content || layer_ == nullptr) return;
    // The whole list is checked before the layer applies any of it, so a bad third element cannot
    // leave the first two moves done.
    if (!HeroRoster::checkChanges(*content)) return;
    layer_->updateData(*content);
}

void HeroPopupScene::onExp(JsonReader& answer) {
    const bool reward = answer.has("info");
    // Level and experience stay optional, so the layer can tell a value that was not sent from a
    // 0.
    const auto level = answer.optionalInt("level");
    const auto exp = answer.optionalInt("exp");
    if (!answer.ok()) return;
    if (reward && infoBar() != nullptr) infoBar()->updateInfo();
    if (layer_ != nullptr) layer_->updateInfo(answeredHero(), level, exp);
}

void HeroPopupScene::onRemove(JsonReader& answer) {
    if (answer.has("info") && infoBar() != nullptr) infoBar()->updateInfo();
    if (layer_ != nullptr) layer_->removeNpc(answeredHero());
}

}  // namespace rpg
