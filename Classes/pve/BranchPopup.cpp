/*
 * Holds a quest list and a quest map as two children and shows one of them according to the
 * server's answers. `init` registers the answer handlers and then asks for the current state; each
 * later answer is read in full before it changes anything here. `target_` carries the quest point
 * between answers and screen changes: `onPlay` stores it while a battle starts, and `onEnter`
 * brings the map up to date when this screen returns.
 */
#include "pve/BranchPopup.h"

#include <memory>

#include "battle/DuelStarter.h"
#include "core/DataManager.h"
#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/base/Strings.h"
#include "engine/scene/Director.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/Sprite.h"
#include "pve/BranchMenuLayer.h"
#include "pve/BranchPlayLayer.h"
#include "ui/DialogManager.h"
#include "ui/GuideManager.h"
#include "ui/MiniInfoLayer.h"
#include "ui/Town.h"

namespace rpg {

namespace {

// The list shares its arrows and stars with the other pop-ups; the map's scenery is the battles' own.
constexpr PopupLayout kLayout{.sheets = {"ui/branch_popup.plist", "ui/normal_popup.plist", "ui/pk.plist"}};
constexpr engine::Point kStop{690, 4};
constexpr const char* kBooked = "40164";

/// Shows the text on whatever screen runs once the pending switch is done, so that it lands beneath a closing one.
void showBeneath(std::string textId) {
    // The hook needs its own id to remove itself, but the id exists only once `addFrameHook` has
    // returned. The shared int carries it into the lambda, so the text shows once.
    auto hook = std::make_shared<int>(0);
    *hook = engine::Director::instance().addFrameHook([hook, textId = std::move(textId)] {
        dialogs().showWord(textId);
        engine::Director::instance().removeFrameHook(*hook);
    });
}

}  // namespace

engine::Ref<BranchPopup> BranchPopup::create() {
    return engine::makeNode<BranchPopup>();
}

bool BranchPopup::init() {
    if (!initPopup(kLayout)) return false;
    if (auto black = engine::Sprite::createWithFile(dataManager().findResPath("ui/black_bg.jpg"))) {
        black->setAnchorPoint({0, 0});
        addChild(std::move(black), kBackdropZ);
    }
    auto list = BranchMenuLayer::create();
    auto map = BranchPlayLayer::create();
    auto stop =
        makeButton("UI_delete_btn.png", "UI_delete_btn_over.png", kStop, [this](engine::Node*) { menuCutCallback(); });
    if (!list || !map || !stop) return false;
    menuLayer_ = list.get();
    playLayer_ = map.get();
    stopItem_ = stop.get();
    // Both faces stay hidden until an answer names a target. Until then `onEnter` finds -1 equal
    // to `shownTarget_` and shows neither.
    list->setVisible(false);
    map->setVisible(false);
    stop->setVisible(false);
    addChild(std::move(list));
    addChild(std::move(map));
    menu()->addChild(std::move(stop));

    on("getBranchInfo", [this](JsonReader& answer) { onInfo(answer); });
    on("show", [this](JsonReader& answer) { onInfo(answer); });
    on("begin", [this](JsonReader& answer) { onBegin(answer); });
    on("beginMore", [this](JsonReader& answer) { onBeginMore(answer); });
    on("play", [this](JsonReader& answer) { onPlay(answer); });
    on("stopBranch", [this](JsonReader&) { showList(); });
    send(Request::forPlayer("BranchService.getBranchInfo"));
    return true;
}

void BranchPopup::onEnter() {
    PopupScreen::onEnter();
    const int value = engine::toInt(target_);
    // A changed target rebuilds the map or brings back the list; an unchanged one skips that. If
    // 10012 became 10013 during a battle, the scenery is rebuilt and the hero stands at 2000 - 150
    // = 1850. With 10012 unchanged, `setData` alone puts the hero back at 1250.
    if (value != shownTarget_) {
        shownTarget_ = value;
        if (target_ == "0") {
            showList();
        } else {
            showMap();
            playLayer_->setAllData(target_);
        }
    }
    if (value > 0) playLayer_->setData(target_);
}

void BranchPopup::showList() {
    playLayer_->setVisible(false);
    // The stop button is a child of the menu, not of the map, so hiding the map does not hide it.
    stopItem_->setVisible(false);
    menuLayer_->setVisible(true);
}

void BranchPopup::showMap() {
    menuLayer_->setVisible(false);
    playLayer_->setVisible(true);
    stopItem_->setVisible(true);
}

void BranchPopup::onInfo(JsonReader& answer) {
    const auto number = answer.optionalText("number");
    std::string target = answer.requiredText("target");
    const auto mid = answer.optionalText("mid");
    // A bad answer leaves both faces and `target_` as they were. A missing `number` or `mid` is no
    // error and keeps what the list has.
    if (!answer.ok()) return;

    if (number) menuLayer_->setCount(*number);
    target_ = std::move(target);
    if (mid) menuLayer_->setData(*mid);
    if (target_ == "0") {
        showList();
    } else {
        showMap();
        playLayer_->setAllData(target_);
        playLayer_->setData(target_);
    }
    guide().redrawAt(GuideScene::Branch);
}

void BranchPopup::onBegin(JsonReader& answer) {
    const std::string id = answer.requiredText("id");
    const bool paid = answer.has("info");
    const auto number = answer.optionalIntOrText("number");
    if (!answer.ok()) return;

    showMap();
    playLayer_->setAllData(id);
    playLayer_->setData(id);
    if (paid && infoBar()) infoBar()->updateInfo();
    if (number) menuLayer_->setCount(std::to_string(*number));
}

void BranchPopup::onBeginMore(JsonReader& answer) {
    const int seconds = answer.requiredInt("time");
    if (!answer.ok()) return;

    town().setZhixian(seconds);
    close();
    // Comes after `close`, so that the text waits for the screen switch. It uses nothing of this
    // screen.
    showBeneath(kBooked);
}

void BranchPopup::onPlay(JsonReader& answer) {
    const auto target = answer.optionalText("target");
    const auto mid = answer.optionalText("mid");
    // If no duel starts, the stored target and the list stay unchanged.
    if (!startDuel(answer, duels::kBranch)) return;

    if (infoBar()) infoBar()->updateInfo();
    // The map stays as the battle left it; `onEnter` applies the new point once the battle is popped.
    if (target) target_ = *target;
    if (mid) menuLayer_->setData(*mid);
}

void BranchPopup::menuCutCallback() {
    send(Request::forPlayer("BranchService.stopBranch", std::to_string(menuLayer_->chosenQuest())));
}

}  // namespace rpg
