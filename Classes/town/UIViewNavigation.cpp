// Where the display's buttons lead: most push a screen over the town, three lay an offer over the display, one shows
// the notice board and one walks the hero to the story's target. Tutorial steps that a button completes move the
// tutorial on; while a step holds the taps, the other gated buttons do nothing.

#include "core/DataManager.h"
#include "engine/base/Log.h"
#include "engine/widgets/MenuItem.h"
#include "town/FeatureMenu.h"
#include "town/NpcsPath.h"
#include "town/UIView.h"
#include "ui/GuideGate.h"
#include "ui/SysMsgLayer.h"

namespace rpg {

namespace {

// The tutorial steps that each button completes.
constexpr int kTargetStep = 700093;
constexpr int kArenaStep = 700027;
constexpr int kBranchStep = 700050;
constexpr int kFubenStep = 700123;
constexpr int kLakeStep = 700120;
constexpr int kZhanliStep = 700070;
constexpr int kHeroStep = 700021;
constexpr int kSkillStep = 700065;
constexpr int kShopStep = 700008;
constexpr int kTourStep = 700035;
constexpr int kPackageStep = 700105;
constexpr int kTechStep = 700043;
constexpr int kStudyStep = 700113;
constexpr int kDriveStep = 700084;
const std::vector<int> kHomeSteps = {700125, 700030, 700128, 700081, 700102, 700116};
const std::vector<int> kRepairSteps = {700001, 700012};

// A story walk ends in front of its NPC.
constexpr int kTargetWalkY = 150;

/// A button that completes no step, but waits while a step holds the taps.
bool guidingAllows() {
    return passGuideGate({});
}

}  // namespace

void UIView::open(ScreenId screen) {
    if (!pushScreen(screen)) screenNotOpened();
}

void UIView::openOverlay(OverlayId overlay, int z) {
    // An offer that cannot be made leaves the town as it was, touches and all.
    auto layer = createOverlay(overlay);
    if (!layer) return;
    addChild(layer, z);
    setMapTouch(false);
}

void UIView::setMapTouch(bool enabled) {
    if (auto* map = NpcsPath::getInstance()) map->setTouchEnabled(enabled);
}

void UIView::menuHuodongCallback(engine::Node*) {
    open(ScreenId::Activities);
}

void UIView::menuBugCallback(engine::Node*) {
    open(ScreenId::Bug);
}

void UIView::menuHelpCallback(engine::Node*) {
    open(ScreenId::Help);
}

void UIView::menuOrderCallback(engine::Node*) {
    if (guidingAllows()) open(ScreenId::Order);
}

void UIView::menuNoticeCallback(engine::Node*) {
    setMapTouch(false);
    noticeBoard_->setVisible(true);
    noticeBoard_->reloadData();
}

void UIView::menuGiftCallback(engine::Node*) {
    if (auto* ring = getButton(HudButton::Gift)->getChildByTag(kGlowTag)) ring->setVisible(false);
    open(ScreenId::Gift);
}

void UIView::menu32LevelCallback(engine::Node*) {
    openOverlay(OverlayId::HighGift, kHighGiftZ);
}

void UIView::menuBiaoCheCallback(engine::Node*) {
    open(ScreenId::Escort);
}

void UIView::menuLotteryCallback(engine::Node*) {
    open(ScreenId::Lottery);
}

void UIView::menuWorldCallback(engine::Node*) {
    if (guidingAllows()) open(ScreenId::World);
}

void UIView::menuTargetCallback(engine::Node*) {
    if (!passGuideGate({kTargetStep})) return;
    // The walk needs the story's target and the map; without either the hero stays.
    const Row target = dataManager().getConfig(Table::Target, story_.text("target"));
    auto* map = NpcsPath::getInstance();
    if (!target || map == nullptr) {
        engine::logMessage("no story target to walk to");
        return;
    }
    map->runTo(target.integer("ui"), target.integer("x"), kTargetWalkY);
}

void UIView::menuPkCallback(engine::Node*) {
    if (passGuideGate({kArenaStep})) open(ScreenId::Rank);
}

void UIView::menuZhiCallback(engine::Node*) {
    if (passGuideGate({kBranchStep})) open(ScreenId::Branch);
}

void UIView::menuFubenCallback(engine::Node*) {
    if (!passGuideGate({kFubenStep})) return;
    closeFeatureMenu();
    open(ScreenId::Fuben);
}

void UIView::menuLakeCallback(engine::Node*) {
    if (passGuideGate({kLakeStep})) open(ScreenId::Lake);
}

void UIView::menuHomeCallback(engine::Node*) {
    if (passGuideGate(kHomeSteps)) open(ScreenId::Home);
}

void UIView::menuGoldCallback(engine::Node*) {
    openOverlay(OverlayId::Charge, kRechargeZ);
}

void UIView::menuFirstChargeCallback(engine::Node*) {
    openOverlay(OverlayId::FirstCharge, kRechargeZ);
}

void UIView::menuVipCallback(engine::Node*) {
    open(ScreenId::Vip);
}

void UIView::menuZhanliCallback(engine::Node*) {
    if (passGuideGate({kZhanliStep})) open(ScreenId::Zhanli);
}

void UIView::menuHeroCallback(engine::Node*) {
    if (passGuideGate({kHeroStep})) open(ScreenId::Hero);
}

void UIView::menuRepairCallback(engine::Node*) {
    if (passGuideGate(kRepairSteps)) open(ScreenId::Repair);
}

void UIView::menuSkillCallback(engine::Node*) {
    if (passGuideGate({kSkillStep})) open(ScreenId::Skill);
}

void UIView::menuShopCallback(engine::Node*) {
    if (passGuideGate({kShopStep})) open(ScreenId::Shop);
}

void UIView::menuTourCallback(engine::Node*) {
    if (passGuideGate({kTourStep})) open(ScreenId::Tour);
}

void UIView::menuPackageCallback(engine::Node*) {
    if (passGuideGate({kPackageStep})) open(ScreenId::Package);
}

void UIView::menuTechCallback(engine::Node*) {
    if (passGuideGate({kTechStep})) open(ScreenId::Tech);
}

void UIView::menuStudyCallback(engine::Node*) {
    if (passGuideGate({kStudyStep})) open(ScreenId::Study);
}

void UIView::menuDriveCallback(engine::Node*) {
    if (passGuideGate({kDriveStep})) open(ScreenId::Drive);
}

void UIView::menuFriendCallback(engine::Node*) {
    if (guidingAllows()) open(ScreenId::FriendsList);
}

}  // namespace rpg
