// The display's timers: the branch-quest and training idle runs, the online reward's countdown, and the buttons that
// act on them.

#include "core/DataManager.h"
#include "core/Request.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/MenuItem.h"
#include "town/IdlePanel.h"
#include "town/OnlineRewardPanel.h"
#include "town/UIView.h"
#include "ui/DialogViewLayer.h"

namespace rpg {

namespace {

constexpr int kReadyText = 42053;
constexpr int kHurryText = 40131;

// The items of the two idle panels, by tag.
constexpr int kBranchGo = IdlePanel::kBranch.firstTag + IdlePanel::kGo;
// A tag is the panel's firstTag plus the item's own number, so one callback can serve both idle
// panels and still tell their items apart.
constexpr int kBranchHurry = IdlePanel::kBranch.firstTag + IdlePanel::kHurry;
constexpr int kBranchCollect = IdlePanel::kBranch.firstTag + IdlePanel::kCollect;

}  // namespace

// Both idle runs keep their remaining seconds in the panel itself; `runTime` reads them back from
// there, so setting a new value here restarts the count from it.
void UIView::setZhixian(int seconds) {
    branchPanel_->setSeconds(seconds);
}

void UIView::setXiulian(int seconds) {
    studyPanel_->setSeconds(seconds);
}

// One call counts as one second. An idle run at 5 goes to 4, and one at 0 is left alone, so
// neither count goes below zero.
void UIView::runTime() {
    if (const int left = branchPanel_->getSeconds(); left > 0) setZhixian(left - 1);
    if (const int left = studyPanel_->getSeconds(); left > 0) setXiulian(left - 1);
    // The idle runs above count down whether or not an online reward is on offer; only what
    // follows depends on it.
    if (!onlineAvailable_) return;

    auto& session = dataManager();
    // A negative `rcvTime_` means the reward can be collected: the count stands still and each
    // call only confirms the ready look.
    if (rcvTime_ < 0) {
        onlineCountdown_->setString(session.text(kReadyText));
        onlineCountdown_->setVisible(true);
        if (onlinePanel_ != nullptr) onlinePanel_->showCollect(true);
        onlineGlow_->setVisible(true);
        // This branch runs again on each call, so the glow is started only when none is running;
        // otherwise the actions would pile up on the node.
        if (onlineGlow_->numberOfRunningActions() == 0) glow(onlineGlow_);
        return;
    }
    onlineCountdown_->setVisible(true);
    --rcvTime_;
    const std::string left = session.toTime(rcvTime_);
    onlineCountdown_->setString(left);
    if (onlinePanel_ != nullptr) onlinePanel_->setCountdown(left);
    if (rcvTime_ == 0) onlineCountdown_->setString(session.text(kReadyText));
    if (onlinePanel_ != nullptr) onlinePanel_->showCollect(false);
    onlineGlow_->setVisible(false);
}

// Only stores the state. The labels, the panel and the glow follow at the next `runTime`, and
// `onlineCount_` goes out with the collect request.
void UIView::setOnlineReward(int count, bool available) {
    onlineCount_ = count;
    onlineAvailable_ = available;
}

engine::Node* UIView::onlineRewardPanel() {
    return onlinePanel_;
}

// Serves the items of both idle panels. Only the branch panel's tags have cases of their own; a
// press with another tag opens the study screen.
void UIView::menuGuajiCallback(engine::Node* sender) {
    switch (sender->getTag()) {
        case kBranchGo: open(ScreenId::Branch); break;
        case kBranchHurry: {
            auto box = DialogViewLayer::create();
            if (!box) return;
            // The price follows from the seconds left at the moment of the press and is not
            // refreshed while the dialog is open.
            const int price = hudrules::hurryPrice(branchPanel_->getSeconds());
            box->setDialog(dataManager().text(kHurryText) + std::to_string(price));
            // The request is only built here and its body handed to the dialog; this method does
            // not send it.
            box->setServer(Request::forPlayer("BranchService.finish").body());
            box->show();
            break;
        }
        case kBranchCollect: dataManager().call(Request::forPlayer("BranchService.getGift")); break;
        default: open(ScreenId::Study); break;
    }
}

void UIView::menuZXJLcallback(engine::Node* /*sender*/) {
    // Without a panel there is nothing to show, and the town keeps its touches.
    if (onlinePanel_ == nullptr) return;
    onlineGlow_->setVisible(false);
    // The map stays untouchable while the panel is open; `menuLQZXJLcallback` gives the touches
    // back, so the two calls must stay paired.
    setMapTouch(false);
    onlinePanel_->setVisible(true);
}

// Every item of the panel that leads here closes it, but only the one with the collect tag also
// sends the request.
void UIView::menuLQZXJLcallback(engine::Node* sender) {
    if (sender->getTag() == OnlineRewardPanel::kCollectTag) {
        // The last step's collect takes the button away; the answer says what comes next.
        if (onlineCount_ > kLastOnlineReward - 1) getButton(HudButton::OnlineReward)->setVisible(false);
        dataManager().call(Request::forPlayer("GiftService.onlinePrise", onlineCount_));
    }
    onlinePanel_->setVisible(false);
    setMapTouch(true);
}

}  // namespace rpg
