/*
 * Stacks four gift layers in one place and routes server answers to them. init builds the tabs and
 * layers and registers one handler per answer name; onEnter then sends the request whose answer
 * fills three of the layers. Handlers check an answer before they change a layer, and those that
 * bring a gift also go through showReward. Tabs and layers share one numbering, tag minus one, on
 * which select relies.
 */
#include "rewards/GiftPopupScene.h"

#include "core/JsonReader.h"
#include "core/Request.h"
#include "core/Widgets.h"
#include "engine/base/Log.h"
#include "rewards/GiftGrowLayer.h"
#include "rewards/GiftHotLayer.h"
#include "rewards/GiftLipinLayer.h"
#include "rewards/GiftVipLayer.h"
#include "ui/DialogManager.h"
#include "ui/MiniInfoLayer.h"

namespace rpg {

namespace {

/// The gift codes' input frame is the one of the role-creation sheet.
constexpr PopupLayout kLayout{.sheets = {"ui/giftpopup.plist", "ui/createb.plist"}};

constexpr engine::Size kFrameSize{985, 393};
constexpr engine::Point kFrameCentre{517, 274};

struct TabButton {
    const char* normal;
    const char* over;
    engine::Point at;
};
/// By tag 1 to 4.
constexpr TabButton kTabs[] = {
    {"btn_gifthy_normal.png", "btn_gifthy_over.png", {26, 471}},
    {"btn_giftcz_normal.png", "btn_giftcz_over.png", {183, 471}},
    {"btn_giftvip_normal.png", "btn_giftvip_over.png", {340, 471}},
    {"btn_giftlp_normal.png", "btn_giftlp_over.png", {497, 471}},
};

}  // namespace

engine::Ref<GiftPopupScene> GiftPopupScene::create() {
    return engine::makeNode<GiftPopupScene>();
}

bool GiftPopupScene::init() {
    if (!initPopup(kLayout)) return false;
    if (auto frame = makePanel("grid_frame.png", kFrameSize, kFrameCentre)) addChild(std::move(frame));

    for (int i = 0; i < 4; ++i) {
        const TabButton& tab = kTabs[i];
        // The over picture is passed again as the disabled look, so the chosen tab, which select
        // disables, stays drawn as pressed.
        auto item = makeButton(
            tab.normal, tab.over, tab.at, [this](engine::Node* s) { menuSelectCallback(s); }, tab.over);
        // A button that cannot be made leaves a null slot, which select tolerates; a missing layer
        // makes init fail instead.
        if (!item) continue;
        item->setTag(i + 1);
        tabs_[static_cast<std::size_t>(i)] = item.get();
        menu()->addChild(std::move(item));
    }

    auto hot = GiftHotLayer::create();
    auto grow = GiftGrowLayer::create();
    auto vip = GiftVipLayer::create();
    auto lipin = GiftLipinLayer::create();
    if (!hot || !grow || !vip || !lipin) return false;
    hotLayer_ = hot.get();
    growLayer_ = grow.get();
    vipLayer_ = vip.get();
    lipinLayer_ = lipin.get();
    // Must follow the order of Tab, because select finds a layer by tag minus one: kVip is 3 and
    // sits in slot 2.
    layers_ = {hotLayer_, growLayer_, vipLayer_, lipinLayer_};
    addChild(std::move(hot));
    addChild(std::move(grow));
    addChild(std::move(vip));
    addChild(std::move(lipin));
    // Has to come after layers_ is filled, since select uses its four slots without a null check.
    select(kDaily);

    // Each answer is read whole, for every layer it concerns, before any layer changes.
    on("getGiftInfo", [this](JsonReader& answer) {
        const auto pages = GiftHotLayer::readInfo(answer);
        const auto flag = GiftVipLayer::readFlag(answer);
        const auto tasks = GiftGrowLayer::readTasks(answer);
        if (!answer.ok()) return;
        hotLayer_->applyInfo(pages);
        vipLayer_->apply(flag);
        growLayer_->apply(tasks);
    });
    on("getTaskGift", [this](JsonReader& answer) {
        const auto tasks = GiftGrowLayer::readTasks(answer);
        (void)answer.optionalObject("info");
        // Tested after both reads, so a failure in either one leaves the task list as it was.
        if (!answer.ok()) return;
        showReward(answer);
        growLayer_->apply(tasks);
    });
    on("flipCard", [this](JsonReader& answer) {
        // The layer takes the answer first; when it returns false, no reward is shown.
        if (!hotLayer_->flipinitData(answer)) return;
        showReward(answer);
    });
    on("receiveDailyVipGift", [this](JsonReader& answer) {
        if (!vipLayer_->receiveinitData(answer)) return;
        showReward(answer);
    });
    on("recvGiftpackage", [this](JsonReader& answer) { showReward(answer); });
    on("flipCardSeven", [this](JsonReader& answer) {
        if (!hotLayer_->flipCardSeveninitData(answer)) return;
        showReward(answer);
    });
    on("signIn", [this](JsonReader& answer) {
        const int result = answer.requiredInt("result");
        if (!answer.ok()) return;
        // A result of 0 or less leaves the sign-in page unchanged.
        if (result > 0) hotLayer_->signIninitData();
    });
    on("acceptPrise", [this](JsonReader& answer) {
        (void)answer.requiredInt("result");
        if (!answer.ok()) return;
        showReward(answer);
    });
    return true;
}

void GiftPopupScene::onEnter() {
    PopupScreen::onEnter();
    const Request request = Request::forPlayer("GiftService.getGiftInfo");
    engine::logMessage("gift info: ", request.body());
    send(request);
}

void GiftPopupScene::showReward(JsonReader& answer) {
    const auto info = answer.optionalObject("info");
    // An answer without "info" ends here quietly: no drop is shown and the info bar is not
    // refreshed.
    if (!answer.ok() || !info) return;
    dialogs().showDrop(*info);
    if (infoBar() != nullptr) infoBar()->updateInfo();
}

void GiftPopupScene::menuSelectCallback(engine::Node* sender) {
    select(sender->getTag());
}

void GiftPopupScene::select(int tab) {
    // Visits all four slots, so the previous tab needs no record. Touches follow visibility, since
    // the layers overlap and a hidden one must not react. With tab 2, slot 1 is shown and its
    // button disabled, while slots 0, 2 and 3 are hidden and their buttons enabled.
    for (int k = 1; k <= 4; ++k) {
        const auto slot = static_cast<std::size_t>(k - 1);
        layers_[slot]->setVisible(k == tab);
        layers_[slot]->setTouchEnabled(k == tab);
        if (tabs_[slot] != nullptr) tabs_[slot]->setEnabled(k != tab);
    }
}

}  // namespace rpg
