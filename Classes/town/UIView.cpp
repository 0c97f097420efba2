/*
 * Builds the town's heads-up display once, from the login's session data, and opens and closes its
 * feature menu on taps. The builders called by init run in a fixed order and share one container
 * layer: the player panel first, then the buttons, then the story target, which lives inside one
 * of those buttons, then the idle panels and the online reward. The node tree holds what they
 * create, while the fields keep plain pointers into it for later updates. A press on a button
 * reaches its handler through a table of member function pointers, and a tap elsewhere closes the
 * open menu. When a builder cannot make a part it returns false, and init stops there.
 */
#include "town/UIView.h"

#include "core/DataManager.h"
#include "core/VUser.h"
#include "core/Widgets.h"
#include "engine/actions/Actions.h"
#include "engine/widgets/ProgressBar.h"
#include "town/FeatureMenu.h"
#include "town/IdlePanel.h"
#include "town/OnlineRewardPanel.h"
#include "ui/AnimatePacker.h"
#include "ui/DialogViewLayer.h"
#include "ui/GuideManager.h"
#include "ui/SysMsgLayer.h"

namespace rpg {

namespace {

using Handler = void (UIView::*)(engine::Node*);

// The player panel, top left.
constexpr const char* kPanelBack = "MN_info_ng.png";
constexpr float kPanelBackScale = 1.1f;
constexpr engine::Point kPanelBackPlace{0, 484};
// Portrait and frame both stand here, so a change moves them together.
constexpr engine::Point kPortraitPlace{8, 488};
constexpr float kPortraitScale = 1.26f;
constexpr const char* kPortraitFrame = "lightsharp.png";

// Text size and position of one label. The position is that of the label's anchor: for kExp and
// kLevel, which are given a bottom centre anchor, x is the middle of the text.
struct LabelPlace {
    float size;
    engine::Point place;
};
constexpr LabelPlace kName{30, {90, 544}};
constexpr LabelPlace kStamina{25, {242, 550}};
constexpr LabelPlace kSilver{24, {468, 550}};
constexpr LabelPlace kPower{24, {310, 550}};
constexpr LabelPlace kGold{24, {390, 550}};
constexpr LabelPlace kZhanli{30, {141, 491}};
constexpr LabelPlace kExp{26, {210, 520}};
constexpr LabelPlace kLevel{20, {97, 523}};

constexpr const char* kExpBar = "exp_load_bar.png";
constexpr engine::Point kExpBarCentre{209, 534};
constexpr const char* kVipIcon = "vip_icon.png";
constexpr engine::Point kVipIconPlace{81, 518};

// The feature menu's backdrop, over the menu's right end.
constexpr const char* kMenuBack = "menu_bg.png";
constexpr engine::Point kMenuBackPlace{848, 0};
constexpr engine::Point kCornerFramePlace{930, 7};
constexpr float kCornerFrameScale = 1.1f;

// One row of the button table: which button it is, its two pictures, its place and the member
// function that a press calls.
struct ButtonLook {
    HudButton button;
    const char* normal;
    const char* pressed;
    engine::Point place;
    Handler handler;
};

// Each HudButton needs exactly one row here. A button left out keeps a null entry in buttons_, and
// code such as the main button's set-up uses getButton without testing it. The rows may stand in
// another order than the enum, since each is stored by its `button` value; their order is only
// that in which they join the menu.
constexpr ButtonLook kButtons[] = {
    {HudButton::Events, "btn_hdhd_normal.png", "btn_hdhd_over.png", {813, 515}, &UIView::menuHuodongCallback},
    {HudButton::Feedback, "btn_bugs_normal.png", "btn_bugs_over.png", {677, 515}, &UIView::menuBugCallback},
    {HudButton::Help, "btn_hdzs_normal.png", "btn_hdzs_over.png", {745, 515}, &UIView::menuHelpCallback},
    {HudButton::Ranking, "btn_hdpm_normal.png", "btn_hdpm_over.png", {609, 515}, &UIView::menuOrderCallback},
    {HudButton::Notice, "btn_gonggao_normal.png", "btn_gonggao_over.png", {813, 454}, &UIView::menuNoticeCallback},
    {HudButton::Gift, "btn_hdjl_normal.png", "btn_hdjl_over.png", {541, 515}, &UIView::menuGiftCallback},
    {HudButton::HighGift, "btn_hd32_normal.png", "btn_hd32_over.png", {609, 454}, &UIView::menu32LevelCallback},
    {HudButton::Escort, "btn_biaoche_normal.png", "btn_biaoche_over.png", {745, 454}, &UIView::menuBiaoCheCallback},
    {HudButton::Lottery, "btn_zhuanpan_normal.png", "btn_zhuanpan_over.png", {677, 454}, &UIView::menuLotteryCallback},
    {HudButton::OnlineReward, "btn_zxjl_normal.png", "btn_zxjl_over.png", {473, 454}, &UIView::menuZXJLcallback},
    {HudButton::World, "btn_uisj_normal.png", "btn_uisj_over.png", {890, 455}, &UIView::menuWorldCallback},
    {HudButton::Target, "npc_itembg.png", "UI_target_over.png", {933, 484}, &UIView::menuTargetCallback},
    {HudButton::Arena, "UI_btn_jjc_normal.png", "UI_btn_jjc_over.png", {945, 385}, &UIView::menuPkCallback},
    {HudButton::Branch, "UI_btn_zhi_normal.png", "UI_btn_zhi_over.png", {945, 301}, &UIView::menuZhiCallback},
    {HudButton::Fuben, "btn_fb_normal.png", "btn_fb_over.png", {945, 217}, &UIView::menuFubenCallback},
    {HudButton::Main, "UI_main_btn.png", "UI_main_btn_over.png", {971, 53}, &UIView::menuMainCallback},
    {HudButton::Lake, "UI_jh_btn.png", "UI_jh_btn_over.png", {958, 107}, &UIView::menuLakeCallback},
    {HudButton::Home, "UI_mp_btn.png", "UI_mp_btn_over.png", {884, 93}, &UIView::menuHomeCallback},
    {HudButton::Recharge, "btn_money_normal.png", "btn_money_over.png", {330, 495}, &UIView::menuGoldCallback},
    {HudButton::FirstCharge, "btn_hdsc_normal.png", "btn_hdsc_over.png", {541, 454}, &UIView::menuFirstChargeCallback},
    {HudButton::Vip, "btn_vip_normal.png", "btn_vip_over.png", {9, 460}, &UIView::menuVipCallback},
    {HudButton::Zhanli, "btn_zhanli_normal.png", "btn_zhanli_over.png", {227, 475}, &UIView::menuZhanliCallback},
};
// Shown while the combat power button is disabled; the table has no column for it because only two
// buttons name a disabled picture.
constexpr const char* kZhanliDisabled = "btn_zhanli_dis.png";

// The round glow of the gift and online-reward buttons: its first frame stands until it is animated.
constexpr const char* kGlowFrame = "round_eff (1).png";
// The name under which glow asks for the animation. It has to be one that the file named below
// defines.
constexpr const char* kGlowAnimation = "btn_round_eff";
constexpr const char* kGlowAnimations = "ui/btn_round_eff.xml";
constexpr engine::Point kGlowPlace{0, 3};
constexpr float kGlowWidthShare = 0.9f;

// Text id of the word that follows "32" on the gift button.
constexpr int kLevelWordText = 40026;
constexpr const char* kHighGiftLevel = "32";
constexpr float kHighGiftLabelSize = 20;
// Relative to the button that holds the label, not to the screen, as is kOnlineCountdownPlace.
constexpr engine::Point kHighGiftLabelPlace{20, 1};
constexpr engine::Color3 kHighGiftLabelColor{250, 230, 170};

constexpr float kOnlineCountdownSize = 20;
constexpr engine::Point kOnlineCountdownPlace{40, 10};
constexpr engine::Color3 kOnlineCountdownColor{251, 151, 17};

// The story target, top right.
constexpr engine::Point kTargetPortraitPlace{9, 4};
constexpr float kTargetPortraitScale = 1.26f;
constexpr const char* kTaskBack = "right_frame.png";
// In the container's coordinates, unlike kTargetPortraitPlace, which counts from the target
// button's corner.
constexpr engine::Point kTaskBackPlace{879, 537};
constexpr LabelPlace kTask{25, {903, 542}};

// The notice board shows from the start for players above this level.
constexpr int kNoticeBoardLevel = 4;

// The tutorial's step for the town's menu holds it open.
constexpr int kGuideTown = static_cast<int>(GuideScene::Town);

engine::Ref<engine::Label> placedLabel(std::string_view text, const LabelPlace& look) {
    return makeLabel(text, look.size, look.place);
}

// Loads a picture from a file of its own, found through the resource search. Callers test the
// result for null before using it.
engine::Ref<engine::Sprite> fileSprite(std::string_view path) {
    return engine::Sprite::createWithFile(dataManager().findResPath(path));
}

}  // namespace

engine::Ref<UIView> UIView::create() {
    return engine::makeNode<UIView>();
}

// The cast gives null both when no display stands and when the one standing is of another class,
// so callers need a single test.
UIView* UIView::getInstance() {
    return dynamic_cast<UIView*>(TownDisplay::getInstance());
}

// Registration happens here and not in init, so a display whose init fails is registered too,
// until its destructor runs.
UIView::UIView() {
    Upcall<PlayerNotices>::install(this);
}

// Clears the registration only while it is still this object's. If a second display was built
// before this one dies, it has taken the place over, and clearing it regardless would cut the
// newer one off from the notices.
UIView::~UIView() {
    if (&playerNotices() == this) Upcall<PlayerNotices>::install(nullptr);
}

// The login's values are copied into the fields before anything is built: buildButtons reads
// rcvTime_, onlineCount_ and onlineAvailable_, and buildPanels reads onlineAvailable_. Without a
// user there is nothing to show, and the builders rely on this test when they dereference the
// user.
bool UIView::init() {
    auto& session = dataManager();
    if (!session.user) return false;
    const auto& start = session.displayStart;
    // A value missing from the login counts as 0: no first-recharge offer, the level-32 gift not
    // yet taken, and no time on the countdown.
    firstCharge_ = start.first.value_or(0);
    highGift_ = start.gift.value_or(0);
    onlineAvailable_ = start.onlineReward;
    onlineCount_ = start.onlineRewardCount;
    rcvTime_ = start.rcvTime.value_or(0);

    auto container = engine::Layer::create();
    container_ = container.get();
    addChild(container);
    animatePacker().loadAnimations(session.findResPath(kGlowAnimations));

    // The order matters: buildTarget puts its portrait into the target button, which buildButtons
    // has to make first. The chain stops at the first failure.
    if (!buildPlayerPanel() || !buildButtons() || !buildTarget() || !buildPanels()) return false;

    auto board = SysMsgLayer::create();
    if (!board) return false;
    board->setPosition(SysMsgLayer::kPlace);
    // Strictly above: a player of level 4 starts with the board hidden, one of level 5 sees it. It
    // is loaded either way.
    board->setVisible(session.user->getLevel() > kNoticeBoardLevel);
    board->reloadData();
    noticeBoard_ = board.get();
    addChild(board);

    // The menu starts marked closed, so the first press of the main button flips the mark and
    // opens it. Until then taps on the town are ignored by touchesEnded.
    featureMenu_->setMarkedClosed(true);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setZhixian(session.zhixian);
    setXiulian(session.xiulian);
    return true;
}

// Apart from the portrait, nothing here shows the player's values: the labels are created empty
// and only their places are set. Requires a user, which init has checked.
bool UIView::buildPlayerPanel() {
    const VUser& player = *dataManager().user;
    auto back = makePicture(kPanelBack, kPanelBackPlace);
    auto portrait = fileSprite("npc/icon/" + player.getIcon() + ".png");
    auto frame = makePicture(kPortraitFrame, kPortraitPlace);
    if (!back || !portrait || !frame) return false;
    back->setScale(kPanelBackScale);
    container_->addChild(back, 0);
    portrait->setAnchorPoint({0, 0});
    portrait->setScale(kPortraitScale);
    portrait->setPosition(kPortraitPlace);
    container_->addChild(portrait);
    container_->addChild(frame);

    auto name = placedLabel("", kName);
    auto stamina = placedLabel("", kStamina);
    auto silver = placedLabel("", kSilver);
    auto power = placedLabel("", kPower);
    auto gold = placedLabel("", kGold);
    auto zhanli = placedLabel("", kZhanli);
    auto bar = engine::ProgressBar::createWithFrameName(kExpBar);
    auto exp = placedLabel("", kExp);
    auto vip = makePicture(kVipIcon, kVipIconPlace);
    auto level = placedLabel("", kLevel);
    // All are tested together before the first is stored, so a failure leaves none of these fields
    // set.
    if (!name || !stamina || !silver || !power || !gold || !zhanli || !bar || !exp || !vip || !level) return false;
    for (const auto& label : {name, stamina, silver, power, gold, zhanli}) container_->addChild(label);
    // The local references end with this function; from then on the container keeps the labels
    // alive, and the fields are valid only as long as they stay its children.
    nameLabel_ = name.get();
    staminaLabel_ = stamina.get();
    silverLabel_ = silver.get();
    powerLabel_ = power.get();
    goldLabel_ = gold.get();
    zhanliLabel_ = zhanli.get();

    bar->setType(engine::ProgressType::Bar);
    // The bar is anchored at its left edge and changes in width only, so at 40 percent its left 40
    // percent shows at full height.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPosition(kExpBarCentre);
    expBar_ = bar.get();
    container_->addChild(bar);
    // Centred across, so the text stays in the middle of the bar however many digits it has. The
    // level label below gets the same anchor.
    exp->setAnchorPoint({0.5f, 0});
    expLabel_ = exp.get();
    container_->addChild(exp);

    container_->addChild(vip);
    level->setAnchorPoint({0.5f, 0});
    levelLabel_ = level.get();
    container_->addChild(level);
    return true;
}

bool UIView::buildButtons() {
    auto features = FeatureMenu::create();
    auto menuBack = makePicture(kMenuBack, kMenuBackPlace);
    if (!features || !menuBack) return false;
    // The menu is added before its backdrop, and the buttons after both, so that they lie on top
    // of the backdrop.
    featureMenu_ = features.get();
    container_->addChild(features);
    container_->addChild(menuBack);

    auto menu = engine::Menu::create();
    for (const ButtonLook& look : kButtons) {
        const Handler handler = look.handler;
        // The online reward reuses its normal picture, so it looks the same while disabled; combat
        // power has a picture of its own for that state.
        const std::string disabled = look.button == HudButton::Zhanli         ? kZhanliDisabled
                                     : look.button == HudButton::OnlineReward ? look.normal
                                                                              : "";
        auto button = makeButton(
            look.normal, look.pressed, look.place, [this, handler](engine::Node* sender) { (this->*handler)(sender); },
            disabled);
        if (!button) return false;
        buttons_[static_cast<int>(look.button)] = button.get();
        menu->addChild(button);
    }
    // With the anchor in its centre the button turns in place, and its table position is that of
    // its middle. This and the next call need the loop above to have filled buttons_.
    getButton(HudButton::Main)->setAnchorPoint({0.5f, 0.5f});
    featureMenu_->setMainButton(getButton(HudButton::Main));

    for (const HudButton glowing : {HudButton::Gift, HudButton::OnlineReward}) {
        engine::MenuItem* button = getButton(glowing);
        auto ring = makePicture(kGlowFrame, kGlowPlace);
        if (!ring) return false;
        // Fits the ring to nine tenths of the button's width, whatever the size of either picture:
        // a button 80 wide and a ring 120 wide give 0.9 * 80 / 120 = 0.6.
        ring->setScale(kGlowWidthShare * button->getContentSize().width / ring->getContentSize().width);
        // Only the online reward's ring is kept in a field; the gift's is found again by kGlowTag,
        // as menuGiftCallback does.
        if (glowing == HudButton::OnlineReward) onlineGlow_ = ring.get();
        button->addChild(ring, 0, kGlowTag);
    }

    auto& session = dataManager();
    auto level = makeLabel(kHighGiftLevel + session.text(kLevelWordText), kHighGiftLabelSize, kHighGiftLabelPlace,
                           kHighGiftLabelColor);
    auto countdown =
        makeLabel(session.toTime(rcvTime_), kOnlineCountdownSize, kOnlineCountdownPlace, kOnlineCountdownColor);
    if (!level || !countdown) return false;
    getButton(HudButton::HighGift)->addChild(level);
    countdown->setAnchorPoint({0.5f, 0.5f});
    onlineCountdown_ = countdown.get();
    engine::MenuItem* online = getButton(HudButton::OnlineReward);
    online->addChild(countdown);
    // Both conditions must hold: the count has not passed the last reward, which itself still
    // shows, and the login offered the reward.
    online->setVisible(onlineCount_ <= kLastOnlineReward && onlineAvailable_);

    container_->addChild(menu);
    auto vipLayer = engine::Layer::create();
    auto corner = makePicture(kPortraitFrame, kCornerFramePlace);
    if (!corner) return false;
    vipLayer_ = vipLayer.get();
    container_->addChild(vipLayer);
    corner->setScale(kCornerFrameScale);
    container_->addChild(corner);
    return true;
}

// Looks up the row of the player's current story step and keeps it in story_, from which
// menuTargetCallback later takes the place to walk to.
bool UIView::buildTarget() {
    auto& session = dataManager();
    story_ = session.getConfig(Table::Story, session.user->getStory());
    // An unknown story step shows an empty target until the town gives it one.
    if (story_ && !showTargetPortrait(story_, kTargetPortraitScale)) return false;
    auto back = makePicture(kTaskBack, kTaskBackPlace);
    auto task = placedLabel(story_.text("content"), kTask);
    if (!back || !task) return false;
    container_->addChild(back);
    taskLabel_ = task.get();
    container_->addChild(task);
    return true;
}

// Replaces whatever portrait and frame the button holds, so it serves the first showing and later
// story steps alike. On failure the button is left with neither.
bool UIView::showTargetPortrait(const Row& story, float scale) {
    engine::MenuItem* target = getButton(HudButton::Target);
    if (targetPortrait_ != nullptr) target->removeChild(targetPortrait_);
    if (targetFrame_ != nullptr) target->removeChild(targetFrame_);
    // Removing the children may destroy them. The pointers are cleared before the new pictures are
    // tried, so an early return leaves no pointer to a removed node for the next call.
    targetPortrait_ = targetFrame_ = nullptr;
    auto portrait = fileSprite("npc/icon/" + story.text("iconId") + ".png");
    auto frame = makePicture(kPortraitFrame, kTargetPortraitPlace);
    if (!portrait || !frame) return false;
    portrait->setAnchorPoint({0, 0});
    portrait->setScale(scale);
    portrait->setPosition(kTargetPortraitPlace);
    targetPortrait_ = portrait.get();
    targetFrame_ = frame.get();
    target->addChild(portrait);
    target->addChild(frame);
    return true;
}

bool UIView::buildPanels() {
    auto& session = dataManager();
    // Both idle panels share this handler, which tells their items apart by tag.
    const auto onPanelItem = [this](engine::Node* item) { menuGuajiCallback(item); };
    // Without an available reward no panel is made and onlinePanel_ stays null, so its users have
    // to test it.
    if (onlineAvailable_) {
        auto panel = OnlineRewardPanel::create(session.displayStart.dropId.value_or(""),
                                               [this](engine::Node* item) { menuLQZXJLcallback(item); });
        if (!panel) return false;
        onlinePanel_ = panel.get();
        container_->addChild(panel);
    }
    auto branch = IdlePanel::create(IdlePanel::kBranch, onPanelItem);
    auto study = IdlePanel::create(IdlePanel::kStudy, onPanelItem);
    if (!branch || !study) return false;
    branchPanel_ = branch.get();
    studyPanel_ = study.get();
    container_->addChild(branch);
    container_->addChild(study);
    return true;
}

void UIView::showButton() {
    featureMenu_->open();
}

void UIView::closeFeatureMenu() {
    featureMenu_->close();
}

// A tap outside the buttons closes the open menu. It does nothing when the menu is marked closed
// already, or while the tutorial stands at the town's step.
void UIView::touchesEnded(const std::vector<engine::Touch>& /*touches*/) {
    if (featureMenu_->isMarkedClosed() || guide().checkIn() == kGuideTown) return;
    closeFeatureMenu();
}

// Outside the tutorial each press flips the closed mark and then follows it: after init the mark
// is true, so the first press makes it false and opens the menu, and the second makes it true and
// closes it.
void UIView::menuMainCallback(engine::Node* /*sender*/) {
    if (guide().checkIn() == kGuideTown) {
        // A tutorial step wants the menu open and kept open: free taps must not close it.
        featureMenu_->open(false);
        return;
    }
    featureMenu_->setMarkedClosed(!featureMenu_->isMarkedClosed());
    // Set back before the menu moves, so that opening and closing both start from an upright
    // button.
    getButton(HudButton::Main)->setRotation(0);
    if (featureMenu_->isMarkedClosed()) {
        closeFeatureMenu();
    } else {
        featureMenu_->open();
    }
}

void UIView::keyBackClicked() {
    DialogViewLayer::showQuit();
}

void UIView::glow(engine::Node* ring) {
    // Shown before the animation is looked up: if there is none, the ring still appears, standing
    // on its first frame.
    ring->setVisible(true);
    if (auto animate = animatePacker().getAnimate(kGlowAnimation))
        ring->runAction(engine::RepeatForever::create(animate));
}

}  // namespace rpg
