/*
 * Runs the study popup by passing server answers to a single view layer, which does the drawing.
 * Entering the scene requests the whole state, and each answer is then routed by its method name
 * to a handler. The handlers share one order: read everything needed, stop if the answer did not
 * read well, and only then change the view. A timer started in init drives the view's countdown
 * between answers.
 */
#include "growth/StudyPopupScene.h"

#include <optional>
#include <utility>
#include <vector>

#include "battle/DuelStarter.h"
#include "battle/FightScene.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "engine/scene/Director.h"
#include "growth/StudyViewLayer.h"
#include "town/TownDisplay.h"
#include "ui/DialogManager.h"
#include "ui/GuideManager.h"

namespace rpg {

namespace {

constexpr PopupLayout kLayout{
    // The lengths' tick boxes are the stone workshop's.
    .sheets = {"ui/mr_popup.plist", "ui/extrapopup.plist"},
    .backdrop = "ui/study_bg.jpg",
    .infoBar = false,
    .closingRequest = "HeroService.getFight",
};

// In seconds, the interval at which the scheduler calls checkTimer.
constexpr float kTick = 1;
/// Without a model, a cultivator is drawn with the first role's icon.
constexpr const char* kDefaultIcon = "40001";

/// "self", read whole; nothing when it is absent. Every member present must be an integer.
std::optional<StudySelf> readSelf(const JsonReader& answer) {
    const auto self = answer.optionalObject("self");
    if (!self) return std::nullopt;
    return StudySelf{
        self->optionalInt("gCount"), self->optionalInt("aCount"), self->optionalInt("bCount"),
        self->optionalInt("time"),   self->optionalInt("type"),
    };
}

// Reads the whole list into records before the view sees any of it; the caller tests the answer
// afterwards and drops the result if a member was bad.
std::vector<Students> readStudents(const JsonReader& list) {
    const DataManager& data = dataManager();
    std::vector<Students> students;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonReader one = list[i];
        if (!one.isObject()) one.fail("not an object");
        Students student;
        student.level = one.requiredText("level");
        const auto mid = one.optionalText("mid");
        student.name = one.requiredText("name");
        student.uid = one.requiredText("uid");
        student.number = one.requiredText("number");
        student.type = one.requiredText("type");
        student.icon = kDefaultIcon;
        // The default icon set above also stays when the model's row has no icon id, so the icon
        // is never left empty.
        if (mid) {
            const std::string icon = data.getConfig(Table::Npc, *mid).text("iconId");
            if (!icon.empty()) student.icon = icon;
        }
        students.push_back(std::move(student));
    }
    return students;
}

}  // namespace

engine::Ref<StudyPopupScene> StudyPopupScene::create() {
    return engine::makeNode<StudyPopupScene>();
}

bool StudyPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    auto view = StudyViewLayer::create();
    if (!view) return false;
    // The raw pointer is taken before the move, which empties the Ref; from then on the scene owns
    // the view as its child. The timer and the handlers use view_ without a null test, so it must
    // be set before they are registered.
    view_ = view.get();
    addChild(std::move(view));
    schedule([this](float) { checkTimer(); }, kTick, "countdown");

    on("getStudyInfo", [this](JsonReader& answer) { onStudyInfo(answer); });
    on("startStudy", [this](JsonReader& answer) { onSelf(answer); });
    on("reduceStudy", [this](JsonReader& answer) { onSelf(answer); });
    on("finishStudy", [this](JsonReader& answer) { onFinish(answer); });
    on("cutStudy", [this](JsonReader& answer) { onCut(answer); });
    return true;
}

void StudyPopupScene::onEnter() {
    PopupScreen::onEnter();
    // Sent on each entry, not once in init, so coming back from a pushed scene refreshes the state
    // too.
    send(Request::forPlayer("StudyService.getStudyInfo"));
}

void StudyPopupScene::checkTimer() {
    view_->checkTimer();
}

void StudyPopupScene::onStudyInfo(JsonReader& answer) {
    std::vector<Students> students = readStudents(answer.requiredArray("user"));
    const auto self = readSelf(answer);
    // Tested after both reads, so a bad "self" also keeps the new list of students from being
    // shown.
    if (!answer.ok()) return;

    view_->initDatas(std::move(students));
    if (self) view_->initSelf(*self);
    guide().redrawAt(GuideScene::Study);
}

void StudyPopupScene::onSelf(JsonReader& answer) {
    const auto self = readSelf(answer);
    if (!answer.ok()) return;
    // An answer that reads well but has no "self" leaves the view as it was.
    if (self) view_->initSelf(*self);
}

void StudyPopupScene::onFinish(JsonReader& answer) {
    const auto self = readSelf(answer);
    const auto reward = answer.optionalObject("info");
    if (!answer.ok()) return;

    if (self) view_->initSelf(*self);
    if (reward) dialogs().showDrop(*reward);
    // Collected: no cultivation runs now, whatever "self" said.
    if (auto* display = TownDisplay::getInstance()) display->setXiulian(-1);
}

void StudyPopupScene::onCut(JsonReader& answer) {
    const auto self = readSelf(answer);
    if (!answer.ok()) return;
    // The duel is read whole before anything shows; a report that does not read plays nothing.
    auto duel = makeDuel(answer, duels::kTraining);
    // Leaving here also skips the count update, so the view does not change when there is no duel
    // to play.
    if (!duel) return;

    // Unlike the other handlers, this passes "self" to initCount rather than initSelf.
    if (self) view_->initCount(*self);
    // Straight in, without the battle opening; when it is left, `onEnter` asks for the state again.
    engine::Director::instance().pushScene(std::move(duel));
}

}  // namespace rpg
