#pragma once

// The town's heads-up display: the player's portrait, name, level, VIP level, experience, resources and combat power;
// the story's next target; the buttons to the game's screens, with a sliding menu of the features that the level has
// opened and a row of activity buttons; the branch-quest and training idle panels; the online reward; and the notice
// board. It lies over the town map from login until the game ends.

#include <vector>

#include "core/Overlays.h"
#include "core/PlayerNotices.h"
#include "core/Screens.h"
#include "town/HudRules.h"
#include "town/TownDisplay.h"

namespace engine {
class Label;
class MenuItem;
class ProgressBar;
class Sprite;
}  // namespace engine

namespace rpg {

class FeatureMenu;
class IdlePanel;
class OnlineRewardPanel;
class SysMsgLayer;

/// The buttons of the display, other than the feature menu's.
enum class HudButton {
    Events,
    Feedback,
    Help,
    Ranking,
    Notice,
    Gift,
    HighGift,
    Escort,
    Lottery,
    OnlineReward,
    World,
    Target,
    Arena,
    Branch,
    Fuben,
    Main,
    Lake,
    Home,
    Recharge,
    FirstCharge,
    Vip,
    Zhanli,
};
inline constexpr int kHudButtonCount = static_cast<int>(HudButton::Zhanli) + 1;

/// Made by the town scene once the town is built; `getInstance` reaches it while the town stands. It also hears of
/// the player's combat power rising, for as long as it lives. Main thread only.
class UIView final : public TownDisplay, public PlayerNotices {
public:
    /// Glows of the gift and online-reward buttons carry this tag.
    static constexpr int kGlowTag = 1000;
    /// The recharge offers lie above everything else on the display, the level-32 gift above those.
    static constexpr int kRechargeZ = 151;
    static constexpr int kHighGiftZ = 152;

    static engine::Ref<UIView> create();
    /// The town's display, or null while there is none (or another kind stands in for it).
    static UIView* getInstance();

    UIView();
    ~UIView() override;
    bool init();

    // What the town scene and others call after the player changes.
    void updateValue() override;
    void updateLevel() override;
    /// Shows, hides and packs the row of activity buttons.
    void updateActivity();
    void setTask(const Row& story) override;
    void showZhanli(int value, int gain) override;
    void moveSkillClip() override;
    void showButton() override;
    void takeHighGift() override;
    bool isNoticeBoardShown() const override;

    // Timers and the online reward.
    void runTime() override;
    void setZhixian(int seconds) override;
    void setXiulian(int seconds) override;
    int onlineRewardCount() const override { return onlineCount_; }
    void setOnlineReward(int count, bool available) override;
    void setRcvTime(int seconds) override { rcvTime_ = seconds; }
    engine::Node* onlineRewardPanel() override;

    // Touches and keys.
    void touchesEnded(const std::vector<engine::Touch>& touches) override;
    void keyBackClicked() override;

    // The buttons' handlers.
    void menuHuodongCallback(engine::Node* sender);
    void menuBugCallback(engine::Node* sender);
    void menuHelpCallback(engine::Node* sender);
    void menuOrderCallback(engine::Node* sender);
    void menuNoticeCallback(engine::Node* sender);
    void menuGiftCallback(engine::Node* sender);
    void menu32LevelCallback(engine::Node* sender);
    void menuBiaoCheCallback(engine::Node* sender);
    void menuLotteryCallback(engine::Node* sender);
    void menuWorldCallback(engine::Node* sender);
    void menuTargetCallback(engine::Node* sender);
    void menuPkCallback(engine::Node* sender);
    void menuZhiCallback(engine::Node* sender);
    void menuFubenCallback(engine::Node* sender);
    void menuLakeCallback(engine::Node* sender);
    void menuHomeCallback(engine::Node* sender);
    void menuGoldCallback(engine::Node* sender);
    void menuFirstChargeCallback(engine::Node* sender);
    void menuVipCallback(engine::Node* sender);
    void menuZhanliCallback(engine::Node* sender);
    void menuMainCallback(engine::Node* sender);
    void menuHeroCallback(engine::Node* sender);
    void menuRepairCallback(engine::Node* sender);
    void menuSkillCallback(engine::Node* sender);
    void menuShopCallback(engine::Node* sender);
    void menuTourCallback(engine::Node* sender);
    void menuPackageCallback(engine::Node* sender);
    void menuTechCallback(engine::Node* sender);
    void menuStudyCallback(engine::Node* sender);
    void menuDriveCallback(engine::Node* sender);
    void menuFriendCallback(engine::Node* sender);
    /// The idle panels' items, by tag: 1 to 3 the branch quest's go, hurry and collect, 4 to 6 the training's.
    void menuGuajiCallback(engine::Node* sender);
    /// The online-reward button.
    void menuZXJLcallback(engine::Node* sender);
    /// The online-reward panel's close and collect items, by tag.
    void menuLQZXJLcallback(engine::Node* sender);

    // What the display is made of, for those that look at it.
    engine::MenuItem* getButton(HudButton button) const { return buttons_[static_cast<int>(button)]; }
    FeatureMenu* getFeatureMenu() const { return featureMenu_; }
    IdlePanel* getBranchPanel() const { return branchPanel_; }
    IdlePanel* getStudyPanel() const { return studyPanel_; }
    OnlineRewardPanel* getOnlinePanel() const { return onlinePanel_; }
    engine::Label* getOnlineCountdown() const { return onlineCountdown_; }
    SysMsgLayer* getNoticeBoard() const { return noticeBoard_; }
    engine::ProgressBar* getExpBar() const { return expBar_; }
    engine::Node* getVipLayer() const { return vipLayer_; }
    engine::Label* getNameLabel() const { return nameLabel_; }
    engine::Label* getLevelLabel() const { return levelLabel_; }
    engine::Label* getExpLabel() const { return expLabel_; }
    engine::Label* getStaminaLabel() const { return staminaLabel_; }
    engine::Label* getGoldLabel() const { return goldLabel_; }
    engine::Label* getSilverLabel() const { return silverLabel_; }
    engine::Label* getPowerLabel() const { return powerLabel_; }
    engine::Label* getZhanliLabel() const { return zhanliLabel_; }
    engine::Label* getTaskLabel() const { return taskLabel_; }
    engine::Node* getSkillFlight() const { return skillFlight_; }
    bool isOnlineRewardAvailable() const { return onlineAvailable_; }
    int getRcvTime() const { return rcvTime_; }

private:
    bool buildPlayerPanel();
    bool buildButtons();
    bool buildTarget();
    bool buildPanels();
    /// The portrait and frame of the story target's NPC, inside the target button.
    bool showTargetPortrait(const Row& story, float scale);
    /// The level's reactions when it changes from the last one shown.
    void reactToLevel(int level);
    void showExperience(int exp, int level);

    // Navigation.
    void open(ScreenId screen);
    void openOverlay(OverlayId overlay, int z);
    void setMapTouch(bool enabled);
    void closeFeatureMenu();
    void finishCallback(engine::Node* notice);
    void stopAnimation();
    /// Starts the glow of a round button's ring, unless it runs already.
    static void glow(engine::Node* ring);

    engine::Node* container_ = nullptr;
    engine::MenuItem* buttons_[kHudButtonCount] = {};
    FeatureMenu* featureMenu_ = nullptr;
    engine::Node* vipLayer_ = nullptr;
    engine::Node* skillFlight_ = nullptr;
    engine::ProgressBar* expBar_ = nullptr;
    engine::Label* nameLabel_ = nullptr;
    engine::Label* levelLabel_ = nullptr;
    engine::Label* expLabel_ = nullptr;
    engine::Label* staminaLabel_ = nullptr;
    engine::Label* goldLabel_ = nullptr;
    engine::Label* silverLabel_ = nullptr;
    engine::Label* powerLabel_ = nullptr;
    engine::Label* zhanliLabel_ = nullptr;
    engine::Label* taskLabel_ = nullptr;
    engine::Node* targetPortrait_ = nullptr;
    engine::Node* targetFrame_ = nullptr;
    Row story_;
    int lastLevel_ = 0;
    int lastExp_ = 0;

    IdlePanel* branchPanel_ = nullptr;
    IdlePanel* studyPanel_ = nullptr;
    SysMsgLayer* noticeBoard_ = nullptr;

    // The online reward; the login's values to start with.
    OnlineRewardPanel* onlinePanel_ = nullptr;
    engine::Label* onlineCountdown_ = nullptr;
    engine::Node* onlineGlow_ = nullptr;
    bool onlineAvailable_ = false;
    int onlineCount_ = 0;
    int rcvTime_ = 0;

    // The login's "first" (a first-recharge offer stands while at least 1) and "gift" (the level-32 gift was taken
    // when at least 1).
    int firstCharge_ = 0;
    int highGift_ = 0;
};

}  // namespace rpg
